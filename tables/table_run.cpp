#include "tables/table_run.h"

#include <cmath>
#include <limits>

#include "dates/day_count.h"
#include "dates/time_units.h"
#include "dates/zone_clock.h"
#include "tables/clock_text.h"
#include "tables/offset_days.h"
#include "tables/period_dates.h"

namespace velnor {

namespace {

constexpr double kStepDays = 1.0;
constexpr double kUniversalTime = 0;

// The row of `date`, whose answers are `today`, with `tomorrow` (the next
// date's) by night.
PeriodRow period_row(const OleDate& date, const DateAnswers& today, const DateAnswers& tomorrow, bool by_night)
{
    PeriodRow row{date, today, {}, today.events};
    if (by_night) {
        row.tomorrow = tomorrow;
        row.values = night_events(today.events, tomorrow.events);
    }
    return row;
}

// The rows of a named zone's clock for the dates from `first_ole_day`, `count`
// of them, from every event's instant in `ut_days` (Universal Time's days).
std::vector<ClockRow> clock_rows(const std::vector<OffsetDay>& ut_days, std::int64_t first_ole_day, std::size_t count,
                                 bool by_night, const ZoneClock& clock)
{
    std::vector<ClockRow> rows(count);
    // The instant each cell holds; none before 1970 is this far back.
    constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();
    std::vector<std::array<std::int64_t, kEventKinds>> held(count);
    for (std::size_t r = 0; r < count; ++r) {
        held[r].fill(kNone);
        rows[r].utc_offsets.fill(0);
    }
    for (const OffsetDay& day : ut_days) {
        for (std::size_t k = 0; k < kEventKinds; ++k) {
            if (!day.instants[k]) {
                continue;
            }
            const std::int64_t instant = *day.instants[k];
            const std::int32_t offset = clock.offset_at(instant);
            // Clock seconds from the first row's clock midnight (by night, noon).
            const std::int64_t clock_seconds =
                instant + offset - unix_seconds_of_ole_day(first_ole_day) - (by_night ? kSecondsPerHalfDay : 0);
            const std::int64_t row = floor_quotient(clock_seconds, kSecondsPerDay);
            if (row < 0 || row >= static_cast<std::int64_t>(count)) {
                continue;
            }
            const std::int64_t of_row = clock_seconds - row * kSecondsPerDay;
            const auto r = static_cast<std::size_t>(row);
            // Two of a kind on one date (a 25-hour day): the later, as the
            // observer keeps it.
            if (instant > held[r][k]) {
                held[r][k] = instant;
                set_event_value(rows[r].values, static_cast<EventKind>(k),
                                static_cast<double>(of_row) / kSecondsPerDay);
                rows[r].utc_offsets[k] = offset;
            }
        }
    }
    for (std::size_t r = 0; r < count; ++r) {
        for (std::size_t k = 0; k < kEventKinds; ++k) {
            if (held[r][k] == kNone) {
                set_event_value(rows[r].values, static_cast<EventKind>(k), astro::kNoEvent);
            }
        }
    }
    return rows;
}

// The rows of `run` (its params and clock set) from the observer's days at
// another offset, and a named zone's clock rows.
void offset_rows(TableRun& run, astro& observer)
{
    const RunParameters& params = run.params;
    const ZoneClock* clock = run.clock.zone;
    std::vector<OleDate> dates = period_dates(params);
    if (dates.empty()) {
        return;
    }
    // The date before the first and the one after the last come too.
    OleDate before = dates.front();
    before.add_days(-kStepDays);
    dates.insert(dates.begin(), before);
    OleDate after = dates.back();
    after.add_days(kStepDays);
    dates.push_back(after);
    const double observer_zone = clock != nullptr                           ? kUniversalTime
                                 : params.time_zone > kObserverMaxZoneHours ? params.time_zone - kHoursPerDay
                                                                            : params.time_zone;
    observer.set_rise_set_altitudes(sun_rise_altitude_deg(params), moon_rise_altitude_deg(params));
    const std::vector<OffsetDay> days =
        offset_days(dates, run.clock.row_offset_seconds, params.latitude, params.longitude, observer_zone, observer);
    // Each date's answers once: by night a date serves two rows.
    std::vector<DateAnswers> answers;
    answers.reserve(days.size());
    for (const OffsetDay& day : days) {
        answers.push_back(date_answers(day));
    }
    run.before = period_row(days[0].date, answers[0], answers[1], params.by_night);
    run.rows.reserve(days.size() - 2);
    for (std::size_t i = 1; i + 1 < days.size(); ++i) {
        run.rows.push_back(period_row(days[i].date, answers[i], answers[i + 1], params.by_night));
    }
    if (clock != nullptr) {
        // Universal Time's days from two before the first date to two after
        // the last hold every event of the clock's dates and nights.
        const std::int64_t first = whole_ole_day(dates[1]);
        const std::size_t count = dates.size() - 2;
        std::vector<OleDate> ut_dates;
        for (std::int64_t day = first - 2; day <= first + static_cast<std::int64_t>(count) + 2; ++day) {
            ut_dates.push_back(OleDate{static_cast<double>(day), OleDate::Status::valid});
        }
        const std::vector<OffsetDay> ut_days =
            offset_days(ut_dates, 0, params.latitude, params.longitude, kUniversalTime, observer);
        run.clock_rows = clock_rows(ut_days, first, count, params.by_night, *clock);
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

std::int32_t RunClock::offset_at(std::int64_t unix_seconds) const
{
    return zone != nullptr ? zone->offset_at(unix_seconds) : row_offset_seconds;
}

std::string RunClock::name() const
{
    return zone != nullptr ? zone->name : std::string();
}

bool has_named_clock(const TableRun& run)
{
    return run.clock.zone != nullptr;
}

TableRun table_run(RunParameters params, const ZoneClock* zone, RowsFor rows_for, astro& observer)
{
    if (zone != nullptr) {
        params.time_zone = static_cast<double>(period_standard_offset(params, *zone)) / kSecondsPerHour;
    }
    const auto row_offset = static_cast<std::int32_t>(std::llround(params.time_zone * kSecondsPerHour));
    TableRun run{params, {zone, row_offset}, {}, {}, {}};
    if (zone != nullptr || params.time_zone > kObserverMaxZoneHours || rows_for == RowsFor::calendar) {
        offset_rows(run, observer);
    } else {
        run.rows = walk_period(params, observer);
    }
    if (params.by_night && rows_for != RowsFor::text) {
        for (PeriodRow& row : run.rows) {
            row.values = night_events_by_instant(row.today.events, row.tomorrow.events);
        }
    }
    if (zone == nullptr) {
        // A fixed offset shows each row as it is.
        run.clock_rows.reserve(run.rows.size());
        for (const PeriodRow& row : run.rows) {
            ClockRow shown{row.values, {}};
            shown.utc_offsets.fill(row_offset);
            run.clock_rows.push_back(shown);
        }
    }
    return run;
}

bool period_saves_daylight(const TableRun& run)
{
    if (!has_named_clock(run) || run.rows.empty()) {
        return false;
    }
    // From the first row's clock midnight (by night, noon) to the last
    // row's end, reckoned at the offsets either side.
    const auto at = [&](const OleDate& date, std::int64_t days) {
        const std::int64_t clock_start =
            unix_seconds_of_ole_day(whole_ole_day(date) + days) + (run.params.by_night ? kSecondsPerHalfDay : 0);
        return clock_start - run.clock.zone->offset_at(clock_start);
    };
    return run.clock.zone->saves_daylight_between(at(run.rows.front().date, 0), at(run.rows.back().date, 1));
}

std::int64_t row_value_instant(const OleDate& date, bool by_night, std::int32_t row_offset_seconds, double value)
{
    return unix_seconds_of_ole_day(whole_ole_day(date)) - row_offset_seconds + (by_night ? kSecondsPerHalfDay : 0) +
           span_seconds(value);
}

ZonedTime zone_clock_time(const ClockTime& at_row_offset, std::int32_t row_offset_seconds, const ZoneClock& clock)
{
    const std::int64_t instant =
        unix_seconds_of_ole_day(whole_ole_day(at_row_offset.date)) + at_row_offset.second_of_day - row_offset_seconds;
    const std::int32_t offset = clock.offset_at(instant);
    // Seconds of the clock from day 0 of the OLE count.
    const std::int64_t clock_seconds = instant + offset - unix_seconds_of_ole_day(0);
    const std::int64_t day = floor_quotient(clock_seconds, kSecondsPerDay);
    return {{OleDate{static_cast<double>(day), OleDate::Status::valid},
             static_cast<int>(clock_seconds - day * kSecondsPerDay)},
            offset};
}

}  // namespace velnor
