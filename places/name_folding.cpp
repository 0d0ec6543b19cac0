#include "places/name_folding.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

namespace velnor {

namespace {

// Each script is spelt in Latin by ICU's own transliterator of it, then
// Latin-ASCII spells the letters of the Latin blocks as people type them
// without accents. Only the scripts a name holds are built: building ICU's
// Any-Latin, all of them at once, costs more than a table's whole run.
std::string transliterator_id(const icu::UnicodeString& text)
{
    std::vector<UScriptCode> scripts;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &status);
        if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED ||
            script == USCRIPT_LATIN || script == USCRIPT_UNKNOWN) {
            continue;
        }
        if (std::find(scripts.begin(), scripts.end(), script) == scripts.end()) {
            scripts.push_back(script);
        }
    }
    std::sort(scripts.begin(), scripts.end());
    std::string id;
    for (const UScriptCode script : scripts) {
        id += std::string(uscript_getName(script)) + "-Latin; ";
    }
    return id + "Latin-ASCII";
}

// A transliterator is not to be shared between threads: each thread keeps
// its own of each kind it has needed. A script ICU cannot spell in Latin
// on its own goes through Any-Latin.
icu::Transliterator* to_latin(const std::string& id)
{
    thread_local std::map<std::string, std::unique_ptr<icu::Transliterator>> built;
    auto found = built.find(id);
    if (found == built.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            made.reset(icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
            if (U_FAILURE(status)) {
                made.reset();
            }
        }
        found = built.emplace(id, std::move(made)).first;
    }
    return found->second.get();
}

icu::UnicodeString case_folded(std::string_view text)
{
    // Bytes that are not UTF-8 become U+FFFD, which no name holds.
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc_casefold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status)) {
        return unicode.foldCase();
    }
    icu::UnicodeString folded = nfkc_casefold->normalize(unicode, status);
    return U_FAILURE(status) ? unicode.foldCase() : folded;
}

// Spaces and hyphens as single spaces, full stops and apostrophes gone.
std::string spaced(const icu::UnicodeString& text)
{
    icu::UnicodeString out;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (c == '.' || c == '\'' || c == 0x2019 || c == 0x02BC || c == 0x02BB) {
            continue;
        }
        const bool space = u_isUWhiteSpace(c) || c == '-' || c == 0x2010 || c == 0x2013 || c == 0x2014 ||
                           c == '_' || c == 0x30FB || c == 0x00B7;
        if (space) {
            if (!out.isEmpty() && out.charAt(out.length() - 1) != ' ') {
                out.append(static_cast<UChar>(' '));
            }
            continue;
        }
        out.append(c);
    }
    if (!out.isEmpty() && out.charAt(out.length() - 1) == ' ') {
        out.truncate(out.length() - 1);
    }
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

bool plain_ascii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string folded_name(std::string_view text)
{
    icu::UnicodeString folded = case_folded(text);
    if (!plain_ascii(text)) {
        // Without ICU's data the name keeps its own script: found by it alone.
        if (icu::Transliterator* latin = to_latin(transliterator_id(folded))) {
            latin->transliterate(folded);
        }
        // Transliteration may bring capitals back ("ß" stays, "Ⅻ" turns "XII").
        folded.foldCase();
    }
    return spaced(folded);
}

bool latin_letters_only(std::string_view text)
{
    if (plain_ascii(text)) {
        return true;
    }
    const icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    for (int32_t i = 0; i < unicode.length();) {
        const UChar32 c = unicode.char32At(i);
        i += U16_LENGTH(c);
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &status);
        if (U_FAILURE(status) || c == 0xFFFD ||
            (script != USCRIPT_LATIN && script != USCRIPT_COMMON && script != USCRIPT_INHERITED)) {
            return false;
        }
    }
    return true;
}

std::string case_folded_name(std::string_view text)
{
    return spaced(case_folded(text));
}

std::string folded_script_name(std::string_view text)
{
    if (plain_ascii(text)) {
        return {};
    }
    std::string own = case_folded_name(text);
    return own == folded_name(text) ? std::string() : own;
}

}  // namespace velnor
