#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/astro.h"
#include "tables/event_records.h"
#include "tables/period_walk.h"
#include "tables/run_parameters.h"
#include "tables/zone_clock.h"

// A table the plain walk cannot make alone: rows at a fixed offset beyond
// the observer's +12 hours, or a named zone whose clocks change. A named
// zone's rows are the dates of its clock, as read off a wall calendar: by
// day a row holds the events whose clock date is its date, by night those
// from clock noon of its date to clock noon of the next (23 or 25 hours
// across a change-over); each event at its own instant, shown in the clock
// time in force there.

// Hours beyond which the observer cannot be set: a table of a fixed
// offset above it is asked a day earlier at the offset less 24 hours.
inline constexpr double kObserverMaxZoneHours = 12;

// A row of a named zone's clock: each event as a day fraction of clock
// time from the row's clock midnight (by night, its clock noon), in whole
// seconds, or astro::kNoEvent; and the offset in force at each event.
struct ClockRow {
    DayEvents values;
    std::array<std::int32_t, kEventKinds> utc_offsets;
};

struct ZoneRun {
    // The site, period and layout; time_zone is the rows' offset in hours:
    // the fixed offset, or the named zone's standard offset at the period's
    // first instant, which the observer's figures, the chart and the
    // phases are reckoned at before they are shown in clock time.
    RunParameters params;
    // The named zone, or nullptr for a fixed offset. Not owned.
    const ZoneClock* clock;
    // The period's rows, as walk_period gives them at the rows' offset.
    std::vector<PeriodRow> rows;
    // The row of the date before the first, whose end a clock-time chart
    // may show at the top of the first column.
    PeriodRow before;
    // A named zone's rows in its clock, one per row; empty for a fixed offset.
    std::vector<ClockRow> clock_rows = {};
};

// Whether `params` needs a zone run without a named zone: a fixed offset
// above +12 hours.
bool needs_zone_run(const RunParameters& params);

// The run of `params` with the named zone `clock` (nullptr: the fixed
// offset params.time_zone, which may reach +14 hours). With a named zone
// params.time_zone is set to its standard offset at the period's first
// instant and the observer asked on Universal Time's days, so that every
// instant is the --zone 0 table's, and clock_rows filled; a
// fixed offset above +12 is asked a day earlier at the offset less 24
// hours, a whole number of days away, so that its rows are those dates'
// rows unchanged (offset_days). No rows when the period's start is not a
// valid date.
ZoneRun zone_run(RunParameters params, const ZoneClock* clock, astro& observer);

// The instant, Unix seconds, of the value `value` (>= 0) of the row of
// `date` (by night counted from noon) at `row_offset_seconds`, in whole
// seconds as the table rounds it.
std::int64_t row_value_instant(const OleDate& date, bool by_night, std::int32_t row_offset_seconds, double value);

// The standard offset, seconds, of `clock` at the start of the period of
// `params` (its first date's clock midnight).
std::int32_t period_standard_offset(const RunParameters& params, const ZoneClock& clock);

// The rows' offset in whole seconds.
std::int32_t row_offset_seconds(const ZoneRun& run);

// A clock time at the rows' offset `row_offset_seconds` as `clock` shows
// the same instant, with the offset in force then.
struct ZonedTime {
    ClockTime time;
    std::int32_t utc_offset_seconds;
};
ZonedTime zone_clock_time(const ClockTime& at_row_offset, std::int32_t row_offset_seconds, const ZoneClock& clock);
