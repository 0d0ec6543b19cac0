#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dates/zone_clock.h"
#include "engine/astro.h"
#include "tables/event_records.h"
#include "tables/period_walk.h"
#include "tables/run_parameters.h"

namespace velnor {

// The one model every view of a run reads (the text table, the data
// table, the calendar, the chart, the phases): the walked rows at the
// rows' offset and each row as its clock shows it. The clock is a fixed
// offset or a named zone. A named zone's rows are the dates of its clock,
// as read off a wall calendar: by day a row holds the events whose clock
// date is its date, by night those from clock noon of its date to clock
// noon of the next (23 or 25 hours across a change-over); each event at
// its own instant, shown in the clock time in force there.

// Hours beyond which the observer cannot be set: a table of a fixed
// offset above it is asked a day earlier at the offset less 24 hours.
inline constexpr double kObserverMaxZoneHours = 12;

// The clock a run's rows are shown in: a fixed offset, or a named zone
// whose rows are reckoned at its standard offset at the period's start.
struct RunClock {
    const ZoneClock* zone = nullptr;      // the named zone, not owned; nullptr for a fixed offset
    std::int32_t row_offset_seconds = 0;  // the rows' offset: the fixed one, or the zone's standard one

    // The offset in force at `unix_seconds`: the zone's, or the fixed one.
    std::int32_t offset_at(std::int64_t unix_seconds) const;
    // The zone's IANA name; "" for a fixed offset.
    std::string name() const;
};

// A row as its clock shows it: each event as a day fraction of clock time
// from the row's clock midnight (by night, its clock noon), or
// astro::kNoEvent; and the offset in force at each event.
struct ClockRow {
    DayEvents values;
    std::array<std::int32_t, kEventKinds> utc_offsets;
};

// Which composition a run's rows take, for the view that reads them.
enum class RowsFor {
    // The text table: by night the row's events as night_events takes them.
    text,
    // The formats programs read: by night each event in the night that
    // holds its instant (night_events_by_instant).
    data,
    // A calendar: as data, and every event also by day on the date that
    // holds its instant, in whole seconds (offset_days), whatever the offset.
    calendar,
};

struct TableRun {
    // The site, period and layout; time_zone is the rows' offset in hours:
    // the fixed offset, or the named zone's standard offset at the period's
    // first instant, which the observer's figures, the chart and the
    // phases are reckoned at before they are shown in clock time.
    RunParameters params;
    RunClock clock;
    // The period's rows, as walk_period gives them at the rows' offset.
    std::vector<PeriodRow> rows;
    // The row of the date before the first, whose end a clock-time chart
    // may show at the top of the first column; unset for the plain walk.
    PeriodRow before;
    // Each row as its clock shows it, one per row: at a fixed offset the
    // row's own values.
    std::vector<ClockRow> clock_rows;
};

// The run of `params` in the named zone `zone` (nullptr: the fixed offset
// params.time_zone, which may reach +14 hours), its rows composed `for`
// their view. A fixed offset within the observer's bounds is the plain
// walk (walk_period; offset_days for a calendar); above +12 it is asked a
// day earlier at the offset less 24 hours, a whole number of days away,
// so that its rows are those dates' rows unchanged (offset_days). With a
// named zone params.time_zone is set to its standard offset at the
// period's first instant and the observer asked on Universal Time's days,
// so that every instant is the --zone 0 table's. No rows when the
// period's start is not a valid date.
TableRun table_run(RunParameters params, const ZoneClock* zone, RowsFor rows_for, astro& observer);

// Whether the clock of `run` is a named zone.
bool has_named_clock(const TableRun& run);

// Whether daylight saving is in force at some instant of the period of
// `run`'s rows; false for a fixed offset.
bool period_saves_daylight(const TableRun& run);

// The instant, Unix seconds, of the value `value` (>= 0) of the row of
// `date` (by night counted from noon) at `row_offset_seconds`, in whole
// seconds as the table rounds it.
std::int64_t row_value_instant(const OleDate& date, bool by_night, std::int32_t row_offset_seconds, double value);

// The standard offset, seconds, of `clock` at the start of the period of
// `params` (its first date's clock midnight).
std::int32_t period_standard_offset(const RunParameters& params, const ZoneClock& clock);

// A clock time at the rows' offset `row_offset_seconds` as `clock` shows
// the same instant, with the offset in force then.
struct ZonedTime {
    ClockTime time;
    std::int32_t utc_offset_seconds;
};
ZonedTime zone_clock_time(const ClockTime& at_row_offset, std::int32_t row_offset_seconds, const ZoneClock& clock);

}  // namespace velnor
