#include "places/name_folding.h"

#include <memory>
#include <mutex>

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace velnor {

namespace {

// Any-Latin covers every script ICU knows; Latin-ASCII then spells the
// letters of the Latin blocks as people type them without accents.
constexpr const char* kToLatin = "Any-Latin; Latin-ASCII";

// A transliterator is not to be shared between threads: each thread gets
// its own copy of the one built first, since building one is slow.
icu::Transliterator* to_latin()
{
    static std::once_flag built;
    static std::unique_ptr<icu::Transliterator> prototype;
    std::call_once(built, [] {
        UErrorCode status = U_ZERO_ERROR;
        prototype.reset(icu::Transliterator::createInstance(kToLatin, UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            prototype.reset();
        }
    });
    thread_local const std::unique_ptr<icu::Transliterator> own(prototype ? prototype->clone() : nullptr);
    return own.get();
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
        if (icu::Transliterator* latin = to_latin()) {
            latin->transliterate(folded);
        }
        // Transliteration may bring capitals back ("ß" stays, "Ⅻ" turns "XII").
        folded.foldCase();
    }
    return spaced(folded);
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
