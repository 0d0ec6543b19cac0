#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dates/zone_clock.h"

namespace velnor {

// The system's tz database: the binary zone files under the folder named
// by VELNOR_ZONEINFO, else /usr/share/zoneinfo. Only velnor-table's zone
// module links this, so a table given by coordinates and a fixed zone
// never reads the database.
//
// A zone is every file of the folder that begins as a zone file ("TZif"),
// named by its path in it, links included, leaving out the posix/ and
// right/ copies and the machine's own "localtime": the same list the bash
// completion offers.

// The offsets of the zone `name` (exact spelling) from `from_unix_seconds`
// to `to_unix_seconds`: the offset in force at the start, then every
// change before the end, each with its daylight saving, past the file's
// last listed change by the rule it ends with. nullopt when the database
// has no such zone. Throws std::runtime_error, with the reason, when the
// zone's file cannot be read or is damaged.
std::optional<ZoneClock> zone_clock(const std::string& name, std::int64_t from_unix_seconds,
                                    std::int64_t to_unix_seconds);

// Every zone name of the database, sorted. Throws std::runtime_error when
// the folder cannot be read.
std::vector<std::string> zone_names();

}  // namespace velnor
