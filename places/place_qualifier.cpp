#include "places/place_qualifier.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "places/name_folding.h"

namespace velnor {

namespace {

// Words that name a kind of division, at either end of its name.
constexpr std::array<std::string_view, 12> kKindsBefore = {
    "state of ",  "province of ", "autonomous region of ", "region of ",    "county of ",   "republic of ",
    "estado de ", "estado do ",   "provincia de ",         "provincia di ", "departamento de ", "region de "};
constexpr std::array<std::string_view, 14> kKindsAfter = {
    " region",     " province",   " oblast",  " governorate", " district", " prefecture", " municipality",
    " state",      " county",     " department", " krai",     " voivodeship", " autonomous region", " territory"};

// Postal codes of first-level divisions, as addresses write them, with
// the division's name in the gazetteer's English.
struct RegionCode {
    std::string_view country;
    std::string_view code;
    std::string_view region;
};
constexpr RegionCode kRegionCodes[] = {
    {"US", "al", "alabama"}, {"US", "ak", "alaska"}, {"US", "az", "arizona"}, {"US", "ar", "arkansas"},
    {"US", "ca", "california"}, {"US", "co", "colorado"}, {"US", "ct", "connecticut"}, {"US", "de", "delaware"},
    {"US", "dc", "district of columbia"}, {"US", "fl", "florida"}, {"US", "ga", "georgia"}, {"US", "hi", "hawaii"},
    {"US", "id", "idaho"}, {"US", "il", "illinois"}, {"US", "in", "indiana"}, {"US", "ia", "iowa"},
    {"US", "ks", "kansas"}, {"US", "ky", "kentucky"}, {"US", "la", "louisiana"}, {"US", "me", "maine"},
    {"US", "md", "maryland"}, {"US", "ma", "massachusetts"}, {"US", "mi", "michigan"}, {"US", "mn", "minnesota"},
    {"US", "ms", "mississippi"}, {"US", "mo", "missouri"}, {"US", "mt", "montana"}, {"US", "ne", "nebraska"},
    {"US", "nv", "nevada"}, {"US", "nh", "new hampshire"}, {"US", "nj", "new jersey"}, {"US", "nm", "new mexico"},
    {"US", "ny", "new york"}, {"US", "nc", "north carolina"}, {"US", "nd", "north dakota"}, {"US", "oh", "ohio"},
    {"US", "ok", "oklahoma"}, {"US", "or", "oregon"}, {"US", "pa", "pennsylvania"}, {"US", "ri", "rhode island"},
    {"US", "sc", "south carolina"}, {"US", "sd", "south dakota"}, {"US", "tn", "tennessee"}, {"US", "tx", "texas"},
    {"US", "ut", "utah"}, {"US", "vt", "vermont"}, {"US", "va", "virginia"}, {"US", "wa", "washington"},
    {"US", "wv", "west virginia"}, {"US", "wi", "wisconsin"}, {"US", "wy", "wyoming"},
    {"CA", "ab", "alberta"}, {"CA", "bc", "british columbia"}, {"CA", "mb", "manitoba"},
    {"CA", "nb", "new brunswick"}, {"CA", "nl", "newfoundland and labrador"}, {"CA", "nl", "newfoundland"},
    {"CA", "ns", "nova scotia"}, {"CA", "nt", "northwest territories"}, {"CA", "nu", "nunavut"},
    {"CA", "on", "ontario"}, {"CA", "pe", "prince edward island"}, {"CA", "qc", "quebec"},
    {"CA", "sk", "saskatchewan"}, {"CA", "yt", "yukon"},
    {"AU", "nsw", "new south wales"}, {"AU", "vic", "victoria"}, {"AU", "qld", "queensland"},
    {"AU", "sa", "south australia"}, {"AU", "wa", "western australia"}, {"AU", "tas", "tasmania"},
    {"AU", "nt", "northern territory"}, {"AU", "act", "australian capital territory"},
};

// Short forms of countries people write that are neither a name nor an ISO code.
constexpr std::pair<std::string_view, std::string_view> kCountryShortForms[] = {
    {"uk", "GB"}, {"britain", "GB"}, {"great britain", "GB"}, {"usa", "US"}, {"america", "US"},
    {"united states", "US"}, {"uae", "AE"}, {"holland", "NL"}, {"nz", "NZ"}, {"czechia", "CZ"},
};

std::string utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The country's names as ICU knows them, folded: in English, and in the
// language most spoken there (its likely language).
std::vector<std::string> icu_country_names(const std::string& country_code)
{
    std::vector<std::string> names;
    icu::Locale region("", country_code.c_str());
    icu::UnicodeString english;
    region.getDisplayCountry(icu::Locale::getEnglish(), english);
    names.push_back(folded_name(utf8(english)));
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale likely(("und_" + country_code).c_str());
    likely.addLikelySubtags(status);
    if (U_SUCCESS(status)) {
        icu::UnicodeString local;
        region.getDisplayCountry(icu::Locale(likely.getLanguage()), local);
        names.push_back(folded_name(utf8(local)));
        names.push_back(folded_script_name(utf8(local)));
    }
    return names;
}

}  // namespace

const std::vector<std::string>& folded_country_names(const std::string& country_code)
{
    static std::mutex guard;
    static std::map<std::string, std::vector<std::string>> known;
    const std::lock_guard lock(guard);
    auto found = known.find(country_code);
    if (found == known.end()) {
        found = known.emplace(country_code, icu_country_names(country_code)).first;
    }
    return found->second;
}

namespace {

bool names_region(const Place& place, std::string_view qualifier)
{
    const std::string region = folded_name(place.region);
    if (region.empty()) {
        return false;
    }
    if (region == qualifier || region_core(region) == qualifier) {
        return true;
    }
    // "Newfoundland" for Newfoundland and Labrador.
    const std::string core = region_core(region);
    if (core.size() > qualifier.size() && core.compare(0, qualifier.size(), qualifier) == 0 &&
        core.compare(qualifier.size(), 5, " and ") == 0) {
        return true;
    }
    return std::any_of(std::begin(kRegionCodes), std::end(kRegionCodes), [&](const RegionCode& code) {
        return code.country == place.country_code && code.code == qualifier && region_core(region) == code.region;
    });
}

bool names_country(const Place& place, std::string_view qualifier)
{
    if (folded_name(place.country) == qualifier || folded_name(place.country_code) == qualifier) {
        return true;
    }
    const bool short_form =
        std::any_of(std::begin(kCountryShortForms), std::end(kCountryShortForms),
                    [&](const auto& form) { return form.first == qualifier && form.second == place.country_code; });
    if (short_form) {
        return true;
    }
    const std::vector<std::string>& names = folded_country_names(place.country_code);
    return std::find(names.begin(), names.end(), qualifier) != names.end();
}

}  // namespace

std::string region_core(std::string_view folded_region)
{
    std::string_view core = folded_region;
    for (std::string_view kind : kKindsBefore) {
        if (core.size() > kind.size() && core.substr(0, kind.size()) == kind) {
            core.remove_prefix(kind.size());
            break;
        }
    }
    for (std::string_view kind : kKindsAfter) {
        if (core.size() > kind.size() && core.substr(core.size() - kind.size()) == kind) {
            core.remove_suffix(kind.size());
            break;
        }
    }
    return std::string(core);
}

bool qualifier_names(const Place& place, std::string_view folded_qualifier)
{
    // "Paris, Texas, USA": every part names the place.
    bool named = false;
    for (std::size_t from = 0; from <= folded_qualifier.size();) {
        const auto comma = std::min(folded_qualifier.find(',', from), folded_qualifier.size());
        std::string_view part = folded_qualifier.substr(from, comma - from);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        while (!part.empty() && part.back() == ' ') {
            part.remove_suffix(1);
        }
        if (!part.empty()) {
            if (!names_region(place, part) && !names_country(place, part)) {
                return false;
            }
            named = true;
        }
        from = comma + 1;
    }
    return named;
}

}  // namespace velnor
