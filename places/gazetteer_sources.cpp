#include "places/gazetteer_sources.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include <geonames.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <pugixml.hpp>

#include "places/message_catalog.h"
#include "places/name_folding.h"

namespace velnor {

namespace {

using Fold = std::function<std::string(std::string_view)>;

// A city of the second source is the first's place when they are this
// close in latitude and longitude (about 50 km).
constexpr double kSamePlaceDegrees = 0.5;

// The catalogs `domain`.mo of every language under `locale_dir`, in the
// order of the languages' names so that the index is the same each build.
std::vector<MessageCatalog> catalogs(const std::string& locale_dir, const std::string& domain)
{
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& language : std::filesystem::directory_iterator(locale_dir, error)) {
        const auto path = language.path() / "LC_MESSAGES" / (domain + ".mo");
        if (std::filesystem::exists(path, error)) {
            paths.push_back(path);
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<MessageCatalog> found;
    for (const auto& path : paths) {
        if (auto catalog = read_message_catalog(path.string())) {
            found.push_back(std::move(*catalog));
        }
    }
    return found;
}

// Adds `name` to the place's other names unless it is written as its name
// or one of them, or folds to nothing a person types.
void add_other_name(SourcePlace& place, const std::string& name, const Fold& fold)
{
    const std::string folded = fold(name);
    if (folded.empty() || name == place.place.name ||
        std::find(place.other_names.begin(), place.other_names.end(), name) != place.other_names.end()) {
        return;
    }
    place.other_names.push_back(name);
}

struct GweatherCity {
    std::string name;
    std::string context;  // the catalog's context of the name
    std::string region;
    std::string country_code;
    std::string country;
    std::string zone_hint;
    double latitude = 0;
    double longitude = 0;
};

struct Surroundings {
    std::string region;
    std::string country_code;
    std::string country;
    std::string zone_hint;
};

void collect_cities(const pugi::xml_node& node, Surroundings around, std::vector<GweatherCity>& cities)
{
    const std::string kind = node.name();
    if (kind == "country") {
        around.country_code = node.child_value("iso-code");
        around.country = node.child("_name").text().as_string();
    } else if (kind == "state") {
        around.region = node.child("_name").text().as_string();
    }
    if (const auto hint = node.child("tz-hint")) {
        around.zone_hint = hint.text().as_string();
    }
    if (kind == "city") {
        GweatherCity city;
        const auto name = node.child("_name");
        city.name = name.text().as_string();
        city.context = name.attribute("msgctxt").as_string();
        city.region = around.region;
        city.country_code = around.country_code;
        city.country = around.country;
        city.zone_hint = around.zone_hint;
        if (std::sscanf(node.child_value("coordinates"), "%lf %lf", &city.latitude, &city.longitude) == 2 &&
            !city.name.empty()) {
            cities.push_back(std::move(city));
        }
        return;
    }
    for (const auto& child : node.children()) {
        collect_cities(child, around, cities);
    }
}

bool near(const Place& place, double latitude, double longitude)
{
    return std::fabs(place.latitude - latitude) < kSamePlaceDegrees &&
           std::fabs(place.longitude - longitude) < kSamePlaceDegrees;
}

// The place of `places` in the city's country within reach of it, whose
// name or other name folds as one of `folded_names`, the most populous.
std::optional<std::size_t> same_place(const std::vector<SourcePlace>& places,
                                      const std::unordered_multimap<std::string, std::size_t>& by_name,
                                      const GweatherCity& city, const std::vector<std::string>& folded_names)
{
    std::optional<std::size_t> best;
    for (const std::string& folded : folded_names) {
        const auto [first, last] = by_name.equal_range(folded);
        for (auto it = first; it != last; ++it) {
            const Place& place = places[it->second].place;
            if (place.country_code == city.country_code && near(place, city.latitude, city.longitude) &&
                (!best || place.population > places[*best].place.population)) {
                best = it->second;
            }
        }
    }
    return best;
}

const Place* nearest_of_country(const std::vector<SourcePlace>& places, const GweatherCity& city)
{
    const Place* nearest = nullptr;
    double nearest_distance = std::numeric_limits<double>::max();
    const double shrink = std::cos(city.latitude * std::numbers::pi / 180);
    for (const SourcePlace& source : places) {
        const Place& place = source.place;
        if (place.country_code != city.country_code || place.population == 0) {
            continue;
        }
        const double dx = (place.longitude - city.longitude) * shrink;
        const double dy = place.latitude - city.latitude;
        if (dx * dx + dy * dy < nearest_distance) {
            nearest_distance = dx * dx + dy * dy;
            nearest = &place;
        }
    }
    return nearest;
}

}  // namespace

std::vector<SourcePlace> geonames_places(const std::string& locale_dir, const Fold& fold)
{
    const std::vector<MessageCatalog> languages = catalogs(locale_dir, "geonames");
    std::vector<SourcePlace> places;
    const int count = geonames_get_n_cities();
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<GeonamesCity, decltype(&geonames_city_free)> city(geonames_get_city(i),
                                                                                &geonames_city_free);
        if (!city) {
            continue;
        }
        // The record as libgeonames stores it: (id, name, region code,
        // region, country code, country, zone, population, latitude,
        // longitude); read whole so that no language of the build's
        // environment translates it.
        const char* id = nullptr;
        const char* region_code = nullptr;
        const char* name = nullptr;
        const char* region = nullptr;
        const char* country_code = nullptr;
        const char* country = nullptr;
        const char* zone = nullptr;
        SourcePlace source;
        Place& place = source.place;
        g_variant_get(city.get(), "(&s&s&s&s&s&s&sudd)", &id, &name, &region_code, &region, &country_code, &country,
                      &zone, &place.population, &place.latitude, &place.longitude);
        place.name = name;
        place.region = region;
        place.country_code = country_code;
        place.country = country;
        place.zone = zone;
        source.id = id;
        source.region_code = region_code;
        for (const MessageCatalog& language : languages) {
            if (const auto found = language.find(id); found != language.end()) {
                add_other_name(source, found->second, fold);
            }
        }
        places.push_back(std::move(source));
    }
    if (places.empty()) {
        throw std::runtime_error("libgeonames has no cities");
    }
    return places;
}

void add_geonames_towns(std::vector<SourcePlace>& places, const std::string& cities_file)
{
    std::ifstream in(cities_file);
    if (!in) {
        throw std::runtime_error(cities_file + ": " + std::strerror(errno));
    }
    std::unordered_map<std::string, std::size_t> by_id;
    std::map<std::pair<std::string, std::string>, std::string> region_names;
    std::unordered_map<std::string, std::string> country_names;
    for (std::size_t i = 0; i < places.size(); ++i) {
        by_id.emplace(places[i].id, i);
        region_names.emplace(std::pair{places[i].place.country_code, places[i].region_code}, places[i].place.region);
        country_names.emplace(places[i].place.country_code, places[i].place.country);
    }
    constexpr std::size_t kFields = 19;
    std::size_t towns = 0;
    std::string line;
    std::vector<std::string> fields;
    while (std::getline(in, line)) {
        fields.clear();
        for (std::size_t start = 0;;) {
            const auto tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) {
                break;
            }
            start = tab + 1;
        }
        if (fields.size() < kFields - 1) {
            continue;
        }
        ++towns;
        const std::string& id = fields[0];
        SourcePlace* target = nullptr;
        if (const auto known = by_id.find(id); known != by_id.end()) {
            target = &places[known->second];
        } else {
            const std::string& country_code = fields[8];
            auto country = country_names.find(country_code);
            if (country == country_names.end()) {
                // A country libgeonames has no city of: named as ICU names it in English.
                icu::UnicodeString english;
                icu::Locale("", country_code.c_str()).getDisplayCountry(icu::Locale::getEnglish(), english);
                std::string name;
                english.toUTF8String(name);
                country = country_names.emplace(country_code, name).first;
            }
            const auto region = region_names.find({country_code, fields[10]});
            if (fields[17].empty()) {
                continue;
            }
            SourcePlace town;
            town.id = id;
            town.region_code = fields[10];
            town.place.name = fields[1];
            town.place.country_code = country_code;
            town.place.country = country->second;
            town.place.region = region != region_names.end() ? region->second : std::string();
            town.place.zone = fields[17];
            town.place.latitude = std::strtod(fields[4].c_str(), nullptr);
            town.place.longitude = std::strtod(fields[5].c_str(), nullptr);
            town.place.population = static_cast<std::uint32_t>(std::strtoul(fields[14].c_str(), nullptr, 10));
            places.push_back(std::move(town));
            target = &places.back();
        }
        std::vector<std::string> names = {fields[2]};
        for (std::size_t from = 0; from < fields[3].size();) {
            const auto comma = fields[3].find(',', from);
            names.push_back(fields[3].substr(from, comma - from));
            from = comma == std::string::npos ? fields[3].size() : comma + 1;
        }
        for (const std::string& name : names) {
            add_other_name(*target, name, folded_name);
        }
    }
    if (towns == 0) {
        throw std::runtime_error(cities_file + ": no towns");
    }
}

void add_gweather_cities(std::vector<SourcePlace>& places, const std::string& locations_xml,
                         const std::string& locale_dir, const Fold& fold)
{
    pugi::xml_document document;
    if (const auto result = document.load_file(locations_xml.c_str()); !result) {
        throw std::runtime_error(locations_xml + ": " + result.description());
    }
    std::vector<GweatherCity> cities;
    collect_cities(document.document_element(), {}, cities);
    const std::vector<MessageCatalog> languages = catalogs(locale_dir, "libgweather-4.0-locations");

    std::unordered_multimap<std::string, std::size_t> by_name;
    std::unordered_map<std::string, std::string> country_names;
    for (std::size_t i = 0; i < places.size(); ++i) {
        by_name.emplace(fold(places[i].place.name), i);
        for (const std::string& other : places[i].other_names) {
            by_name.emplace(fold(other), i);
        }
        country_names.emplace(places[i].place.country_code, places[i].place.country);
    }
    for (const GweatherCity& city : cities) {
        const std::string key = city.context.empty() ? city.name : city.context + '\x04' + city.name;
        std::vector<std::string> names = {city.name};
        for (const MessageCatalog& language : languages) {
            if (const auto found = language.find(key); found != language.end()) {
                names.push_back(found->second);
            }
        }
        std::vector<std::string> folded_names;
        std::transform(names.begin(), names.end(), std::back_inserter(folded_names), fold);
        SourcePlace* target = nullptr;
        if (const auto same = same_place(places, by_name, city, folded_names)) {
            target = &places[*same];
        } else {
            SourcePlace added;
            added.place.name = city.name;
            added.place.region = city.region;
            added.place.country_code = city.country_code;
            const auto country = country_names.find(city.country_code);
            // The first source's name of the country where it has one, so
            // that a country is spelt one way.
            added.place.country = country != country_names.end() ? country->second : city.country;
            added.place.latitude = city.latitude;
            added.place.longitude = city.longitude;
            const Place* nearest = nearest_of_country(places, city);
            added.place.zone = nearest != nullptr ? nearest->zone : city.zone_hint;
            if (added.place.zone.empty() || added.place.country.empty()) {
                continue;
            }
            places.push_back(std::move(added));
            target = &places.back();
        }
        for (const std::string& name : names) {
            add_other_name(*target, name, fold);
        }
    }
}

}  // namespace velnor
