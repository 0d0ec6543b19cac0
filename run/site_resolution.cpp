#include "run/site_resolution.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "dates/day_count.h"
#include "dates/ole_date.h"
#include "dates/time_units.h"
#include "files/message_text.h"
#include "run/ascii_text.h"
#include "run/closest_names.h"
#include "tables/date_range.h"
#include "tables/table_run.h"

namespace velnor {

namespace {

constexpr std::size_t kSuggestions = 4;
// The clocks are read a little beyond the year: a table's first and last
// rows reach into the neighbouring days.
constexpr std::int64_t kMarginDays = 3;

std::string shortest(double value)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

SiteResolution failed(RunFailure failure)
{
    SiteResolution resolution;
    resolution.failure = std::move(failure);
    return resolution;
}

std::int64_t unix_seconds_of_new_year(int year)
{
    OleDate date;
    date.set_date_time(year, 1, 1, 0, 0, 0);
    return unix_seconds_of_ole_day(whole_ole_day(date));
}

// A name that only begins names is not taken: "Troms" would be Tromsø, but
// a name cut short (a stray byte, a slip of the finger) as well.
SiteResolution refuse_prefix(const std::string& query, const std::vector<Place>& places)
{
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < std::min(places.size(), kSuggestions); ++i) {
        labels.push_back(place_label(places[i]));
    }
    return failed(unknown_name_failure(RunFailureKind::place_only_begun, query, std::move(labels)));
}

SiteResolution resolve_place(TableRequest& command, SiteLookups& lookups)
{
    const std::string& query = *command.place_query;
    const Lookup<std::vector<Place>> found = lookups.find_places(query);
    if (found.failed()) {
        return failed(lookup_failure(found.failure()));
    }
    const std::vector<Place>& places = found.answer();
    if (places.empty()) {
        return failed(unknown_name_failure(RunFailureKind::place_unknown, query));
    }
    const std::optional<std::size_t> chosen = chosen_place(places);
    if (!chosen) {
        return refuse_prefix(query, places);
    }
    const Place& place = places[*chosen];
    command.params.latitude = place.latitude;
    command.params.longitude = -place.longitude;
    command.place_name = place_label(place);
    if (!command.zone_given && !command.zone_name) {
        command.zone_name = place.zone;
    }
    const auto is_whole = [](const Place& p) { return p.match != PlaceMatch::prefix; };
    const auto whole = static_cast<std::size_t>(std::count_if(places.begin(), places.end(), is_whole));
    SiteResolution resolution;
    if (whole > 1) {
        const Place& next =
            *std::find_if(places.begin() + static_cast<std::ptrdiff_t>(*chosen) + 1, places.end(), is_whole);
        resolution.taken = PlaceTaken{query, place, whole, next};
    }
    return resolution;
}

std::optional<SiteResolution> resolve_zone(TableRequest& command, SiteLookups& lookups, RunFailureKind unknown)
{
    const std::string& name = *command.zone_name;
    const std::int64_t from = unix_seconds_of_new_year(command.params.year) - kMarginDays * kSecondsPerDay;
    // A range of dates may end in a later year.
    const int last_year = period_last_date(command.params).year;
    const std::int64_t to = unix_seconds_of_new_year(last_year + 1) + kMarginDays * kSecondsPerDay;
    Lookup<std::optional<ZoneClock>> clock = lookups.zone_clock(name, from, to);
    if (clock.failed()) {
        return failed(lookup_failure(clock.failure()));
    }
    if (!clock.answer()) {
        const Lookup<std::vector<std::string>> names = lookups.zone_names();
        if (names.failed()) {
            return failed(lookup_failure(names.failure()));
        }
        const std::vector<std::string>& known = names.answer();
        const auto same = std::find_if(known.begin(), known.end(),
                                       [&name](const std::string& n) { return equals_ignoring_case(n, name); });
        if (same != known.end()) {
            clock = lookups.zone_clock(*same, from, to);
            if (clock.failed()) {
                return failed(lookup_failure(clock.failure()));
            }
        }
        if (!clock.answer()) {
            return failed(unknown_name_failure(unknown, name, closest_names(name, known, kSuggestions)));
        }
    }
    command.zone_clock = std::move(clock.answer());
    command.params.time_zone =
        static_cast<double>(period_standard_offset(command.params, *command.zone_clock)) / kSecondsPerHour;
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> chosen_place(const std::vector<Place>& places)
{
    if (places.empty() || places.front().match == PlaceMatch::prefix) {
        return std::nullopt;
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

SiteResolution resolve_site(TableRequest& command, SiteLookups& lookups)
{
    SiteResolution resolution;
    // A place's own zone is named by the place: a fault in it is --place's.
    const RunFailureKind unknown_zone = command.place_query && !command.zone_name && !command.zone_given
                                            ? RunFailureKind::place_zone_unknown
                                            : RunFailureKind::zone_unknown;
    if (command.place_query) {
        resolution = resolve_place(command, lookups);
        if (resolution.failure) {
            return resolution;
        }
    }
    if (command.zone_name) {
        if (auto refused = resolve_zone(command, lookups, unknown_zone)) {
            return *refused;
        }
    }
    return resolution;
}

}  // namespace velnor
