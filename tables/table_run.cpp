#include "tables/table_run.h"

#include <cmath>
#include <optional>

#include "dates/day_count.h"
#include "dates/time_units.h"
#include "dates/zone_clock.h"
#include "tables/clock_text.h"
#include "tables/period_dates.h"

namespace velnor {

namespace {

// Days of events found beyond the period each side: a night's morning, the
// chart's date before, and spans that reach into the neighbouring days.
constexpr std::int64_t kMarginDays = 2;
constexpr double kHalfDay = 0.5;

constexpr DayEvents kNoEvents{astro::kNoEvent, astro::kNoEvent, astro::kNoEvent, astro::kNoEvent, astro::kNoEvent,
                              astro::kNoEvent, astro::kNoEvent, astro::kNoEvent, astro::kNoEvent, astro::kNoEvent};

double length_days(std::int64_t from_unix, std::int64_t to_unix)
{
    return static_cast<double>(to_unix - from_unix) / kSecondsPerDay;
}

// The events of the stretch [start, end), one of each kind: the answer
// the observer gave for a day beginning at `start` (the per-date search's;
// as printed, even where its rounding puts it on the stretch's end, as
// the text table keeps it), else the latest.
// A second event of a kind in one stretch (a 25-hour day, or a Moon
// that comes back within a day) is written by the formats that list
// events one by one (unshown_events).
DayEvents stretch_events(const PeriodEvents& events, std::int64_t start, std::int64_t end, RowEvents row_events)
{
    DayEvents values = kNoEvents;
    const bool end_included = row_events == RowEvents::as_printed;
    for (std::size_t k = 0; k < kEventKinds; ++k) {
        std::optional<SkyInstant> kept;
        bool kept_own = false;
        for (const SkyInstant& e : events_between(events, k, start, end + 1)) {
            const bool own = e.asked_start_unix == start;
            if ((e.unix_seconds < end || (own && end_included)) && !kept_own) {
                kept = e;
                kept_own = own;
            }
        }
        if (!kept) {
            continue;
        }
        double value = days_from(*kept, start);
        // By instant the value reads as its rounded instant does: an answer
        // a hair before the stretch's start (or its end) that rounds onto
        // it is counted in whole seconds, so that it prints on this row.
        if (!end_included && (value < 0 || span_seconds(value) != kept->unix_seconds - start)) {
            value = static_cast<double>(kept->unix_seconds - start) / kSecondsPerDay;
        }
        set_event_value(values, static_cast<EventKind>(k), value);
    }
    return values;
}

DateAnswers date_answers(const PeriodEvents& events, const RunClock& clock, std::int64_t ole_day,
                         RowEvents row_events)
{
    const std::int64_t start = clock_row_start(clock, ole_day, false);
    const std::int64_t end = clock_row_start(clock, ole_day + 1, false);
    return {stretch_events(events, start, end, row_events), start_mjd_of(events, start), start,
            length_days(start, end)};
}

// The row of the clock's date `ole_day` from the events of the pass.
PeriodRow clock_row(const PeriodEvents& events, const RunClock& clock, std::int64_t ole_day, bool by_night,
                    RowEvents row_events)
{
    const OleDate date{static_cast<double>(ole_day), OleDate::Status::valid};
    PeriodRow row{date, date_answers(events, clock, ole_day, row_events), {}, {}};
    row.tomorrow = date_answers(events, clock, ole_day + 1, row_events);
    row.start_unix = clock_row_start(clock, ole_day, by_night);
    const std::int64_t end = clock_row_start(clock, ole_day + 1, by_night);
    row.start_mjd = start_mjd_of(events, row.start_unix);
    row.length_days = length_days(row.start_unix, end);
    if (!by_night) {
        row.values = row.today.events;
        if (row_events == RowEvents::as_printed) {
            row.tomorrow = {};
        }
        return row;
    }
    row.midnight_days = length_days(row.start_unix, row.tomorrow.midnight_unix);
    row.values = row_events == RowEvents::as_printed ? night_events(row.today.events, row.tomorrow.events)
                                                     : stretch_events(events, row.start_unix, end, row_events);
    return row;
}

// The row as its clock shows it: each value's instant read on the clock,
// counted from the row's clock midnight (by night its noon).
ClockRow shown_row(const PeriodRow& row, bool by_night, const RunClock& clock)
{
    ClockRow shown{row.values, {}};
    const std::int64_t reading_start =
        unix_seconds_of_ole_day(whole_ole_day(row.date)) + (by_night ? kSecondsPerHalfDay : 0);
    for (std::size_t k = 0; k < kEventKinds; ++k) {
        const double value = event_value(row.values, static_cast<EventKind>(k));
        if (value < 0 || clock.zone == nullptr) {
            shown.utc_offsets[k] = clock.row_offset_seconds;
            continue;
        }
        const std::int64_t instant = row.start_unix + span_seconds(value);
        const std::int32_t offset = clock.offset_at(instant);
        shown.utc_offsets[k] = offset;
        set_event_value(shown.values, static_cast<EventKind>(k),
                        static_cast<double>(instant + offset - reading_start) / kSecondsPerDay);
    }
    return shown;
}

// The rows of `run` (its params and clock set) from one pass over the period.
void pass_rows(TableRun& run, RowEvents row_events, const std::vector<double>& sun_altitudes_deg, astro& observer)
{
    const std::vector<OleDate> dates = period_dates(run.params);
    if (dates.empty()) {
        return;
    }
    const std::int64_t first = whole_ole_day(dates.front());
    const std::int64_t last = whole_ole_day(dates.back());
    const bool by_night = run.params.by_night;
    run.events = find_period_events(run.params, run.clock, first - 1, last + 1, kMarginDays, sun_altitudes_deg,
                                    row_events == RowEvents::by_instant, observer);
    if (!run.events.site_taken) {
        return;
    }
    run.before = clock_row(run.events, run.clock, first - 1, by_night, row_events);
    run.rows.reserve(dates.size());
    for (std::int64_t day = first; day <= last; ++day) {
        run.rows.push_back(clock_row(run.events, run.clock, day, by_night, row_events));
    }
}

}  // namespace

std::int32_t period_standard_offset(const RunParameters& params, const ZoneClock& clock)
{
    const std::vector<OleDate> dates = period_dates(params);
    if (dates.empty()) {
        return clock.standard_offset_at(0);
    }
    const std::int64_t midnight = unix_seconds_of_ole_day(whole_ole_day(dates.front()));
    return clock.standard_offset_at(midnight - clock.offset_at(midnight));
}

bool has_named_clock(const TableRun& run)
{
    return run.clock.zone != nullptr;
}

TableRun table_run(RunParameters params, const ZoneClock* zone, RowEvents row_events, astro& observer,
                   const std::vector<double>& sun_altitudes_deg)
{
    if (zone != nullptr) {
        params.time_zone = static_cast<double>(period_standard_offset(params, *zone)) / kSecondsPerHour;
    }
    const auto row_offset = static_cast<std::int32_t>(std::llround(params.time_zone * kSecondsPerHour));
    TableRun run{params, {zone, row_offset, params.time_zone}, {}, {}, {}, {}};
    // A named zone's clock rows always hold their events by instant: its
    // dates last 23 or 25 hours, which no per-date composition fits.
    if (zone != nullptr) {
        row_events = RowEvents::by_instant;
    }
    if (zone == nullptr && params.time_zone <= kObserverMaxZoneHours && row_events == RowEvents::as_printed) {
        run.rows = walk_period(params, observer);
    } else {
        pass_rows(run, row_events, sun_altitudes_deg, observer);
    }
    run.clock_rows.reserve(run.rows.size());
    for (const PeriodRow& row : run.rows) {
        run.clock_rows.push_back(shown_row(row, params.by_night, run.clock));
    }
    return run;
}

std::vector<PeriodRow> standard_offset_rows(const TableRun& run)
{
    std::vector<PeriodRow> rows;
    if (!has_named_clock(run) || run.rows.empty() || !run.events.site_taken) {
        return rows;
    }
    const RunClock standard{nullptr, run.clock.row_offset_seconds, run.clock.zone_hours};
    const std::int64_t first = whole_ole_day(run.rows.front().date);
    const std::int64_t last = whole_ole_day(run.rows.back().date);
    for (std::int64_t day = first - 1; day <= last; ++day) {
        rows.push_back(clock_row(run.events, standard, day, run.params.by_night, RowEvents::by_instant));
    }
    return rows;
}

std::vector<ObserverFigures> run_figures(const TableRun& run, const FigureRequest& request)
{
    if (run.events.site_taken) {
        return observer_figures(run.params, request, run.rows, run.events);
    }
    return observer_figures(run.params, request, run.rows);
}

bool period_saves_daylight(const TableRun& run)
{
    if (!has_named_clock(run) || run.rows.empty()) {
        return false;
    }
    const PeriodRow& last = run.rows.back();
    const std::int64_t end = last.start_unix + std::llround(last.length_days * kSecondsPerDay);
    return run.clock.zone->saves_daylight_between(run.rows.front().start_unix, end);
}

std::int64_t row_value_instant(const OleDate& date, bool by_night, std::int32_t reading_offset_seconds, double value)
{
    return unix_seconds_of_ole_day(whole_ole_day(date)) - reading_offset_seconds + (by_night ? kSecondsPerHalfDay : 0) +
           span_seconds(value);
}

std::int32_t row_reading_offset(const PeriodRow& row, bool by_night)
{
    const std::int64_t reading_start =
        unix_seconds_of_ole_day(whole_ole_day(row.date)) + (by_night ? kSecondsPerHalfDay : 0);
    return static_cast<std::int32_t>(reading_start - row.start_unix);
}

ZonedTime zone_clock_time(const ClockTime& read_at, std::int32_t reading_offset_seconds, const ZoneClock& clock)
{
    return zoned_time_at(
        unix_seconds_of_ole_day(whole_ole_day(read_at.date)) + read_at.second_of_day - reading_offset_seconds, clock);
}

ZonedTime zoned_time_at(std::int64_t instant, const ZoneClock& clock)
{
    const std::int32_t offset = clock.offset_at(instant);
    // Seconds of the clock from day 0 of the OLE count.
    const std::int64_t clock_seconds = instant + offset - unix_seconds_of_ole_day(0);
    const std::int64_t day = floor_quotient(clock_seconds, kSecondsPerDay);
    return {{OleDate{static_cast<double>(day), OleDate::Status::valid},
             static_cast<int>(clock_seconds - day * kSecondsPerDay)},
            offset};
}

}  // namespace velnor
