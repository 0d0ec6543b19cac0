#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velnor {

// The clocks of a named zone through a period: the offset from Universal
// Time in force at every instant, daylight saving included. Instants are
// Unix seconds (from 1970-01-01 00:00 UT). Filled from the tz database by
// zones/; the tables only read it.

struct OffsetChange {
    std::int64_t utc_seconds;       // from this instant on...
    std::int32_t offset_seconds;    // ...clocks are this far ahead of UT,
    std::int32_t save_seconds = 0;  // of which this much is daylight saving
};

struct ZoneClock {
    std::string name;                   // the zone's IANA name, "Europe/Berlin"
    std::vector<OffsetChange> changes;  // in time order; the first also holds before its instant

    // The offset in force at `utc_seconds`; 0 when there is no change.
    std::int32_t offset_at(std::int64_t utc_seconds) const;

    // The part of that offset that is daylight saving; 0 when none.
    std::int32_t save_at(std::int64_t utc_seconds) const;

    // Whether daylight saving is in force at some instant from
    // `from_unix_seconds` to before `to_unix_seconds`.
    bool saves_daylight_between(std::int64_t from_unix_seconds, std::int64_t to_unix_seconds) const;

    // The standard offset in force at `utc_seconds`: the offset less its
    // daylight saving.
    std::int32_t standard_offset_at(std::int64_t utc_seconds) const;
};

}  // namespace velnor
