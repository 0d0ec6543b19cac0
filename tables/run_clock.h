#pragma once

#include <cstdint>
#include <string>

#include "dates/zone_clock.h"

namespace velnor {

// The clock a run's rows are shown in: a fixed offset, or a named zone.
struct RunClock {
    const ZoneClock* zone = nullptr;  // the named zone, not owned; nullptr for a fixed offset
    // The fixed offset, or the named zone's standard offset at the period's
    // start (which the text table's site line names).
    std::int32_t row_offset_seconds = 0;
    // The fixed offset in hours exactly as given, which the observer is
    // asked at; for a named zone its standard offset's hours.
    double zone_hours = 0;

    // The offset in force at `unix_seconds`: the zone's, or the fixed one.
    std::int32_t offset_at(std::int64_t unix_seconds) const;
    // The zone's IANA name; "" for a fixed offset.
    std::string name() const;
    // The instant from which on the clock reads `local_seconds` or later
    // (ZoneClock::instant_reading_from; at a fixed offset, less it).
    std::int64_t instant_reading_from(std::int64_t local_seconds) const;
};

}  // namespace velnor
