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

    // The first instant at which the clock shows `clock_seconds` (a wall
    // time counted as Unix seconds are) or later: where that wall time is
    // skipped, the change that skips it; where it comes twice, its first
    // time. A whole date skipped (a jump across the date line) thus starts
    // where the next one does.
    std::int64_t first_instant_showing(std::int64_t clock_seconds) const;

    // The instant from which on the clock reads `local_seconds` (a wall
    // time counted as Unix seconds are) or later: where that reading is
    // skipped, the change that skips it; where the clock steps back over
    // it, the last time it reaches it, so that time read twice belongs to
    // the earlier date. Where a date begins, as its rows count it.
    std::int64_t instant_reading_from(std::int64_t local_seconds) const;
};

}  // namespace velnor
