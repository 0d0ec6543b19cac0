#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dates/zone_clock.h"
#include "engine/astro.h"
#include "tables/event_records.h"
#include "tables/observer_figures.h"
#include "tables/period_events.h"
#include "tables/period_walk.h"
#include "tables/run_clock.h"
#include "tables/run_parameters.h"

namespace velnor {

// The one model every view of a run reads (the text table, the data
// table, the calendar, the chart, the phases): one pass finds every event
// of the period by its instant (period_events.h), the instants are put
// once onto the clock's rows, and every figure of a row is made from that
// row's own stretch of time and events. The clock is a fixed offset or a
// named zone; a named zone's rows are the dates of its clock, as read off
// a wall calendar: by day a row holds the events whose instant falls in
// its date, by night those from clock noon of its date to clock noon of
// the next (23 or 25 hours across a change-over); each event at its own
// instant, shown in the clock time in force there.

// Hours beyond which the observer cannot be set: a table of a fixed
// offset above it is asked a day earlier at the offset less 24 hours.
inline constexpr double kObserverMaxZoneHours = 12;

// A row as its clock shows it: each event as a day fraction of clock time
// from the row's clock midnight (by night, its clock noon), or
// astro::kNoEvent; and the offset in force at each event.
struct ClockRow {
    DayEvents values;
    std::array<std::int32_t, kEventKinds> utc_offsets;
};

// How a run's rows take their events.
enum class RowEvents {
    // As the per-date search answers each date, and by night as
    // night_events composes two dates: the text table at a fixed offset.
    as_printed,
    // Every event in the row that holds its instant, by night from noon to
    // noon, with the events the per-date search cannot see (two of a kind
    // in one day) found too.
    by_instant,
};

struct TableRun {
    // The site, period and layout; time_zone is the fixed offset, or the
    // named zone's standard offset at the period's first instant (which the
    // text table's site line names).
    RunParameters params;
    RunClock clock;
    // The period's rows, each counted from its own start (PeriodRow).
    std::vector<PeriodRow> rows;
    // The row of the date before the first, whose end a chart may show at
    // the top of its first column.
    PeriodRow before;
    // Each row as its clock shows it, one per row.
    std::vector<ClockRow> clock_rows;
    // Every event of the period and its margins, by instant; empty for the
    // per-date walk of a fixed offset's text table.
    PeriodEvents events;
};

// The run of `params` in the named zone `zone` (nullptr: the fixed offset
// params.time_zone, which may reach +14 hours), its rows taking their
// events as `row_events` says, the Sun's crossings of `sun_altitudes_deg`
// found with the rest. A fixed offset's text table within the observer's
// bounds is the plain walk (walk_period), which leaves `observer` holding
// the site and the last date as the walk does. No rows when the period's
// start is not a valid date or the site is refused.
TableRun table_run(RunParameters params, const ZoneClock* zone, RowEvents row_events, astro& observer,
                   const std::vector<double>& sun_altitudes_deg = {});

// A named zone's rows at its standard offset from the same events, the
// date before the first included, which its chart draws before showing
// them in clock time; empty for a fixed offset.
std::vector<PeriodRow> standard_offset_rows(const TableRun& run);

// The figures of every row of `run` for `request`.
std::vector<ObserverFigures> run_figures(const TableRun& run, const FigureRequest& request);

// Whether the clock of `run` is a named zone.
bool has_named_clock(const TableRun& run);

// Whether daylight saving is in force at some instant of the period of
// `run`'s rows; false for a fixed offset.
bool period_saves_daylight(const TableRun& run);

// The instant, Unix seconds, of the value `value` (>= 0) of the row of
// `date` (by night counted from noon) read at `reading_offset_seconds`
// (row_reading_offset), in whole seconds as the table rounds it.
std::int64_t row_value_instant(const OleDate& date, bool by_night, std::int32_t reading_offset_seconds, double value);

// The offset, seconds, that turns `row`'s clock readings (its date's
// midnight, by night its noon, plus its values) into instants: the
// clock's offset at the row's start, unless a change skipped that reading.
std::int32_t row_reading_offset(const PeriodRow& row, bool by_night);

// The standard offset, seconds, of `clock` at the start of the period of
// `params` (its first date's clock midnight).
std::int32_t period_standard_offset(const RunParameters& params, const ZoneClock& clock);

// A clock time read at the offset `reading_offset_seconds` as `clock`
// shows the same instant, with the offset in force then.
struct ZonedTime {
    ClockTime time;
    std::int32_t utc_offset_seconds;
};
ZonedTime zone_clock_time(const ClockTime& read_at, std::int32_t reading_offset_seconds, const ZoneClock& clock);
// The instant `instant` (Unix seconds) as `clock` shows it.
ZonedTime zoned_time_at(std::int64_t instant, const ZoneClock& clock);

}  // namespace velnor
