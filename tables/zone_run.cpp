#include "tables/zone_run.h"

#include <cmath>

#include "tables/clock_text.h"
#include "tables/zone_clock.h"
#include "tables/offset_days.h"
#include "tables/period_dates.h"

namespace {

constexpr double kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kHalfDaySeconds = 43200;
constexpr double kHoursPerDay = 24;
constexpr double kStepDays = 1.0;
constexpr double kUniversalTime = 0;

// The row of `today`'s date, with `tomorrow` (the next date) by night.
PeriodRow period_row(const OffsetDay& today, const OffsetDay& tomorrow, bool by_night)
{
    PeriodRow row{today.date, today.answers, {}, today.answers.events};
    if (by_night) {
        row.tomorrow = tomorrow.answers;
        row.values = night_events(today.answers.events, tomorrow.answers.events);
    }
    return row;
}

}  // namespace

bool needs_zone_run(const RunParameters& params)
{
    return params.time_zone > kObserverMaxZoneHours;
}

std::int32_t row_offset_seconds(const ZoneRun& run)
{
    return static_cast<std::int32_t>(std::llround(run.params.time_zone * kSecondsPerHour));
}

ZoneRun zone_run(RunParameters params, const ZoneClock* clock, astro& observer)
{
    if (clock != nullptr) {
        params.time_zone = clock->standard_offset() / kSecondsPerHour;
    }
    ZoneRun run{params, clock, {}, {}};
    std::vector<OleDate> dates = period_dates(params);
    if (dates.empty()) {
        return run;
    }
    // The date before the first and the one after the last come too.
    OleDate before = dates.front();
    before.add_days(-kStepDays);
    dates.insert(dates.begin(), before);
    OleDate after = dates.back();
    after.add_days(kStepDays);
    dates.push_back(after);
    const double observer_zone = clock != nullptr ? kUniversalTime
                                 : params.time_zone > kObserverMaxZoneHours ? params.time_zone - kHoursPerDay
                                                                            : params.time_zone;
    observer.set_rise_set_altitudes(sun_rise_altitude_deg(params), moon_rise_altitude_deg(params));
    const std::vector<OffsetDay> days =
        offset_days(dates, row_offset_seconds(run), params.latitude, params.longitude, observer_zone, observer);
    run.before = period_row(days[0], days[1], params.by_night);
    run.rows.reserve(days.size() - 2);
    for (std::size_t i = 1; i + 1 < days.size(); ++i) {
        run.rows.push_back(period_row(days[i], days[i + 1], params.by_night));
    }
    return run;
}

std::int64_t row_value_instant(const OleDate& date, bool by_night, std::int32_t row_offset_seconds, double value)
{
    return unix_seconds_of_ole_day(whole_ole_day(date)) - row_offset_seconds + (by_night ? kHalfDaySeconds : 0) +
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
