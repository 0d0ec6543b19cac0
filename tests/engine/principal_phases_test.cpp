#include "engine/principal_phases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/astro.h"
#include "engine/ecliptic_longitude.h"
#include "engine/ephemeris.h"
#include "ephemeris/precise_ephemeris.h"

namespace velnor {

namespace {

constexpr double kMinutesPerDay = 1440;

// Each ephemeris and how near it comes. The series place the Moon to a
// few arcminutes and the Moon gains on the Sun about half an arcminute a
// minute, so a phase may be off by up to about eight minutes; the precise
// one is within seconds. The published times are rounded to the minute.
struct Case {
    const char* name;
    const Ephemeris& ephemeris;
    double tolerance_minutes;
};
const Case kCases[] = {{"compact", compact_ephemeris(), 10}, {"precise", precise_ephemeris(), 1}};

struct Published {
    int month, day, hour, minute;
};

double mjd_ut(int year, const Published& p)
{
    return astro::modified_julian_date(p.day, p.month, year, p.hour + p.minute / 60.0);
}

std::string describe(int year, const Published& p)
{
    return std::to_string(year) + "-" + std::to_string(p.month) + "-" + std::to_string(p.day) + " " +
           std::to_string(p.hour) + ":" + std::to_string(p.minute) + " UT";
}

std::vector<double> instants_of(const std::vector<PhaseInstant>& phases, PrincipalPhase kind)
{
    std::vector<double> out;
    for (const PhaseInstant& p : phases) {
        if (p.phase == kind) {
            out.push_back(p.mjd);
        }
    }
    return out;
}

// U.S. Naval Observatory, Astronomical Applications Department, "Phases of
// the Moon" for 2024, UT to the minute.
const std::vector<Published> kNewMoons2024 = {
    {1, 11, 11, 57}, {2, 9, 22, 59}, {3, 10, 9, 0},   {4, 8, 18, 21},  {5, 8, 3, 22},  {6, 6, 12, 38},   {7, 5, 22, 57},
    {8, 4, 11, 13},  {9, 3, 1, 55},  {10, 2, 18, 49}, {11, 1, 12, 47}, {12, 1, 6, 21}, {12, 30, 22, 27},
};
const std::vector<Published> kFullMoons2024 = {
    {1, 25, 17, 54}, {2, 24, 12, 30}, {3, 25, 7, 0},  {4, 23, 23, 49},  {5, 23, 13, 53},  {6, 22, 1, 8},
    {7, 21, 10, 17}, {8, 19, 18, 26}, {9, 18, 2, 34}, {10, 17, 11, 26}, {11, 15, 21, 28}, {12, 15, 9, 2},
};

}  // namespace

TEST(PrincipalPhases, FindsThePublishedNewAndFullMoonsOf2024)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<PhaseInstant> phases = principal_phases(
            c.ephemeris, astro::modified_julian_date(1, 1, 2024, 0), astro::modified_julian_date(1, 1, 2025, 0));
        struct Kind {
            PrincipalPhase phase;
            const std::vector<Published>* published;
        };
        for (const Kind kind :
             {Kind{PrincipalPhase::new_moon, &kNewMoons2024}, Kind{PrincipalPhase::full_moon, &kFullMoons2024}}) {
            SCOPED_TRACE(std::string(principal_phase_name(kind.phase)));
            const std::vector<double> found = instants_of(phases, kind.phase);
            ASSERT_EQ(found.size(), kind.published->size());
            for (std::size_t i = 0; i < found.size(); ++i) {
                const Published& p = (*kind.published)[i];
                EXPECT_NEAR(found[i] * kMinutesPerDay, mjd_ut(2024, p) * kMinutesPerDay, c.tolerance_minutes)
                    << describe(2024, p);
            }
        }
    }
}

// The year's phases take turns: new, first quarter, full, last quarter.
TEST(PrincipalPhases, ComeInTurnAQuarterOfAMonthApart)
{
    constexpr double kMinGapDays = 5.5;
    constexpr double kMaxGapDays = 8.5;
    const std::vector<PhaseInstant> phases = principal_phases(
        compact_ephemeris(), astro::modified_julian_date(1, 1, 2027, 0), astro::modified_julian_date(1, 1, 2028, 0));
    ASSERT_GE(phases.size(), 49u);
    for (std::size_t i = 1; i < phases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int>(phases[i].phase), (static_cast<int>(phases[i - 1].phase) + 1) % 4);
        EXPECT_GT(phases[i].mjd - phases[i - 1].mjd, kMinGapDays);
        EXPECT_LT(phases[i].mjd - phases[i - 1].mjd, kMaxGapDays);
    }
}

// Meeus, Astronomical Algorithms (2nd ed.), example 49.a: new Moon on
// 1977 February 18 at 3h37m42s TD, that is 3h36m54s UT (TD - UT was 48 s).
TEST(PrincipalPhases, FindsTheNewMoonOfTheWorkedExample)
{
    const double published = astro::modified_julian_date(18, 2, 1977, 3 + 36 / 60.0 + 54 / 3600.0);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<PhaseInstant> phases = principal_phases(c.ephemeris, published - 3, published + 3);
        ASSERT_EQ(phases.size(), 1u);
        EXPECT_EQ(phases[0].phase, PrincipalPhase::new_moon);
        EXPECT_NEAR(phases[0].mjd * kMinutesPerDay, published * kMinutesPerDay, c.tolerance_minutes);
    }
}

// A span holds its beginning and not its end: a month's list and the next
// month's never share a phase nor lose one.
TEST(PrincipalPhases, SpanHoldsItsBeginningButNotItsEnd)
{
    const double full = astro::modified_julian_date(25, 1, 2024, 17 + 54 / 60.0);
    const std::vector<PhaseInstant> around = principal_phases(compact_ephemeris(), full - 1, full + 1);
    ASSERT_EQ(around.size(), 1u);
    const double exact = around[0].mjd;

    const std::vector<PhaseInstant> from_it = principal_phases(compact_ephemeris(), exact, exact + 1);
    ASSERT_EQ(from_it.size(), 1u);
    EXPECT_EQ(from_it[0].phase, PrincipalPhase::full_moon);
    EXPECT_NEAR(from_it[0].mjd, exact, 1.0 / 86400);

    // Half a second either side: closer than the search looks beyond a span.
    EXPECT_TRUE(principal_phases(compact_ephemeris(), exact - 1, exact - 0.5 / 86400).empty());
    EXPECT_TRUE(principal_phases(compact_ephemeris(), exact + 0.5 / 86400, exact + 1).empty());
}

TEST(PrincipalPhases, EmptyOrReversedSpanHoldsNothing)
{
    const double full = astro::modified_julian_date(25, 1, 2024, 17 + 54 / 60.0);
    EXPECT_TRUE(principal_phases(compact_ephemeris(), full, full).empty());
    EXPECT_TRUE(principal_phases(compact_ephemeris(), full + 1, full - 1).empty());
}

// Solved to better than a second: the Moon is still short of the phase's
// angle a second before the answer and past it a second after.
TEST(PrincipalPhases, SolvesEachInstantToASecond)
{
    constexpr double kSecond = 1.0 / 86400;
    const std::vector<PhaseInstant> phases = principal_phases(
        compact_ephemeris(), astro::modified_julian_date(1, 1, 2027, 0), astro::modified_julian_date(1, 4, 2027, 0));
    ASSERT_FALSE(phases.empty());
    for (const PhaseInstant& p : phases) {
        SCOPED_TRACE(p.mjd);
        const double target = 90.0 * static_cast<int>(p.phase);
        const auto past_target = [&](double mjd) {
            return std::remainder(moon_sun_longitude_difference_deg(compact_ephemeris(), mjd) - target, 360.0);
        };
        EXPECT_LT(past_target(p.mjd - kSecond), 0.0);
        EXPECT_GT(past_target(p.mjd + kSecond), 0.0);
    }
}

namespace {

struct DistantPhase {
    int year, month, day, hour, minute, second;  // UT
    PrincipalPhase phase;
    double tolerance_minutes;
};

// Measured against PyEphem per era (docs/accuracy.md): every phase within
// 10 minutes in 1900-2100, 15 in 1500-1899 and 2101-2500, 35 in the
// centuries beyond (31 at worst), where the series' own terms drift most.
constexpr double kModernMinutes = 10;
constexpr double kNearMinutes = 15;
constexpr double kDistantMinutes = 35;

// PyEphem 4.1.4 (next_new_moon and its kin, from 1 March of each year),
// UT; dates before 1582 in the Julian calendar, as both sides count them.
const std::vector<DistantPhase> kPyEphemPhases = {
    {1000, 3, 8, 21, 47, 4, PrincipalPhase::new_moon, kDistantMinutes},
    {1000, 3, 15, 19, 29, 51, PrincipalPhase::first_quarter, kDistantMinutes},
    {1000, 3, 22, 20, 47, 33, PrincipalPhase::full_moon, kDistantMinutes},
    {1250, 3, 26, 15, 18, 46, PrincipalPhase::last_quarter, kDistantMinutes},
    {1700, 3, 20, 16, 46, 54, PrincipalPhase::new_moon, kNearMinutes},
    {1700, 3, 28, 0, 42, 44, PrincipalPhase::first_quarter, kNearMinutes},
    {2024, 3, 17, 4, 10, 41, PrincipalPhase::first_quarter, kModernMinutes},
    {2300, 3, 22, 3, 44, 5, PrincipalPhase::new_moon, kNearMinutes},
    {2300, 3, 14, 17, 1, 53, PrincipalPhase::last_quarter, kNearMinutes},
    // The first quarter of January 2849 once came 54 minutes late.
    {2849, 1, 23, 1, 17, 58, PrincipalPhase::first_quarter, kDistantMinutes},
    {2849, 3, 22, 17, 20, 21, PrincipalPhase::first_quarter, kDistantMinutes},
    {2849, 3, 29, 21, 6, 4, PrincipalPhase::full_moon, kDistantMinutes},
    {3000, 3, 5, 17, 0, 23, PrincipalPhase::first_quarter, kDistantMinutes},
    {3000, 3, 28, 0, 36, 31, PrincipalPhase::new_moon, kDistantMinutes},
};

}  // namespace

// Far from 2000 the Moon's place along its orbit runs on Terrestrial Time,
// an hour ahead of UT by 2849: read on UT, the phases came late.
TEST(PrincipalPhases, MatchPyEphemAcrossTheCenturies)
{
    for (const DistantPhase& p : kPyEphemPhases) {
        const double reference =
            astro::modified_julian_date(p.day, p.month, p.year, p.hour + p.minute / 60.0 + p.second / 3600.0);
        SCOPED_TRACE(describe(p.year, {p.month, p.day, p.hour, p.minute}) + " " +
                     std::string(principal_phase_name(p.phase)));
        // Phases of a kind are 29.5 days apart: three days either side hold one.
        const std::vector<double> instants =
            instants_of(principal_phases(compact_ephemeris(), reference - 3, reference + 3), p.phase);
        ASSERT_EQ(instants.size(), 1u);
        EXPECT_NEAR(instants[0] * kMinutesPerDay, reference * kMinutesPerDay, p.tolerance_minutes);
    }
}

}  // namespace velnor
