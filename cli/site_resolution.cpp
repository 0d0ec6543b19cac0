#include "cli/site_resolution.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "cli/closest_names.h"
#include "cli/ascii_text.h"
#include "dates/ole_date.h"
#include "files/message_text.h"
#include "tables/zone_run.h"

namespace {

constexpr std::size_t kSuggestions = 4;
constexpr double kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;
// The clocks are read a little beyond the year: a table's first and last
// rows reach into the neighbouring days.
constexpr std::int64_t kMarginDays = 3;

std::string shortest(double value)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// One line of standard error: the names asked for come from the command
// line, so their control characters are shown escaped.
std::string line(const std::string& text)
{
    return std::string(kProgram) + ": " + escape_control_chars(text) + "\n";
}

SiteResolution failed(int exit_code, const std::string& text)
{
    return {exit_code, line(text), ""};
}

std::int64_t unix_seconds_of_new_year(int year)
{
    OleDate date;
    date.set_date_time(year, 1, 1, 0, 0, 0);
    return unix_seconds_of_ole_day(whole_ole_day(date));
}

std::string suggestion_text(const std::vector<std::string>& names)
{
    if (names.empty()) {
        return "give a name of the tz database, as Europe/Berlin";
    }
    std::string text = "did you mean ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    }
    return text + "?";
}

SiteResolution resolve_place(TableCommand& command, SiteLookups& lookups)
{
    const std::string& query = *command.place_query;
    const std::vector<Place> places = lookups.find_places(query);
    if (places.empty()) {
        return failed(kExitBadInput, "--place \"" + query +
                                         "\" is not in the gazetteer: give a town of 15,000 people or more, "
                                         "or --latitude and --longitude");
    }
    const std::size_t chosen = chosen_place(places);
    const Place& place = places[chosen];
    command.params.latitude = place.latitude;
    command.params.longitude = -place.longitude;
    command.place_name = place_label(place);
    if (!command.zone_given && !command.zone_name) {
        command.zone_name = place.zone;
    }
    std::size_t alike = 0;
    for (const Place& p : places) {
        alike += p.exact_name == place.exact_name ? 1 : 0;
    }
    SiteResolution resolution;
    if (alike > 1) {
        resolution.note_text =
            line("--place \"" + query + "\": took " + command.place_name + " (" + latitude_text(place.latitude) + " " +
                 longitude_text(place.longitude) + ", " + place.zone + "), the most populous of " +
                 std::to_string(alike) + " places; --find-place \"" + query + "\" lists them");
    }
    return resolution;
}

std::optional<SiteResolution> resolve_zone(TableCommand& command, SiteLookups& lookups, const std::string& option)
{
    const std::string& name = *command.zone_name;
    const std::int64_t from = unix_seconds_of_new_year(command.params.year) - kMarginDays * kSecondsPerDay;
    const std::int64_t to = unix_seconds_of_new_year(command.params.year + 1) + kMarginDays * kSecondsPerDay;
    std::optional<ZoneClock> clock = lookups.zone_clock(name, from, to);
    if (!clock) {
        const std::vector<std::string> names = lookups.zone_names();
        for (const std::string& known : names) {
            if (equals_ignoring_case(known, name)) {
                clock = lookups.zone_clock(known, from, to);
                break;
            }
        }
        if (!clock) {
            return failed(kExitBadInput, option + " \"" + name + "\" is not a zone of the tz database: " +
                                             suggestion_text(closest_names(name, names, kSuggestions)));
        }
    }
    command.zone_clock = std::move(clock);
    command.params.time_zone = period_standard_offset(command.params, *command.zone_clock) / kSecondsPerHour;
    return std::nullopt;
}

}  // namespace

std::size_t chosen_place(const std::vector<Place>& places)
{
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].exact_name) {
            return i;
        }
    }
    return 0;
}

std::string place_label(const Place& place)
{
    std::string label = place.name;
    if (!place.region.empty() && place.region != place.name) {
        label += ", " + place.region;
    }
    if (!place.country.empty()) {
        label += ", " + place.country;
    }
    return label;
}

std::string latitude_text(double latitude)
{
    return shortest(std::fabs(latitude)) + (latitude < 0 ? "S" : "N");
}

std::string longitude_text(double longitude_east)
{
    return shortest(std::fabs(longitude_east)) + (longitude_east < 0 ? "W" : "E");
}

SiteResolution resolve_site(TableCommand& command, SiteLookups& lookups)
{
    try {
        SiteResolution resolution;
        // A place's own zone is named by the place: a fault in it is --place's.
        const std::string zone_option =
            command.place_query && !command.zone_name && !command.zone_given ? "--place's zone" : "--tz";
        if (command.place_query) {
            resolution = resolve_place(command, lookups);
            if (resolution.exit_code != kExitSuccess) {
                return resolution;
            }
        }
        if (command.zone_name) {
            if (auto refused = resolve_zone(command, lookups, zone_option)) {
                return *refused;
            }
        }
        return resolution;
    } catch (const std::runtime_error& error) {
        return failed(kExitFileError, std::string("cannot look the site up: ") + error.what());
    }
}

int find_place_listing(const std::string& query, SiteLookups& lookups, std::string& out_text,
                       std::string& error_text)
{
    std::vector<Place> places;
    try {
        places = lookups.find_places(query);
    } catch (const std::runtime_error& error) {
        error_text = line(std::string("cannot look the place up: ") + error.what());
        return kExitFileError;
    }
    if (places.empty()) {
        error_text = line("--find-place \"" + query + "\": no place of that name in the gazetteer");
        return kExitBadInput;
    }
    for (const Place& place : places) {
        out_text += place.name + '\t' + place.region + '\t' + place.country + '\t' + latitude_text(place.latitude) +
                    '\t' + longitude_text(place.longitude) + '\t' + place.zone + '\t' +
                    std::to_string(place.population) + '\n';
    }
    return kExitSuccess;
}
