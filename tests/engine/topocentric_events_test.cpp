#include "engine/topocentric_events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "ephemeris/precise_ephemeris.h"

namespace velnor {

namespace {

constexpr double kSecondDays = 1.0 / 86400;
constexpr double kLimbDeg = -34.0 / 60;

// The crossing of `margin` within a minute of `near`, bisected on the
// same reading to a microsecond: the crossing itself, whatever search
// found `near`. Nothing when the margin keeps its side over that minute.
template <typename Margin>
std::optional<double> bisected(const Margin& margin, double near)
{
    double low = near - 60 * kSecondDays, high = near + 60 * kSecondDays;
    const bool low_below = margin(low) < 0;
    if (low_below == (margin(high) < 0)) {
        return std::nullopt;
    }
    while (high - low > 1e-6 * kSecondDays) {
        const double middle = 0.5 * (low + high);
        ((margin(middle) < 0) == low_below ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

}  // namespace

// Every crossing a day's search gives is the crossing of its reading to a
// ten-thousandth of a second: rises and sets of the upper limb, the
// twilights' centre, of the Sun, the Moon and a planet, at mid and high
// latitudes (where the Sun dips to a twilight's altitude and turns back).
TEST(TopocentricDay, SolvesEachCrossingToATenThousandthOfASecond)
{
    struct Site {
        double latitude_deg, longitude_west_deg;
    };
    const Site sites[] = {{40, 105}, {-33.87, -151.21}, {64.15, 21.94}, {69.65, -18.96}};
    struct Threshold {
        double altitude_deg;
        bool upper_limb;
    };
    const Threshold sun_thresholds[] = {{kLimbDeg, true}, {-6, false}, {-12, false}, {-18, false}};
    const Threshold limb_only[] = {{kLimbDeg, true}};
    int checked = 0;
    for (const Site& site : sites) {
        const GeodeticSite geodetic(site.latitude_deg, site.longitude_west_deg);
        for (int d = 0; d < 365; d += 5) {
            const double midnight = 61406 + d + site.longitude_west_deg / 360;
            for (const SkyBody body : {SkyBody::sun, SkyBody::moon, SkyBody::mars}) {
                const TopocentricDay day(precise_ephemeris(), body, midnight, geodetic);
                for (const Threshold& t : body == SkyBody::sun ? std::span<const Threshold>(sun_thresholds)
                                                               : std::span<const Threshold>(limb_only)) {
                    const auto margin = [&](double fraction) {
                        return seen_body(precise_ephemeris(), body, midnight + fraction, geodetic)
                            .above(t.altitude_deg, t.upper_limb);
                    };
                    for (const Crossing& c : day.every_crossing(t.altitude_deg, t.upper_limb)) {
                        SCOPED_TRACE(std::to_string(site.latitude_deg) + " day " + std::to_string(d) + " at " +
                                     std::to_string(t.altitude_deg));
                        const std::optional<double> exact = bisected(margin, c.fraction);
                        ASSERT_TRUE(exact) << "no crossing within a minute of " << c.fraction;
                        EXPECT_NEAR(c.fraction, *exact, 1e-4 * kSecondDays);
                        EXPECT_EQ(c.rising, margin(*exact + kSecondDays) >= 0);
                        ++checked;
                    }
                }
            }
        }
    }
    // Each site and body crosses most of its thresholds most days.
    EXPECT_GT(checked, 3000);
}

}  // namespace velnor
