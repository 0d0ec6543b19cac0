#include "tables/almanac_run.h"

#include <optional>

#include "tables/output_file.h"
#include "tables/period_dates.h"
#include "tables/plain_output.h"
#include "tables/table_text.h"

namespace {

constexpr double kCivilTwilight = -6.0;
constexpr double kNauticalTwilight = -12.0;
constexpr double kAstronomicalTwilight = -18.0;
constexpr double kHalfDay = 0.5;        // the night's shift and the Moon's upper bound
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

}  // namespace

const char* run_message(RunOutcome outcome)
{
    switch (outcome) {
    case RunOutcome::done:
        return "Done";
    case RunOutcome::open_failed:
        return "Couldn't open outfile";
    case RunOutcome::write_failed:
        return "File write error";
    }
    return "";
}

DayEvents ask_date(astro& observer, const OleDate& date)
{
    DayEvents e{};
    observer.set_date(date);
    observer.moon_rise_set(e.moonrise, e.moonset);
    observer.sun_rise_set(e.sunrise, e.sunset);
    // twilight answers the evening crossing first.
    observer.twilight(kCivilTwilight, e.civil_dusk, e.civil_dawn);
    observer.twilight(kNauticalTwilight, e.nautical_dusk, e.nautical_dawn);
    observer.twilight(kAstronomicalTwilight, e.astronomical_dusk, e.astronomical_dawn);
    return e;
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

RunResult write_almanac(const RunParameters& params, int fd, astro& observer,
                        const std::function<void()>& refresh_controls)
{
    // An invalid start date gives no dates, so no row.
    const std::vector<OleDate> dates = period_dates(params);

    // The site is always within the observer's bounds when it comes from
    // the window or the tool, so the result is not looked at.
    observer.set_location(params.latitude, params.longitude, params.time_zone);

    try {
        TextWriter out(fd);
        out.write(kTitleLine);
        out.write(site_line(params.latitude, params.longitude, params.time_zone));
        out.write(kTwilightParagraph);
        if (refresh_controls) {
            // The heading lines reach the file before the window refreshes.
            out.flush();
            refresh_controls();
        }
        if (params.by_night) {
            out.write(kNightParagraph);
            out.write(kNightHeadingLine);
        } else {
            out.write(kDayHeadingLine);
        }
        // By night each inner date of the period is both the morning of one
        // night and the evening of the next. The observer's answers are a
        // pure function of the site, fixed for the whole run, and the date;
        // and the next night's date is made by the very same add_days(1.0)
        // on the very same value as this night's morning date. So the
        // morning's answers are kept and serve as the next evening's,
        // bit for bit what asking again would give, at half the work.
        std::optional<DayEvents> carried;
        std::string row;
        for (const OleDate& current : dates) {
            const DayEvents today = carried ? *carried : ask_date(observer, current);
            DayEvents values = today;
            if (params.by_night) {
                OleDate next = current;
                next.add_days(kStepDays);
                carried = ask_date(observer, next);
                values = night_events(today, *carried);
            }
            row.clear();
            append_row(row, current, params.by_night, values);
            out.write(row);
        }
        out.flush();
    } catch (const std::system_error& error) {
        return {RunOutcome::write_failed, error.code()};
    }
    return {};
}

RunResult run_almanac_file(const RunParameters& params, const std::string& path, astro& observer,
                           const std::function<void()>& refresh_controls)
{
    return write_whole_file(path, [&](int fd) { return write_almanac(params, fd, observer, refresh_controls); });
}

RunOutcome run_almanac(const RunParameters& params, const std::string& path, astro& observer,
                       const std::function<void()>& refresh_controls)
{
    return run_almanac_file(params, path, observer, refresh_controls).outcome;
}
