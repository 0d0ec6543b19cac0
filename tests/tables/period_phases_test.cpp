// The principal phases of a period in local clock time.

#include "tables/period_phases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ephemeris.h"
#include "tests/support/civil.h"

namespace velnor {

namespace {

// PyEphem 4.1.4's next_new_moon, next_first_quarter_moon, next_full_moon
// and next_last_quarter_moon through 2027, UT to the second.
struct Reference {
    unsigned month, day, hour, minute, second;
    PrincipalPhase phase;
};
constexpr PrincipalPhase kNew = PrincipalPhase::new_moon;
constexpr PrincipalPhase kFirst = PrincipalPhase::first_quarter;
constexpr PrincipalPhase kFull = PrincipalPhase::full_moon;
constexpr PrincipalPhase kLast = PrincipalPhase::last_quarter;
const Reference kPyEphem2027[] = {
    {1, 7, 20, 24, 19, kNew},   {1, 15, 20, 34, 28, kFirst}, {1, 22, 12, 17, 18, kFull},  {1, 29, 10, 55, 24, kLast},
    {2, 6, 15, 56, 3, kNew},    {2, 14, 7, 58, 25, kFirst},  {2, 20, 23, 23, 34, kFull},  {2, 28, 5, 16, 25, kLast},
    {3, 8, 9, 29, 24, kNew},    {3, 15, 16, 25, 7, kFirst},  {3, 22, 10, 43, 43, kFull},  {3, 30, 0, 53, 51, kLast},
    {4, 6, 23, 51, 5, kNew},    {4, 13, 22, 56, 33, kFirst}, {4, 20, 22, 27, 5, kFull},   {4, 28, 20, 17, 46, kLast},
    {5, 6, 10, 58, 33, kNew},   {5, 13, 4, 43, 48, kFirst},  {5, 20, 10, 58, 56, kFull},  {5, 28, 13, 57, 50, kLast},
    {6, 4, 19, 40, 15, kNew},   {6, 11, 10, 56, 2, kFirst},  {6, 19, 0, 44, 15, kFull},   {6, 27, 4, 54, 16, kLast},
    {7, 4, 3, 1, 59, kNew},     {7, 10, 18, 38, 56, kFirst}, {7, 18, 15, 44, 49, kFull},  {7, 26, 16, 54, 49, kLast},
    {8, 2, 10, 5, 8, kNew},     {8, 9, 4, 54, 5, kFirst},    {8, 17, 7, 28, 36, kFull},   {8, 25, 2, 27, 16, kLast},
    {8, 31, 17, 41, 6, kNew},   {9, 7, 18, 31, 13, kFirst},  {9, 15, 23, 3, 26, kFull},   {9, 23, 10, 20, 22, kLast},
    {9, 30, 2, 36, 0, kNew},    {10, 7, 11, 47, 18, kFirst}, {10, 15, 13, 46, 56, kFull}, {10, 22, 17, 29, 4, kLast},
    {10, 29, 13, 36, 29, kNew}, {11, 6, 7, 59, 56, kFirst},  {11, 14, 3, 25, 51, kFull},  {11, 21, 0, 48, 7, kLast},
    {11, 28, 3, 24, 21, kNew},  {12, 6, 5, 22, 4, kFirst},   {12, 13, 16, 8, 42, kFull},  {12, 20, 9, 10, 50, kLast},
    {12, 27, 20, 12, 14, kNew},
};
// The largest difference measured against PyEphem over 2027 is 301 s, over
// five years 441 s (docs/accuracy.md); a printed phase is to be read as
// good to a few minutes.
constexpr std::int64_t kToleranceSeconds = 400;
constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t local_seconds(const ClockTime& time)
{
    // OLE day 0 is 1899-12-30.
    const std::int64_t day =
        static_cast<std::int64_t>(std::llround(time.date.value)) + civil::days_from_civil(1899, 12, 30);
    return day * kSecondsPerDay + time.second_of_day;
}

std::vector<PeriodRow> walked(const RunParameters& p)
{
    astro observer;
    return walk_period(p, observer);
}

}  // namespace

// The year's phases at Tucson (zone -7) and at Tromsø (zone +1), by day
// and by night, all within the measured tolerance of PyEphem's.
TEST(PeriodPhases, AreThoseOf2027WithinTheMeasuredToleranceOfPyEphem)
{
    const RunParameters cases[] = {
        {32.22, 110.97, -7, 2027, 1, true, false},
        {32.22, 110.97, -7, 2027, 1, true, true},
        {69.65, -18.96, 1, 2027, 1, true, false},
    };
    for (const RunParameters& p : cases) {
        SCOPED_TRACE(std::to_string(p.time_zone) + (p.by_night ? " night" : " day"));
        const std::vector<PeriodPhase> phases = period_phases(compact_ephemeris(), walked(p));
        ASSERT_EQ(phases.size(), std::size(kPyEphem2027));
        const auto zone_seconds = static_cast<std::int64_t>(p.time_zone * 3600);
        for (std::size_t i = 0; i < phases.size(); ++i) {
            const Reference& ref = kPyEphem2027[i];
            SCOPED_TRACE(std::to_string(ref.month) + "/" + std::to_string(ref.day));
            EXPECT_EQ(phases[i].phase, ref.phase);
            const std::int64_t ut = civil::days_from_civil(2027, ref.month, ref.day) * kSecondsPerDay +
                                    ref.hour * 3600 + ref.minute * 60 + ref.second;
            EXPECT_NEAR(static_cast<double>(local_seconds(phases[i].local)), static_cast<double>(ut + zone_seconds),
                        kToleranceSeconds);
        }
    }
}

// The months of a year list the year's phases, none lost at a month's
// first midnight and none listed twice at its last.
TEST(PeriodPhases, MonthsTogetherListTheYear)
{
    const RunParameters year{38.34416, 122.70638, -8, 2001, 1, true, false};
    const std::vector<PeriodPhase> whole = period_phases(compact_ephemeris(), walked(year));
    std::vector<PeriodPhase> months;
    for (int month = 1; month <= 12; ++month) {
        RunParameters p = year;
        p.whole_year = false;
        p.month = month;
        const std::vector<PeriodPhase> listed = period_phases(compact_ephemeris(), walked(p));
        for (const PeriodPhase& phase : listed) {
            EXPECT_EQ(phase.local.date.get_month(), month);
        }
        months.insert(months.end(), listed.begin(), listed.end());
    }
    ASSERT_EQ(months.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(months[i].phase, whole[i].phase);
        EXPECT_NEAR(months[i].mjd, whole[i].mjd, 1.0 / kSecondsPerDay);
        EXPECT_EQ(months[i].local.date.value, whole[i].local.date.value);
    }
    EXPECT_TRUE(period_phases(compact_ephemeris(), {}).empty());
}

// January 2849 at zone +10: PyEphem 4.1.4's phases, UT to the second. The
// series read on UT put the first quarter 54 minutes late (12:11:59 on the
// clock); read on Terrestrial Time every phase of 2501-3000 is within 35
// minutes of PyEphem's (docs/accuracy.md).
TEST(PeriodPhases, OfADistantYearAreWithinThatEraToleranceOfPyEphem)
{
    constexpr double kDistantToleranceSeconds = 35 * 60;
    const Reference january_2849[] = {
        {1, 7, 8, 47, 54, kLast},
        {1, 15, 14, 16, 43, kNew},
        {1, 23, 1, 17, 58, kFirst},
        {1, 29, 18, 20, 59, kFull},
    };
    const RunParameters p{-33.86, -151.21, 10, 2849, 1, false, false};
    const std::vector<PeriodPhase> phases = period_phases(compact_ephemeris(), walked(p));
    ASSERT_EQ(phases.size(), std::size(january_2849));
    const auto zone_seconds = static_cast<std::int64_t>(p.time_zone * 3600);
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const Reference& ref = january_2849[i];
        SCOPED_TRACE(std::string(principal_phase_name(ref.phase)));
        EXPECT_EQ(phases[i].phase, ref.phase);
        const std::int64_t ut = civil::days_from_civil(2849, ref.month, ref.day) * kSecondsPerDay + ref.hour * 3600 +
                                ref.minute * 60 + ref.second;
        EXPECT_NEAR(static_cast<double>(local_seconds(phases[i].local)), static_cast<double>(ut + zone_seconds),
                    kDistantToleranceSeconds);
    }
}

}  // namespace velnor
