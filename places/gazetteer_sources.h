#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "places/place.h"

namespace velnor {

// The offline sources the place index is built from, read at build time
// only: Debian's libgeonames (about 24,000 cities of 15,000 people or more,
// with region, country, population and zone; their names in some 190
// languages in its catalogs) and the city list of libgweather-4-common's
// Locations.xml (capitals and other cities libgeonames lacks, Singapore
// among them, with their names in some 90 languages).

// One place with its names in other languages, as written ("Wien",
// "Viena", "Zürich" for Zurich), each once.
struct SourcePlace {
    Place place;
    std::vector<std::string> other_names;
    std::string id;           // GeoNames' number of the place, where a source gives it
    std::string region_code;  // GeoNames' code of its first-level division: "AZ", "02"
};

// libgeonames' cities, with the names its catalogs under `locale_dir`
// give them in other languages.
// Throws std::runtime_error when the gazetteer is empty.
std::vector<SourcePlace> geonames_places(const std::string& locale_dir,
                                         const std::function<std::string(std::string_view)>& fold);

// Adds the towns of `cities_file`, GeoNames' cities of 1,000 people or
// more as it exports them (a tab-separated line a town: number, name,
// ASCII name, alternate names, latitude, longitude, feature class and
// code, country code, ..., first-level division code, ..., population,
// ..., zone): a town `places` has by GeoNames' number lends it its
// alternate names; any other becomes a place of its own, its division
// named as libgeonames names the division of that code. Throws
// std::runtime_error when the file cannot be read or holds no town.
void add_geonames_towns(std::vector<SourcePlace>& places, const std::string& cities_file);

// Adds the cities of `locations_xml` to `places`: a city within about
// 50 km of a place of the same country and name (in any language) lends
// that place its names; any other becomes a place of its own, of unknown
// population, in the zone of the nearest place of its country. Throws
// std::runtime_error when the file cannot be read.
void add_gweather_cities(std::vector<SourcePlace>& places, const std::string& locations_xml,
                         const std::string& locale_dir, const std::function<std::string(std::string_view)>& fold);

}  // namespace velnor
