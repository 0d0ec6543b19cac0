#pragma once

#include <cstdint>
#include <string>

namespace velnor {

// How a place answers the name asked for, best first.
enum class PlaceMatch : std::uint8_t {
    name,        // its name is the one asked for ("Zurich" for Zürich)
    other_name,  // one of its names in another language is ("Wien" for Vienna)
    region,      // it is the main town of the region or island of that name ("Madeira" for Funchal)
    country,     // it is the main town of the country of that name ("Iceland" for Reykjavik)
    prefix,      // the name asked for only begins its name or a later word of it ("Troms", "York")
};

// One place of the gazetteer.
struct Place {
    std::string name;              // "Tromsø"
    std::string region;            // the first-level division: "Troms og Finnmark", "California"
    std::string country;           // "Norway"
    std::string country_code;      // ISO 3166 alpha-2: "NO"
    std::string zone;              // IANA zone name: "Europe/Oslo"
    double latitude = 0;           // degrees, north positive
    double longitude = 0;          // degrees, EAST positive, as the gazetteer counts
    std::uint32_t population = 0;  // 0 where the source does not say
    PlaceMatch match = PlaceMatch::name;
    std::string matched_name;  // the name that matched, when match is other_name, region or country: "Wien"
    bool as_written = true;    // the name matched as typed, accents and script and all, case aside
    bool names_country = false;  // a town whose name is its country's, of which it is the main town
};

}  // namespace velnor
