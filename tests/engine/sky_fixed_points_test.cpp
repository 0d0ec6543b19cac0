#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/astro.h"
#include "engine/galactic_core.h"
#include "engine/meteor_showers.h"
#include "engine/star_place.h"
#include "ephemeris/precise_ephemeris.h"

namespace velnor {

namespace {

constexpr double kArcsecDeg = 1.0 / 3600;

double mjd_of(int year, int month, int day)
{
    return astro::modified_julian_date(day, month, year, 0);
}

// Meeus, Astronomical Algorithms (2nd ed.), example 21.b: theta Persei,
// its J2000 place with the proper motion to the date applied, precessed to
// 2028 November 13.19 TD; the result to the published 0.001s and 0.01".
TEST(StarPlace, PrecessedAsMeeusWorksIt)
{
    const J2000Direction at_j2000{41.054063 / 15, 49.227750};
    const J2000Direction now = precessed(at_j2000, 2462088.69 - 2400000.5);
    EXPECT_NEAR(now.ra_hours * 15, 41.547214, 0.1 * kArcsecDeg);
    EXPECT_NEAR(now.dec_deg, 49.348483, 0.1 * kArcsecDeg);
    const J2000Direction same = precessed(at_j2000, 51544.5);
    EXPECT_NEAR(same.ra_hours, at_j2000.ra_hours, 1e-6);
}

// At 40 N the core culminates due south at 90 - 40 - 29.0 = 21.0 degrees
// (its declination of date a hundredth of a degree south of J2000's);
// each window begins and ends at the asked altitude, whole days of them
// one a day, the highest between. The spans begin at 07 h UT, when the
// core is down at 3.7 W in July.
TEST(GalacticCore, WindowsAboveTheAltitudeCulminatingSouth)
{
    const double from = mjd_of(2026, 7, 1) + 0.3;
    const std::vector<CoreWindow> windows = core_windows(precise_ephemeris(), from, from + 3, 40, 3.7, 10);
    ASSERT_EQ(windows.size(), 3u);
    for (const CoreWindow& w : windows) {
        EXPECT_NEAR(w.highest_altitude_deg, 21.0, 0.05);
        EXPECT_NEAR(w.highest_azimuth_deg, 180, 0.5);
        EXPECT_GT(w.highest_mjd, w.begin_mjd);
        EXPECT_LT(w.highest_mjd, w.end_mjd);
        for (const double end : {w.begin_mjd, w.end_mjd}) {
            EXPECT_NEAR(star_sky_place(precise_ephemeris(), kGalacticCentre, end, 40, 3.7).altitude_deg, 10, 0.01);
        }
    }
    // A sidereal day apart.
    EXPECT_NEAR(windows[1].highest_mjd - windows[0].highest_mjd, 0.99727, 0.0005);
}

// Cut where the span ends; none where the core stays below (60 N never
// sees it above 1 degree), and none for an empty span.
TEST(GalacticCore, SpansCutAndSitesThatNeverSeeIt)
{
    const double from = mjd_of(2026, 7, 1) + 0.3;
    const std::vector<CoreWindow> whole = core_windows(precise_ephemeris(), from, from + 1, 40, 3.7, 10);
    ASSERT_EQ(whole.size(), 1u);
    const double middle = whole[0].highest_mjd;
    const std::vector<CoreWindow> cut = core_windows(precise_ephemeris(), middle, from + 1, 40, 3.7, 10);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].begin_mjd, middle);
    EXPECT_NEAR(cut[0].highest_mjd, middle, 1.0 / 86400);
    EXPECT_TRUE(core_windows(precise_ephemeris(), from, from + 2, 60, 3.7, 1).empty());
    EXPECT_TRUE(core_windows(precise_ephemeris(), from, from, 40, 3.7, 10).empty());
}

// A year holds each shower's peak once, in the month its list gives, the
// Perseids' in August, the Geminids' in December.
TEST(MeteorShowers, EachPeakOnceAYearInItsMonth)
{
    const std::vector<MeteorShowerPeak> peaks =
        meteor_shower_peaks(precise_ephemeris(), mjd_of(2026, 1, 1), mjd_of(2027, 1, 1));
    ASSERT_EQ(peaks.size(), meteor_showers().size());
    for (std::size_t i = 1; i < peaks.size(); ++i) {
        EXPECT_LT(peaks[i - 1].mjd, peaks[i].mjd);
    }
    for (const MeteorShowerPeak& p : peaks) {
        if (p.shower->name == "Perseids") {
            EXPECT_GE(p.mjd, mjd_of(2026, 8, 11));
            EXPECT_LT(p.mjd, mjd_of(2026, 8, 14));
        }
        if (p.shower->name == "Geminids") {
            EXPECT_GE(p.mjd, mjd_of(2026, 12, 13));
            EXPECT_LT(p.mjd, mjd_of(2026, 12, 16));
        }
    }
    // Two years hold two of each.
    EXPECT_EQ(meteor_shower_peaks(precise_ephemeris(), mjd_of(2026, 1, 1), mjd_of(2028, 1, 1)).size(),
              2 * meteor_showers().size());
}

}  // namespace

}  // namespace velnor
