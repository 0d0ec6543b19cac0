#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dates/ole_date.h"

namespace velnor {

// The clocks of a named zone through a period: the offset from Universal
// Time in force at every instant, daylight saving included. Instants are
// Unix seconds (from 1970-01-01 00:00 UT). Filled from the tz database
// above the core; the core only reads it.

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
};

// a / b rounded down (b > 0), for instants before an epoch too.
std::int64_t floor_quotient(std::int64_t a, std::int64_t b);

// The OLE day count of the date `date` falls on (its value rounded down).
std::int64_t whole_ole_day(const OleDate& date);

// Unix seconds of midnight UT of the whole OLE day `ole_day`.
std::int64_t unix_seconds_of_ole_day(std::int64_t ole_day);

// "+02:00", "-03:30", "+05:45"; seconds only when there are any
// ("+00:53:28", an old local mean time).
std::string utc_offset_iso(std::int32_t offset_seconds);

}  // namespace velnor
