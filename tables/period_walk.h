#pragma once

#include <cstdint>
#include <vector>

#include "dates/ole_date.h"
#include "engine/astro.h"
#include "engine/sky_events.h"
#include "tables/day_events.h"
#include "tables/run_parameters.h"

namespace velnor {

// The one walk over a run's period that the text table, the dated records
// and the chart all read: the observer is asked about each date once.

// The observer's answers for one date and the local midnight they count
// from.
struct DateAnswers {
    DayEvents events;     // day fractions of the date; astro::kNoEvent when none
    double midnight_mjd;  // the date's local midnight, MJD in UT
    // The same midnight, Unix seconds, and the date's length to the next
    // midnight: a day at a fixed offset, 23 or 25 hours across a change of
    // a named zone's clock, none or two across a date-line jump.
    std::int64_t midnight_unix = 0;
    double length_days = 1.0;
};

// One row of a period: a date by day; by night the night that begins on
// the evening of `date`.
struct PeriodRow {
    OleDate date;
    DateAnswers today;     // the answers of `date`
    DateAnswers tomorrow;  // by night the answers of the next date; by day unset
    DayEvents values;      // as the row prints them: today's events by day, night_events by night
    // The row's own stretch of time, which its values count from: its first
    // instant (by day the date's midnight, by night its noon), the same as
    // MJD in UT (the observer's own midnight at a fixed offset, plus half a
    // day by night), its length to the next row's start, and by night where
    // the clock's midnight falls in it.
    std::int64_t start_unix = 0;
    double start_mjd = 0;
    double length_days = 1.0;
    double midnight_days = 0;
};

// The five questions for one date, asked afresh of the observer at `site`:
// the Moon's and the Sun's rise and set, and the Sun's crossings of the
// civil, nautical and astronomical altitudes; astro::kNoEvent for each
// event that does not happen, and for all of them when the observer
// refuses the date.
DayEvents ask_date(const SkySite& site, const OleDate& date);

// The night from the evening of date D to the morning of D + 1, counted
// from noon of D: evening events of `today` (D) less 0.5, morning events of
// `tomorrow` (D + 1) plus 0.5. A Moon event comes from today when at or
// after noon (>= 0.5), else from tomorrow when within [0, 0.5), else -1.
DayEvents night_events(const DayEvents& today, const DayEvents& tomorrow);

// Gives the site of `params` to the observer, then walks the dates of
// period_dates in order, one row each. By night each row also asks the
// next date; that date's answers serve again as the next row's own. Empty
// for an invalid start date and for a site the observer refuses.
std::vector<PeriodRow> walk_period(const RunParameters& params, astro& observer);

}  // namespace velnor
