#include "run/site_resolution.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>

#include "dates/day_count.h"
#include "dates/ole_date.h"
#include "dates/time_units.h"
#include "files/message_text.h"
#include "run/ascii_text.h"
#include "places/place_index.h"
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
std::vector<std::string> labels_of(const std::vector<Place>& places, bool whole_only);

SiteResolution refuse_prefix(const std::string& query, const std::vector<Place>& places)
{
    return failed(unknown_name_failure(RunFailureKind::place_only_begun, query, labels_of(places, false)));
}

std::vector<std::string> labels_of(const std::vector<Place>& places, bool whole_only)
{
    std::vector<std::string> labels;
    for (const Place& place : places) {
        if (labels.size() == kSuggestions) {
            break;
        }
        if (!whole_only || place.match != PlaceMatch::prefix) {
            labels.push_back(place_label(place));
        }
    }
    return labels;
}

// The name is known but not where the qualifier says: the regions and
// countries it is known in, so that the qualifier can be put right.
std::optional<SiteResolution> refuse_qualifier(const std::string& query, SiteLookups& lookups)
{
    const auto comma = query.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    const Lookup<std::vector<Place>> alone = lookups.find_places(query.substr(0, comma));
    if (alone.failed() || alone.answer().empty() || alone.answer().front().match == PlaceMatch::prefix) {
        return std::nullopt;
    }
    std::vector<std::string> where;
    for (const Place& place : alone.answer()) {
        if (place.match == PlaceMatch::prefix || where.size() == kSuggestions) {
            continue;
        }
        std::string label = place.region.empty() ? place.country : place.region + ", " + place.country;
        if (std::find(where.begin(), where.end(), label) == where.end()) {
            where.push_back(std::move(label));
        }
    }
    return failed(unknown_name_failure(RunFailureKind::place_not_in_qualifier, query, std::move(where)));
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
        if (auto refused = refuse_qualifier(query, lookups)) {
            return *refused;
        }
        return failed(unknown_name_failure(RunFailureKind::place_unknown, query));
    }
    const std::optional<std::size_t> chosen = chosen_place(places);
    if (!chosen) {
        return refuse_prefix(query, places);
    }
    const auto is_whole = [](const Place& p) { return p.match != PlaceMatch::prefix; };
    const auto is_town = [](const Place& p) {
        return p.match == PlaceMatch::name || p.match == PlaceMatch::other_name;
    };
    const auto whole = static_cast<std::size_t>(std::count_if(places.begin(), places.end(), is_whole));
    const auto first_town = std::find_if(places.begin(), places.end(), is_town);
    std::size_t at = *chosen;
    // A region is taken for its main town only when clearly ahead of every
    // town of the name; one region close behind another is no choice at all.
    if (places[at].match == PlaceMatch::region || places[at].match == PlaceMatch::country) {
        const auto next_whole = std::find_if(places.begin() + 1, places.end(), is_whole);
        const bool clearly = next_whole == places.end() ||
                             (match_weight(places[at]) >= kClearlyAhead * match_weight(*next_whole) &&
                              (first_town == places.end() || first_town->population < kTownOverRegion));
        if (!clearly && first_town != places.end()) {
            at = static_cast<std::size_t>(first_town - places.begin());
        } else if (!clearly) {
            return failed(unknown_name_failure(RunFailureKind::place_unclear, query, labels_of(places, true)));
        }
    }
    // A large town's own name typed as written is meant before another
    // place's other name unless that place is far likelier ("Victoria" is
    // the Canadian city, not Hong Kong's old name; "Roma" is Rome).
    if (places[at].match == PlaceMatch::other_name) {
        const auto own = std::find_if(places.begin(), places.end(), [](const Place& p) {
            return p.match == PlaceMatch::name && p.as_written && p.population >= kTownOverRegion;
        });
        if (own != places.end() && match_weight(places[at]) < kClearlyAhead * match_weight(*own)) {
            at = static_cast<std::size_t>(own - places.begin());
        }
    }
    const Place& place = places[at];
    const bool region = place.match == PlaceMatch::region || place.match == PlaceMatch::country;
    // The next candidate of the same kind: towns are weighed against towns.
    const std::function<bool(const Place&)> same_kind = [&](const Place& p) {
        return &p != &place && (region ? is_whole(p) : is_town(p));
    };
    const auto next_at = std::find_if(places.begin(), places.end(), same_kind);
    std::optional<Place> next;
    if (next_at != places.end()) {
        next = *next_at;
    }
    command.params.latitude = place.latitude;
    command.params.longitude = -place.longitude;
    command.place_name = place_label(place);
    if (!command.zone_given && !command.zone_name) {
        command.zone_name = place.zone;
    }
    SiteResolution resolution;
    resolution.place = place;
    if (region) {
        resolution.taken = PlaceTaken{query, place, whole, next, PlaceTaken::Why::region};
    } else if (next && kCloseBehind * match_weight(*next) >= match_weight(place)) {
        resolution.taken = PlaceTaken{query, place, whole, next, PlaceTaken::Why::close};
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
