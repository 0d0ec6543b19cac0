#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dates/zone_clock.h"
#include "places/place.h"

namespace velnor {

// What velnor-table looks up about a site: zones in the tz database and
// places in the gazetteer. The tool reaches them directly
// (system_lookups.h); tests give their own. Every function may be called
// from several threads at once.
class SiteLookups {
public:
    virtual ~SiteLookups() = default;

    // The clocks of zone `name` (exact spelling) from `from_unix_seconds` to
    // `to_unix_seconds`, or nullopt for a name the database does not have.
    // Throws std::runtime_error when the database cannot be reached.
    virtual std::optional<ZoneClock> zone_clock(const std::string& name, std::int64_t from_unix_seconds,
                                                std::int64_t to_unix_seconds) = 0;

    // Every zone name of the database. Throws as zone_clock.
    virtual std::vector<std::string> zone_names() = 0;

    // The places of the gazetteer matching `query` (find_places), most
    // populous first. Throws std::runtime_error when the gazetteer cannot
    // be reached.
    virtual std::vector<Place> find_places(const std::string& query) = 0;
};

}  // namespace velnor
