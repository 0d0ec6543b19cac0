#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/run_failure.h"
#include "run/site_lookups.h"
#include "run/table_request.h"

namespace velnor {

// The names of a request looked up before the run.

// Which place --place took when several have the name asked for.
struct PlaceTaken {
    std::string query;        // the name asked for
    Place place;              // the place taken
    std::size_t whole_count;  // how many places have the whole name
    Place next;               // the next of them
};

struct SiteResolution {
    std::optional<RunFailure> failure;  // why the names could not be taken
    std::optional<PlaceTaken> taken;    // on success, when others have the name
};

// The place of `places` that --place takes: the first, the most populous
// of those with the whole name asked for, in its own or another language
// (`places` is in PlaceIndex::find's order). nullopt when no name is
// whole: a name that only begins others is not taken.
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
// unless --zone or --tz is given; none found gives place_unknown, only
// places whose names begin with the name gives place_only_begun naming
// them; when several have the name, `taken` names the one taken and the
// next. A zone name: its clocks through the year of the period (a few
// days beyond each end) into zone_clock, and its standard offset into
// params.time_zone; a name the database lacks gives zone_unknown (or
// place_zone_unknown for the place's own zone) with the closest names,
// one that differs only in case is taken in the database's spelling. A
// lookup that cannot be made (the database or the place index unreadable)
// gives lookup_failed with the lookup's failure.
SiteResolution resolve_site(TableRequest& command, SiteLookups& lookups);

}  // namespace velnor
