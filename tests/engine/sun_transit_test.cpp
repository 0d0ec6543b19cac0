#include "engine/sun_transit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/astro.h"
#include "engine/ephemeris.h"

namespace velnor {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;

// The equation of time and the Sun's declination as the NOAA Solar
// Calculator computes them (NOAA Global Monitoring Laboratory, after
// Meeus, Astronomical Algorithms, eq. 28.3 and chapter 25): an independent
// reference for the transit. E in minutes of time, declination in degrees.
struct NoaaSun {
    double equation_of_time_min;
    double declination_deg;
};

NoaaSun noaa_sun(double mjd)
{
    const double T = (mjd - 51544.5) / 36525;
    const double L0 = std::fmod(280.46646 + T * (36000.76983 + T * 0.0003032), 360.0);
    const double M = 357.52911 + T * (35999.05029 - 0.0001537 * T);
    const double e = 0.016708634 - T * (0.000042037 + 0.0000001267 * T);
    const double C = std::sin(M * kRad) * (1.914602 - T * (0.004817 + 0.000014 * T)) +
                     std::sin(2 * M * kRad) * (0.019993 - 0.000101 * T) + std::sin(3 * M * kRad) * 0.000289;
    const double omega = 125.04 - 1934.136 * T;
    const double lambda = L0 + C - 0.00569 - 0.00478 * std::sin(omega * kRad);
    const double eps0 = 23 + (26 + (21.448 - T * (46.815 + T * (0.00059 - T * 0.001813))) / 60) / 60;
    const double eps = eps0 + 0.00256 * std::cos(omega * kRad);
    const double y = std::pow(std::tan(eps * kRad / 2), 2);
    const double E = y * std::sin(2 * L0 * kRad) - 2 * e * std::sin(M * kRad) +
                     4 * e * y * std::sin(M * kRad) * std::cos(2 * L0 * kRad) - 0.5 * y * y * std::sin(4 * L0 * kRad) -
                     1.25 * e * e * std::sin(2 * M * kRad);
    return {4 * E / kRad, std::asin(std::sin(eps * kRad) * std::sin(lambda * kRad)) / kRad};
}

// NOAA's solar noon in minutes of the local date: 720 + 4 * longitude_west
// - E minutes of UT, plus the zone; E is taken at that noon, refined once
// as the calculator does. Of the transits a day apart, the one nearest
// the middle of the local date.
double noaa_noon_minutes(double midnight_mjd, double longitude_west, double zone)
{
    double minutes = 720;
    for (int i = 0; i < 2; ++i) {
        const double E = noaa_sun(midnight_mjd + minutes / 1440).equation_of_time_min;
        minutes = 720 + 4 * longitude_west - E + 60 * zone;
        minutes -= 1440 * std::round((minutes - 720) / 1440);
    }
    return minutes;
}

double midnight_of(int year, int month, int day, double zone)
{
    return astro::modified_julian_date(day, month, year, 0) - zone / 24;
}

}  // namespace

// The reference itself reproduces Meeus' example 28.b: on 1992 October 13
// at 0h TD the equation of time is +13m42.7s.
TEST(NoaaReference, ReproducesThePublishedEquationOfTime)
{
    EXPECT_NEAR(noaa_sun(astro::modified_julian_date(13, 10, 1992, 0)).equation_of_time_min, 13 + 42.7 / 60,
                0.1 / 60 * 3);
}

struct Site {
    const char* name;
    double latitude, longitude_west, zone;
};

// The example site, one far south, and one whose clock runs twelve hours
// from its Sun, so that noon falls near midnight on either side of it.
const Site kSites[] = {
    {"Santa Rosa", 38.34416, 122.70638, -8},
    {"Sydney", -33.86, -151.21, 10},
    {"180 degrees, zone 0", 10, 180, 0},
};

// The series' Sun is good to about 0.01 degree, 2.4 s of right ascension;
// NOAA's equation of time to a few seconds more.
constexpr double kNoonToleranceSeconds = 10;
// Declination 0.01 degree on either side.
constexpr double kAltitudeToleranceDeg = 0.02;

TEST(SolarNoon, AgreesWithNoaaThroughTheYear)
{
    for (const Site& site : kSites) {
        for (int month = 1; month <= 12; ++month) {
            for (const int day : {1, 15}) {
                SCOPED_TRACE(std::string(site.name) + " 2024-" + std::to_string(month) + "-" + std::to_string(day));
                const double midnight = midnight_of(2024, month, day, site.zone);
                const std::optional<SolarNoon> noon =
                    solar_noon(compact_ephemeris(), midnight, site.latitude, site.longitude_west);
                const double want = noaa_noon_minutes(midnight, site.longitude_west, site.zone);
                if (want * 60 < kNoonToleranceSeconds || (1440 - want) * 60 < kNoonToleranceSeconds) {
                    continue;  // within the tolerance of midnight: the two may date it apart
                }
                ASSERT_TRUE(noon.has_value());
                EXPECT_NEAR(noon->day_fraction * 86400, want * 60, kNoonToleranceSeconds);
                const double dec = noaa_sun(midnight + want / 1440).declination_deg;
                EXPECT_NEAR(noon->altitude_deg, 90 - std::fabs(site.latitude - dec), kAltitudeToleranceDeg);
            }
        }
    }
}

// The example site on one date: on 2024-11-03 the equation of time is
// +16m26s, so the Sun crosses the meridian of 122.70638° W at 12:00 +
// 10m49.5s - 16m26s = 11:54:23 PST; its declination is -15.40°, so it
// stands 90 - 38.34 - 15.40 = 36.26° high (NOAA's formulas above; PyEphem
// gives the same to the second and to 0.01°).
TEST(SolarNoon, OfTheExampleSiteOnADate)
{
    const std::optional<SolarNoon> noon =
        solar_noon(compact_ephemeris(), midnight_of(2024, 11, 3, -8), 38.34416, 122.70638);
    ASSERT_TRUE(noon.has_value());
    EXPECT_NEAR(noon->day_fraction * 86400, (11 * 60 + 54) * 60 + 23, kNoonToleranceSeconds);
    EXPECT_NEAR(noon->altitude_deg, 36.26, kAltitudeToleranceDeg);
}

// In the polar night the transit still happens, below the horizon: at
// 78° N on the December solstice the Sun culminates at 90 - 78 - 23.44 =
// -11.4 degrees.
TEST(SolarNoon, HappensBelowTheHorizonInThePolarNight)
{
    const std::optional<SolarNoon> noon = solar_noon(compact_ephemeris(), midnight_of(2024, 12, 21, 1), 78, -15.6);
    ASSERT_TRUE(noon.has_value());
    EXPECT_NEAR(noon->altitude_deg, -11.44, 0.05);
}

// Where noon falls near midnight a date may hold no transit, or two, of
// which it gives the one nearer its middle. Either way the answers of a
// year, as instants, follow each other a solar day apart, or two where a
// date held two; those sit within a minute of a midnight.
TEST(SolarNoon, NearMidnightGivesEachDateOneTransitAtMost)
{
    constexpr double kSolarDayMaxDeviationDays = 40.0 / 86400;
    constexpr double kNearMidnightDays = 60.0 / 86400;
    const Site& site = kSites[2];
    std::vector<double> instants;
    int missing = 0;
    for (int day = 0; day < 366; ++day) {
        const double midnight = midnight_of(2024, 1, 1, site.zone) + day;
        const std::optional<SolarNoon> noon =
            solar_noon(compact_ephemeris(), midnight, site.latitude, site.longitude_west);
        if (!noon) {
            ++missing;
            continue;
        }
        ASSERT_GE(noon->day_fraction, 0.0);
        ASSERT_LT(noon->day_fraction, 1.0);
        instants.push_back(midnight + noon->day_fraction);
    }
    EXPECT_GE(missing, 1);  // the equation of time falls through zero twice a year
    const auto near_midnight = [&](double mjd) {
        const double fraction = mjd + site.zone / 24 - std::floor(mjd + site.zone / 24);
        return std::min(fraction, 1 - fraction) < kNearMidnightDays;
    };
    int doubled = 0;
    for (std::size_t i = 1; i < instants.size(); ++i) {
        SCOPED_TRACE(i);
        const double gap = instants[i] - instants[i - 1];
        if (std::fabs(gap - 2) < kSolarDayMaxDeviationDays) {
            ++doubled;
            EXPECT_TRUE(near_midnight(instants[i - 1]));
            EXPECT_TRUE(near_midnight(instants[i]));
        } else {
            EXPECT_NEAR(gap, 1.0, kSolarDayMaxDeviationDays);
        }
    }
    EXPECT_LE(doubled, 2);
}

}  // namespace velnor
