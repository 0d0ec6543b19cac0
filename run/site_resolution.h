#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/run_failure.h"
#include "run/site_lookups.h"
#include "run/table_request.h"

namespace velnor {

// The names of a request looked up before the run.

// Which place --place took, when that is worth a word: another with the
// name comes close, or the name matched only loosely.
struct PlaceTaken {
    enum class Why {
        close,     // others have the name, the next not far behind
        region,    // the name is a region's or an island's: its main town
    };
    std::string query;        // the name asked for
    Place place;              // the place taken
    std::size_t whole_count;  // how many places have the whole name
    std::optional<Place> next;  // the next of them, if any
    Why why = Why::close;
};

// How far ahead of the next a place must weigh (match_weight) to be taken
// on a loose match; and how close the next must come to be worth a note.
inline constexpr double kClearlyAhead = 3;
inline constexpr double kCloseBehind = 4;
// A town of this many people is meant by its name rather than a region of
// it ("Washington" is the capital, not the state).
inline constexpr std::uint32_t kTownOverRegion = 100000;

struct SiteResolution {
    std::optional<RunFailure> failure;  // why the names could not be taken
    std::optional<Place> place;         // on success with a place's name, the place taken, as it matched
    std::optional<PlaceTaken> taken;    // on success, when the choice is worth a note
};

// The first candidate of `places` for --place: the likeliest of those
// with the whole name asked for (`places` is in PlaceIndex::find's
// order); resolve_site then weighs a region against the towns. nullopt
// when no name is whole: a name that only begins others is not taken.
std::optional<std::size_t> chosen_place(const std::vector<Place>& places);

// "Portsmouth, England, United Kingdom"; the region only when it is not
// the name itself ("Berlin, Germany").
std::string place_label(const Place& place);

// "50.79899N", "1.09125W": as --latitude and --longitude take them, from a
// north-positive latitude and an EAST-positive longitude.
std::string latitude_text(double latitude);
std::string longitude_text(double longitude_east);

// Looks up what `command` names. --place: its coordinates into the params
// (longitude turned west positive), its label into place_name, its zone
// unless --zone or --tz is given; none found gives place_unknown, or
// place_not_in_qualifier when the name alone has places; only places
// whose names begin with the name gives place_only_begun naming them; a
// region is taken for its main town only when clearly ahead of the towns
// of the name (else the likeliest town), and two regions close together
// give place_unclear with the candidates; `taken` names the place taken
// when it is a region's main town or the next town of the name comes close. A zone name: its clocks through the year of the period (a few
// days beyond each end) into zone_clock, and its standard offset into
// params.time_zone; a name the database lacks gives zone_unknown (or
// place_zone_unknown for the place's own zone) with the closest names,
// one that differs only in case is taken in the database's spelling. A
// lookup that cannot be made (the database or the place index unreadable)
// gives lookup_failed with the lookup's failure.
SiteResolution resolve_site(TableRequest& command, SiteLookups& lookups);

}  // namespace velnor
