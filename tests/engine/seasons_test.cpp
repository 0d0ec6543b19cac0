#include "engine/seasons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/astro.h"
#include "engine/ephemeris.h"
#include "ephemeris/precise_ephemeris.h"

namespace velnor {

namespace {

constexpr double kMinutesPerDay = 1440;

// Each ephemeris and how near it comes. The series place the Sun to about
// half an arcminute and leave out nutation (up to 17"), and the Sun moves
// an arcminute in 24 minutes. The precise Sun is within seconds: the
// published minute's rounding, and a Delta T model seconds off today's,
// leave a minute.
struct Case {
    const char* name;
    const Ephemeris& ephemeris;
    double tolerance_minutes;
};
const Case kCases[] = {{"compact", compact_ephemeris(), 20}, {"precise", precise_ephemeris(), 1}};

struct Published {
    Season season;
    int year, month, day, hour, minute;
};

double mjd_of(const Published& p)
{
    return astro::modified_julian_date(p.day, p.month, p.year, p.hour + p.minute / 60.0);
}

void expect_year(int year, const std::vector<Published>& published)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<SeasonInstant> found = seasons(c.ephemeris, astro::modified_julian_date(1, 1, year, 0),
                                                         astro::modified_julian_date(1, 1, year + 1, 0));
        ASSERT_EQ(found.size(), published.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            SCOPED_TRACE(std::string(season_name(published[i].season)) + " " + std::to_string(year));
            EXPECT_EQ(found[i].season, published[i].season);
            EXPECT_NEAR(found[i].mjd * kMinutesPerDay, mjd_of(published[i]) * kMinutesPerDay, c.tolerance_minutes);
        }
    }
}

}  // namespace

// U.S. Naval Observatory, "Earth's Seasons and Apsides" for 2024, UT to
// the minute.
TEST(Seasons, FindThePublishedEquinoxesAndSolsticesOf2024)
{
    expect_year(2024, {
                          {Season::march_equinox, 2024, 3, 20, 3, 6},
                          {Season::june_solstice, 2024, 6, 20, 20, 51},
                          {Season::september_equinox, 2024, 9, 22, 12, 44},
                          {Season::december_solstice, 2024, 12, 21, 9, 21},
                      });
}

// PyEphem 4.1.4, next_equinox and next_solstice from 2027-01-01, UT.
TEST(Seasons, AgreeWithPyEphemIn2027)
{
    expect_year(2027, {
                          {Season::march_equinox, 2027, 3, 20, 20, 25},
                          {Season::june_solstice, 2027, 6, 21, 14, 11},
                          {Season::september_equinox, 2027, 9, 23, 6, 2},
                          {Season::december_solstice, 2027, 12, 22, 2, 42},
                      });
}

}  // namespace velnor
