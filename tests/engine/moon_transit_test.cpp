#include "engine/moon_transit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/astro.h"
#include "engine/ephemeris.h"
#include "ephemeris/precise_ephemeris.h"

namespace velnor {

namespace {

constexpr double kSecondsPerDay = 86400;
// The series place the Moon to a few arcminutes of right ascension, and
// 4' of right ascension is 16 s of time; the Moon's motion stretches that
// by 4 %. The series also run on UT where PyEphem runs on TT.
constexpr double kTransitToleranceSeconds = 60;
// A few arcminutes of declination, and the spherical Earth's parallax
// (PyEphem's ellipsoid moves the site by up to 21 km: 0.2').
constexpr double kAltitudeToleranceDeg = 0.1;

struct Site {
    const char* name;
    double latitude, longitude_west, zone;
};

struct Expected {
    int year, month, day;                        // the local date
    int ut_month, ut_day, hour, minute, second;  // the transit, UT
    double altitude_deg;
};

double mjd_ut(int year, int month, int day, int hour, int minute, int second)
{
    return astro::modified_julian_date(day, month, year, hour + minute / 60.0 + second / 3600.0);
}

struct Case {
    const char* what;
    Site site;
    Meridian meridian;
    Expected expected;
};

}  // namespace

// PyEphem 4.1.4, Observer with pressure 0 (no refraction) and elevation 0:
// next_transit and next_antitransit of ephem.Moon, and its alt then.
TEST(MoonTransits, AgreeWithPyEphem)
{
    const Site greenwich{"Greenwich", 51.4769, 0.0005, 0};
    const Site sydney{"Sydney", -33.86, -151.21, 10};
    const Site longyearbyen{"Longyearbyen", 78.22, -15.65, 1};
    const Site quito{"Quito", -0.18, 78.47, -5};
    const Case cases[] = {
        {"low Moon", greenwich, Meridian::upper, {2027, 1, 10, 1, 10, 14, 9, 24, 22.732}},
        {"high Moon", greenwich, Meridian::upper, {2027, 1, 15, 1, 15, 17, 41, 30, 51.546}},
        {"south", sydney, Meridian::upper, {2027, 5, 4, 5, 3, 23, 46, 5, 46.951}},
        {"south underfoot", sydney, Meridian::lower, {2027, 5, 4, 5, 4, 12, 9, 12, -67.989}},
        {"polar, below the horizon", longyearbyen, Meridian::upper, {2027, 8, 11, 8, 11, 18, 45, 57, -16.252}},
        {"polar underfoot", longyearbyen, Meridian::lower, {2027, 8, 11, 8, 11, 6, 19, 45, -39.259}},
        {"equator", quito, Meridian::upper, {2027, 2, 1, 2, 1, 13, 29, 47, 62.236}},
        {"equator underfoot", quito, Meridian::lower, {2027, 2, 1, 2, 2, 1, 55, 25, -62.524}},
    };
    for (const Case& c : cases) {
        const Expected& e = c.expected;
        SCOPED_TRACE(std::string(c.site.name) + ", " + c.what);
        const double midnight = astro::modified_julian_date(e.day, e.month, e.year, 0) - c.site.zone / 24;
        const std::vector<MoonTransit> found =
            moon_transits(compact_ephemeris(), c.meridian, midnight, c.site.latitude, c.site.longitude_west);
        ASSERT_EQ(found.size(), 1u);
        const double want = mjd_ut(e.year, e.ut_month, e.ut_day, e.hour, e.minute, e.second) - midnight;
        EXPECT_NEAR(found[0].day_fraction * kSecondsPerDay, want * kSecondsPerDay, kTransitToleranceSeconds);
        EXPECT_NEAR(found[0].altitude_deg, e.altitude_deg, kAltitudeToleranceDeg);
    }
}

// A published meridian passage: the Moon's upper transit over 50° N on
// the Greenwich meridian on 15 October 2024 at 22:25:19 UT (Astron User
// Notes 1.14, section 23.8.2, "Moon example", whose transit times agree
// with the US Naval Observatory's Multiyear Interactive Computer Almanac,
// MICA, to 0.4 s; https://ininet.org/astron-user-notes--14.html?page=12).
// Tolerance: the series' Moon puts its transits within 13 s of PyEphem's
// through 2027 at every latitude (docs/accuracy.md), and the value is
// given to the second: 30 s leaves room for both and still catches an
// error of a tenth of a degree in the Moon's right ascension (24 s).
// The precise Moon puts its transits within a second of PyEphem's: 3 s
// leaves room for the published second's rounding.
TEST(MoonTransits, AgreeWithAPublishedMeridianPassage)
{
    const struct {
        const char* name;
        const Ephemeris& ephemeris;
        double tolerance_seconds;
    } cases[] = {{"compact", compact_ephemeris(), 30}, {"precise", precise_ephemeris(), 3}};
    const double midnight = astro::modified_julian_date(15, 10, 2024, 0);
    const double want = mjd_ut(2024, 10, 15, 22, 25, 19) - midnight;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MoonTransit> found = moon_transits(c.ephemeris, Meridian::upper, midnight, 50.0, 0.0);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NEAR(found[0].day_fraction * kSecondsPerDay, want * kSecondsPerDay, c.tolerance_seconds);
    }
}

// Over a year at Greenwich every upper transit is found once: consecutive
// ones are 24 h 40 min to 25 h 10 min apart (the Moon's 11 to 15 degrees a
// day), some dates hold none, and the hour angle is 0 at each.
TEST(MoonTransits, FollowEachOtherALunarDayApartThroughAYear)
{
    constexpr double kShortestGapDays = (24 * 60 + 40) / 1440.0;
    constexpr double kLongestGapDays = (25 * 60 + 10) / 1440.0;
    constexpr double kTenthOfSecondDeg = 360.0 / kSecondsPerDay * 0.1;
    const double first = astro::modified_julian_date(1, 1, 2027, 0);
    std::vector<double> instants;
    int empty_dates = 0;
    for (int day = 0; day < 365; ++day) {
        const std::vector<MoonTransit> found =
            moon_transits(compact_ephemeris(), Meridian::upper, first + day, 51.4769, 0.0005);
        empty_dates += found.empty() ? 1 : 0;
        for (const MoonTransit& t : found) {
            ASSERT_GE(t.day_fraction, 0.0);
            ASSERT_LT(t.day_fraction, 1.0);
            const double hour_angle = moon_hour_angle_deg(compact_ephemeris(), first + day + t.day_fraction, 0.0005);
            EXPECT_LT(std::min(hour_angle, 360 - hour_angle), kTenthOfSecondDeg);
            instants.push_back(first + day + t.day_fraction);
        }
    }
    for (std::size_t i = 1; i < instants.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(instants[i] - instants[i - 1], kShortestGapDays);
        EXPECT_LT(instants[i] - instants[i - 1], kLongestGapDays);
    }
    // 365 days hold 353 lunar days of 24 h 50 min on average: 12 or so dates without one.
    EXPECT_GE(empty_dates, 11);
    EXPECT_LE(empty_dates, 13);
}

}  // namespace velnor
