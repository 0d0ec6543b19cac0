#include "engine/moon_age.h"

#include <gtest/gtest.h>

#include "engine/astro.h"
#include "engine/ephemeris.h"

namespace velnor {

namespace {

double mjd_ut(int year, int month, int day, int hour, int minute)
{
    return astro::modified_julian_date(day, month, year, hour + minute / 60.0);
}

// The new Moon itself is found to within ten minutes (principal_phases);
// the instants below stay further than that from one, where the age
// starts again from 0.
constexpr double kAgeToleranceDays = 10.0 / 1440;

}  // namespace

// Ages counted by hand from the U.S. Naval Observatory's new Moons of 2024
// (January 11 11:57 UT, June 6 12:38 UT) and checked against PyEphem 4.1.4
// (the instant less previous_new_moon), which agrees to the minute.
TEST(MoonAge, CountsDaysFromThePublishedNewMoon)
{
    struct Case {
        const char* when;
        double mjd;
        double age_days;
    };
    const Case cases[] = {
        {"half an hour after", mjd_ut(2024, 1, 11, 12, 27), 30 / 1440.0},
        {"9 days after", mjd_ut(2024, 1, 20, 11, 57), 9},
        {"half an hour before the next", mjd_ut(2024, 2, 9, 22, 29), 29 + (11 * 60 + 2 - 30) / 1440.0},
        {"24.5 days after", mjd_ut(2024, 7, 1, 0, 38), 24.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const double age = moon_age_days(compact_ephemeris(), c.mjd);
        EXPECT_GE(age, 0);
        EXPECT_NEAR(age, c.age_days, kAgeToleranceDays);
    }
}

}  // namespace velnor
