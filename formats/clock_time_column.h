#pragma once

#include <cstdint>
#include <vector>

#include "dates/zone_clock.h"
#include "formats/chart_column.h"

namespace velnor {

// A chart's column on a named zone's time axis: it runs from the clock's
// midnight (by night, noon) to the next, so the days after a change-over
// sit an hour higher or lower than those before it, and on the change-over
// day itself the bands jump where the clocks do: the hour the clocks skip
// is left blank, and the hour they repeat shows its second pass.

// The column of `current` redrawn in clock time. Both columns are in
// hours from their start at the standard offset `standard_offset_seconds`
// (`previous` the one before, whose end the clock may show at the top of
// this one); `*_start_unix` are the instants of those starts. Bands, the
// Moon's lit night spans and its events are moved by the daylight saving
// in force at each instant and clipped to the column's 24 hours; the
// Moon's illumination is the current column's.
ChartColumn clock_time_column(const ChartColumn& previous, std::int64_t previous_start_unix, const ChartColumn& current,
                              std::int64_t current_start_unix, std::int32_t standard_offset_seconds,
                              const ZoneClock& clock);

}  // namespace velnor
