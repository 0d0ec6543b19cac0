#include "engine/horizon_azimuth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/astro.h"
#include "engine/ephemeris.h"
#include "tests/support/civil.h"

namespace velnor {

namespace {

double degrees_apart(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
}

}  // namespace

// Meeus, Astronomical Algorithms (2nd ed.), example 13.b: Venus seen from
// the U.S. Naval Observatory in Washington (38°55'17" N) at hour angle
// 64.352133° and declination -6°43'11.61" stands at azimuth 68.0337°
// counted from the south, 248.0337° from the north.
TEST(Azimuth, MatchesThePublishedWorkedExample)
{
    const double latitude = 38 + 55 / 60.0 + 17 / 3600.0;
    const double dec = -(6 + 43 / 60.0 + 11.61 / 3600);
    EXPECT_NEAR(azimuth_deg(64.352133, dec, latitude), 248.0337, 0.0001);
}

// The cardinal points, and a result kept in 0..360.
TEST(Azimuth, PointsToTheCardinalDirections)
{
    struct Case {
        const char* name;
        double hour_angle, dec, latitude, azimuth;
    };
    const Case cases[] = {
        {"equator point rising at 40 N", -90, 0, 40, 90},
        {"equator point setting at 40 N", 90, 0, 40, 270},
        {"culmination south of the zenith", 0, 10, 40, 180},
        {"culmination north of the zenith", 0, 30, 10, 0},
        {"below the pole, lower culmination", 180, 60, 40, 0},
        {"southern site, Sun culminating north", 0, 0, -34, 0},
        {"just east of the north meridian", 179.999, 60, 40, 359.999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double azimuth = azimuth_deg(c.hour_angle, c.dec, c.latitude);
        EXPECT_GE(azimuth, 0.0);
        EXPECT_LT(azimuth, 360.0);
        EXPECT_LT(degrees_apart(azimuth, c.azimuth), 0.01);
    }
}

// At a rise or set the closed form of the altitude formula gives the
// azimuth from the declination alone: cos A = (sin dec - sin h sin lat) /
// (cos h cos lat), h the table's threshold altitude. The table's times are
// good to about 20 s for the Sun and 45 s for the Moon, in which a body
// near the horizon moves under 0.15° of azimuth at the example site. On
// the March equinox (2024-03-20, 03:06 UT, U.S. Naval Observatory) the Sun
// rises and sets less than a degree and a half north of east and west
// (the threshold and the morning's and evening's declinations of +0.2°
// and +0.4° put it 0.9° and 1.2° north).
TEST(BodyAzimuth, AgreesWithTheClosedFormAtRiseAndSet)
{
    constexpr double kToleranceDeg = 0.15;
    struct Case {
        const char* name;
        int body;
        unsigned month, day;
    };
    const Case cases[] = {
        {"Sun, equinox", astro::kSun, 3, 20},
        {"Sun, solstice", astro::kSun, 6, 20},
        {"Moon, first quarter", astro::kMoon, 1, 18},
        {"Moon, full", astro::kMoon, 12, 15},
    };
    astro observer;
    ASSERT_EQ(observer.set_location(38.34416, 122.70638, -8), 0);
    const double latitude = observer.get_latitude();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OleDate date;
        date.value = civil::ole_days(2024, c.month, c.day);
        ASSERT_EQ(observer.set_date(date), 0);
        double rise = 0, set = 0;
        const bool moon = c.body == astro::kMoon;
        ASSERT_EQ(moon ? observer.moon_rise_set(rise, set) : observer.sun_rise_set(rise, set), 0);
        ASSERT_NE(rise, astro::kNoEvent);
        ASSERT_NE(set, astro::kNoEvent);
        const auto closed_form = [&](double mjd) {
            double ra = 0, dec = 0;
            const double T = astro::julian_centuries(mjd);
            moon ? astro::moon_position(T, ra, dec) : astro::sun_position(T, ra, dec);
            const double h = moon ? astro::kMoonRiseAltitude : astro::kSunRiseAltitude;
            const double cos_a = (astro::sin_degrees(dec) - astro::sin_degrees(h) * astro::sin_degrees(latitude)) /
                                 (astro::cos_degrees(h) * astro::cos_degrees(latitude));
            return std::acos(cos_a) / astro::kRadiansPerDegree;
        };
        const double rise_mjd = observer.get_midnight_mjd() + rise;
        const double set_mjd = observer.get_midnight_mjd() + set;
        const double at_rise =
            body_azimuth_deg(compact_ephemeris(), c.body, rise_mjd, latitude, observer.get_longitude());
        const double at_set =
            body_azimuth_deg(compact_ephemeris(), c.body, set_mjd, latitude, observer.get_longitude());
        EXPECT_NEAR(at_rise, closed_form(rise_mjd), kToleranceDeg);
        EXPECT_NEAR(at_set, 360 - closed_form(set_mjd), kToleranceDeg);
        if (c.month == 3) {
            EXPECT_NEAR(at_rise, 90, 1.5);
            EXPECT_NEAR(at_set, 270, 1.5);
        }
    }
}

}  // namespace velnor
