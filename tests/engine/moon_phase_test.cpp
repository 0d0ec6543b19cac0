#include "engine/moon_phase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/astro.h"
#include "engine/ephemeris.h"

namespace velnor {

namespace {

double mjd_ut(int year, int month, int day, double hour)
{
    return astro::modified_julian_date(day, month, year, hour);
}

double hour_of(int hour, int minute)
{
    return hour + minute / 60.0;
}

}  // namespace

// Meeus, Astronomical Algorithms (2nd ed.), example 48.a: on 1992 April 12
// at 0h TD the Moon is 0.6786 illuminated (phase angle 69.0756°). The
// series place the Moon to a few arcminutes, the elongation is as good, and
// a degree of phase angle is worth under a percent of illumination here.
TEST(MoonIlluminatedPercent, MatchesThePublishedWorkedExample)
{
    constexpr double kTolerancePercent = 0.3;
    EXPECT_NEAR(moon_illuminated_percent(compact_ephemeris(), mjd_ut(1992, 4, 12, 0)), 67.86, kTolerancePercent);
}

// The U.S. Naval Observatory's "Fraction of the Moon Illuminated" notes
// that, to its two decimals, the fraction is 0.00 at new Moon and 1.00 at
// full Moon. At its published instants of 2024 (see principal_phases_test)
// ours rounds the same way.
TEST(MoonIlluminatedPercent, RoundsToNoneAtNewAndAllAtFullMoon)
{
    constexpr double kHalfOfLastDigitPercent = 0.5;
    struct Case {
        const char* name;
        double mjd;
        double percent;
    };
    const Case cases[] = {
        {"new moon 2024-01-11 11:57", mjd_ut(2024, 1, 11, hour_of(11, 57)), 0},
        {"new moon 2024-06-06 12:38", mjd_ut(2024, 6, 6, hour_of(12, 38)), 0},
        {"new moon 2024-12-30 22:27", mjd_ut(2024, 12, 30, hour_of(22, 27)), 0},
        {"full moon 2024-01-25 17:54", mjd_ut(2024, 1, 25, hour_of(17, 54)), 100},
        {"full moon 2024-06-22 01:08", mjd_ut(2024, 6, 22, hour_of(1, 8)), 100},
        {"full moon 2024-12-15 09:02", mjd_ut(2024, 12, 15, hour_of(9, 2)), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double percent = moon_illuminated_percent(compact_ephemeris(), c.mjd);
        EXPECT_NEAR(percent, c.percent, kHalfOfLastDigitPercent);
        EXPECT_GE(percent, 0.0);
        EXPECT_LE(percent, 100.0);
    }
}

// Names around the published new and full Moons of 2024 (U.S. Naval
// Observatory, UT to the minute): the principal name within half a day of
// the instant, the crescent or gibbous two days either side.
TEST(MoonPhaseName, NamesTheDaysAroundAPrincipalPhase)
{
    struct Case {
        const char* name;
        double mjd;
        MoonPhaseName before, at, after;
    };
    const Case cases[] = {
        {"new moon 2024-03-10 09:00", mjd_ut(2024, 3, 10, hour_of(9, 0)), MoonPhaseName::waning_crescent,
         MoonPhaseName::new_moon, MoonPhaseName::waxing_crescent},
        {"full moon 2024-08-19 18:26", mjd_ut(2024, 8, 19, hour_of(18, 26)), MoonPhaseName::waxing_gibbous,
         MoonPhaseName::full_moon, MoonPhaseName::waning_gibbous},
    };
    constexpr double kInsideDays = 0.4;  // well inside half a day, beyond the series' error
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moon_phase_name(compact_ephemeris(), c.mjd - 2), c.before);
        EXPECT_EQ(moon_phase_name(compact_ephemeris(), c.mjd - kInsideDays), c.at);
        EXPECT_EQ(moon_phase_name(compact_ephemeris(), c.mjd), c.at);
        EXPECT_EQ(moon_phase_name(compact_ephemeris(), c.mjd + kInsideDays), c.at);
        EXPECT_EQ(moon_phase_name(compact_ephemeris(), c.mjd + 2), c.after);
    }
}

// Asked once a day at one clock time, each principal name falls on one
// date per phase: 2024 had 13 new Moons, 12 full Moons and 12 first and 13
// last quarters (U.S. Naval Observatory), and no name is skipped or doubled.
TEST(MoonPhaseName, GivesEachPrincipalNameToOneDatePerPhase)
{
    for (const double hour : {0.0, 8.0, 20.5}) {
        SCOPED_TRACE(hour);
        std::map<MoonPhaseName, int> days;
        MoonPhaseName previous = moon_phase_name(compact_ephemeris(), mjd_ut(2023, 12, 31, hour));
        for (double mjd = mjd_ut(2024, 1, 1, hour); mjd < mjd_ut(2025, 1, 1, hour); mjd += 1) {
            const MoonPhaseName name = moon_phase_name(compact_ephemeris(), mjd);
            ++days[name];
            // The names follow each other in order, the same one repeating
            // only for a crescent or gibbous.
            const int step = (static_cast<int>(name) - static_cast<int>(previous) + 8) % 8;
            EXPECT_TRUE(step == 1 || (step == 0 && static_cast<int>(name) % 2 == 1))
                << mjd << ": " << moon_phase_text(previous) << " then " << moon_phase_text(name);
            previous = name;
        }
        EXPECT_EQ(days[MoonPhaseName::new_moon], 13);
        EXPECT_EQ(days[MoonPhaseName::first_quarter], 12);
        EXPECT_EQ(days[MoonPhaseName::full_moon], 12);
        EXPECT_EQ(days[MoonPhaseName::last_quarter], 13);
    }
}

// The illuminated percentage at 0h UT as PyEphem 4.1.4's geocentric places
// and distances give it (the phase angle from the elongation), far from
// 2000 and near it. The series place the Moon to a few arcminutes, worth
// 0.1 point; measured per era (docs/accuracy.md), every 0h UT of 1000 to
// 3000 is within 0.3. Read on UT instead of Terrestrial Time the Moon lags
// by Delta T, over half a point by 3000.
TEST(MoonIlluminatedPercent, MatchesPyEphemAcrossTheCenturies)
{
    constexpr double kTolerancePercent = 0.3;
    struct Case {
        int year, month, day;
        double percent;
    };
    const Case cases[] = {
        {1000, 9, 25, 33.88}, {1250, 5, 27, 30.97}, {2024, 3, 17, 48.33},
        {2300, 1, 30, 59.23}, {2849, 2, 22, 56.85}, {3000, 4, 5, 61.41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_NEAR(moon_illuminated_percent(compact_ephemeris(), mjd_ut(c.year, c.month, c.day, 0)), c.percent,
                    kTolerancePercent);
    }
}

}  // namespace velnor
