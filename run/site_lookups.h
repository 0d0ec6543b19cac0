#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dates/zone_clock.h"
#include "places/place.h"
#include "run/lookup.h"

namespace velnor {

// What velnor-table looks up about a site: zones in the tz database and
// places in the gazetteer. The tool reaches them directly
// (system_lookups.h); tests give their own. Every function may be called
// from several threads at once, and none throws for a database that
// cannot be read: its answer is the failure.
class SiteLookups {
public:
    virtual ~SiteLookups() = default;

    // The clocks of zone `name` (exact spelling) from `from_unix_seconds` to
    // `to_unix_seconds`, or nullopt for a name the database does not have.
    virtual Lookup<std::optional<ZoneClock>> zone_clock(const std::string& name, std::int64_t from_unix_seconds,
                                                        std::int64_t to_unix_seconds) = 0;

    // Every zone name of the database.
    virtual Lookup<std::vector<std::string>> zone_names() = 0;

    // The places of the gazetteer matching `query` (PlaceIndex::find), most
    // populous first.
    virtual Lookup<std::vector<Place>> find_places(const std::string& query) = 0;
};

}  // namespace velnor
