#include "engine/lunar_apsides.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/astro.h"
#include "engine/ephemeris.h"

namespace velnor {

namespace {

constexpr double kMinutesPerDay = 1440;
// Near a turning point the distance changes by under a km in an hour, and
// the series keeps the terms of 0.5 km and more: a term left out shifts
// the turning point by tens of minutes (PyEphem through 2027: 19 at most).
constexpr double kPerigeeToleranceMinutes = 40;
constexpr double kApogeeToleranceMinutes = 40;
constexpr double kDistanceToleranceKm = 40;

struct Published {
    const char* when;
    Apsis apsis;
    double mjd;
    double distance_km;
};

double mjd_ut(int year, int month, int day, int hour, int minute)
{
    return astro::modified_julian_date(day, month, year, hour + minute / 60.0);
}

void expect_apsis(const ApsisInstant& found, const Published& want)
{
    SCOPED_TRACE(want.when);
    EXPECT_EQ(found.apsis, want.apsis);
    const double tolerance = want.apsis == Apsis::perigee ? kPerigeeToleranceMinutes : kApogeeToleranceMinutes;
    EXPECT_NEAR(found.mjd * kMinutesPerDay, want.mjd * kMinutesPerDay, tolerance);
    EXPECT_NEAR(found.distance_km, want.distance_km, kDistanceToleranceKm);
}

}  // namespace

// The closest perigee since 1948, widely published (NASA, "Supermoon",
// November 2016): 2016 November 14 at 11:23 UT, 356,509 km.
TEST(LunarApsides, FindsThePublishedPerigeeOf2016November)
{
    const std::vector<ApsisInstant> found =
        lunar_apsides(compact_ephemeris(), mjd_ut(2016, 11, 10, 0, 0), mjd_ut(2016, 11, 18, 0, 0));
    ASSERT_EQ(found.size(), 1u);
    expect_apsis(found[0], {"2016-11-14 perigee", Apsis::perigee, mjd_ut(2016, 11, 14, 11, 23), 356509});
}

// PyEphem 4.1.4: the least and greatest geocentric distance of ephem.Moon,
// searched to the second, January to March 2027 (UT).
TEST(LunarApsides, AgreeWithPyEphemThroughAQuarter)
{
    const Published want[] = {
        {"2027-01-07 apogee", Apsis::apogee, mjd_ut(2027, 1, 7, 8, 19), 406606.9},
        {"2027-01-21 perigee", Apsis::perigee, mjd_ut(2027, 1, 21, 21, 56), 357283.2},
        {"2027-02-03 apogee", Apsis::apogee, mjd_ut(2027, 2, 3, 13, 43), 406189.4},
        {"2027-02-19 perigee", Apsis::perigee, mjd_ut(2027, 2, 19, 7, 35), 361016.5},
        {"2027-03-03 apogee", Apsis::apogee, mjd_ut(2027, 3, 3, 5, 45), 405216.5},
        {"2027-03-19 perigee", Apsis::perigee, mjd_ut(2027, 3, 19, 4, 39), 366436.0},
        {"2027-03-31 apogee", Apsis::apogee, mjd_ut(2027, 3, 31, 1, 44), 404326.9},
    };
    const std::vector<ApsisInstant> found =
        lunar_apsides(compact_ephemeris(), mjd_ut(2027, 1, 1, 0, 0), mjd_ut(2027, 4, 1, 0, 0));
    ASSERT_EQ(found.size(), std::size(want));
    for (std::size_t i = 0; i < found.size(); ++i) {
        expect_apsis(found[i], want[i]);
    }
}

}  // namespace velnor
