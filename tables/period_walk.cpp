#include "tables/period_walk.h"

#include <cmath>
#include <limits>
#include <optional>

#include "dates/day_count.h"
#include "dates/time_units.h"
#include "tables/period_dates.h"
#include "dates/zone_clock.h"

namespace velnor {

namespace {

constexpr double kHalfDay = 0.5;  // the night's shift and the Moon's upper bound
constexpr double kMoonLowerBound = 0.0;
constexpr double kNoNightEvent = -1.0;  // a Moon event that is not in the night
constexpr double kStepDays = 1.0;

// A Moon event of the night: today's if it falls at or after noon of D,
// else tomorrow's if it falls before noon of D + 1.
double night_moon_event(double today, double tomorrow)
{
    if (today >= kHalfDay) {
        return today - kHalfDay;
    }
    if (tomorrow >= kMoonLowerBound && tomorrow < kHalfDay) {
        return tomorrow + kHalfDay;
    }
    return kNoNightEvent;
}

double answer_of(const SkyEvent& event)
{
    return event.value_or(astro::kNoEvent);
}

DayEvents events_of(const SkyDate& day)
{
    const RiseSet moon = day.moon();
    const RiseSet sun = day.sun();
    const DawnDusk civil = day.sun_crossings(astro::kCivilTwilightAltitude);
    const DawnDusk nautical = day.sun_crossings(astro::kNauticalTwilightAltitude);
    const DawnDusk astronomical = day.sun_crossings(astro::kAstronomicalTwilightAltitude);
    return {answer_of(moon.rise),        answer_of(moon.set),      answer_of(sun.rise),
            answer_of(sun.set),          answer_of(civil.dawn),    answer_of(civil.dusk),
            answer_of(nautical.dawn),    answer_of(nautical.dusk), answer_of(astronomical.dawn),
            answer_of(astronomical.dusk)};
}

constexpr DayEvents kNoEvents{astro::kNoEvent, astro::kNoEvent, astro::kNoEvent, astro::kNoEvent, astro::kNoEvent,
                              astro::kNoEvent, astro::kNoEvent, astro::kNoEvent, astro::kNoEvent, astro::kNoEvent};

DateAnswers ask_answers(const SkySite& site, const OleDate& date)
{
    const std::optional<SkyDate> day = site.on(date);
    if (!day) {
        return {kNoEvents, std::numeric_limits<double>::quiet_NaN()};
    }
    return {events_of(*day), day->midnight_mjd()};
}

}  // namespace

DayEvents ask_date(const SkySite& site, const OleDate& date)
{
    return ask_answers(site, date).events;
}

DayEvents night_events(const DayEvents& today, const DayEvents& tomorrow)
{
    // The Sun and twilight fields are shifted without a test: a missing
    // event stays negative, an evening event before noon of D turns
    // negative, a morning event after noon of D + 1 reaches 1.0 or more.
    DayEvents night{};
    night.moonrise = night_moon_event(today.moonrise, tomorrow.moonrise);
    night.moonset = night_moon_event(today.moonset, tomorrow.moonset);
    night.sunset = today.sunset - kHalfDay;
    night.civil_dusk = today.civil_dusk - kHalfDay;
    night.nautical_dusk = today.nautical_dusk - kHalfDay;
    night.astronomical_dusk = today.astronomical_dusk - kHalfDay;
    night.astronomical_dawn = tomorrow.astronomical_dawn + kHalfDay;
    night.nautical_dawn = tomorrow.nautical_dawn + kHalfDay;
    night.civil_dawn = tomorrow.civil_dawn + kHalfDay;
    night.sunrise = tomorrow.sunrise + kHalfDay;
    return night;
}

std::vector<PeriodRow> walk_period(const RunParameters& params, astro& observer)
{
    const std::optional<SkySite> site = SkySite::take(observer, params.latitude, params.longitude, params.time_zone);
    if (!site) {
        return {};
    }
    observer.set_rise_set_altitudes(sun_rise_altitude_deg(params), moon_rise_altitude_deg(params));
    const std::vector<OleDate> dates = period_dates(params);
    const auto offset_seconds = std::llround(params.time_zone * kSecondsPerHour);
    std::vector<PeriodRow> rows;
    rows.reserve(dates.size());
    // By night each inner date of the period is both the morning of one
    // night and the evening of the next. The observer's answers are a pure
    // function of the site, fixed for the whole walk, and the date; and the
    // next night's date is made by the very same add_days(1.0) on the very
    // same value as this night's morning date. So the morning's answers are
    // kept and serve as the next evening's, bit for bit what asking again
    // would give, at half the work.
    for (const OleDate& date : dates) {
        PeriodRow row{date, {}, {}, {}};
        row.today = params.by_night && !rows.empty() ? rows.back().tomorrow : ask_answers(*site, date);
        row.today.midnight_unix = unix_seconds_of_ole_day(whole_ole_day(date)) - offset_seconds;
        row.values = row.today.events;
        row.start_unix = row.today.midnight_unix;
        row.start_mjd = row.today.midnight_mjd;
        if (params.by_night) {
            OleDate next = date;
            next.add_days(kStepDays);
            row.tomorrow = ask_answers(*site, next);
            row.tomorrow.midnight_unix = row.today.midnight_unix + kSecondsPerDay;
            row.values = night_events(row.today.events, row.tomorrow.events);
            row.start_unix += kSecondsPerHalfDay;
            row.start_mjd += kHalfDay;
            row.midnight_days = kHalfDay;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace velnor
