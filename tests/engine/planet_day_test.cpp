#include "engine/planet_day.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/topocentric_events.h"
#include "ephemeris/precise_ephemeris.h"

namespace velnor {

namespace {

constexpr double kLimbDeg = -34.0 / 60;
constexpr double kMjd2027 = 61406;  // 2027-01-01 0h UT
constexpr double kHourDays = 1.0 / 24;

struct Site {
    const char* name;
    double latitude_deg;
    double longitude_west_deg;
};
constexpr Site kSites[] = {{"Boulder", 40, 105}, {"Berlin", 52.52, -13.405}};

// Every rise, transit and set the days of 2027 give, each day's first and
// second, as MJD.
struct YearEvents {
    std::vector<double> rises, transits, sets;
    int seconds = 0;  // how many days gave a second of a kind
};

YearEvents year_events(Planet planet, const Site& site)
{
    YearEvents year;
    for (int d = 0; d < 365; ++d) {
        const double midnight = kMjd2027 + d;
        const PlanetDay day = planet_day(precise_ephemeris(), planet, midnight, site.latitude_deg,
                                         site.longitude_west_deg, kLimbDeg);
        for (const auto& [first, second, out] :
             {std::tuple{day.rise, day.second_rise, &year.rises}, std::tuple{day.transit, day.second_transit, &year.transits},
              std::tuple{day.set, day.second_set, &year.sets}}) {
            for (const SkyEvent& event : {first, second}) {
                if (event) {
                    out->push_back(midnight + *event);
                }
            }
            year.seconds += second ? 1 : 0;
        }
    }
    for (std::vector<double>* events : {&year.rises, &year.transits, &year.sets}) {
        std::sort(events->begin(), events->end());
    }
    return year;
}

}  // namespace

// A planet comes back every 23 h 56 min or so (more or less by its own
// motion): over a year at mid-latitudes it rises, transits and sets once
// in each such stretch, none lost on the days that hold two of a kind and
// none found twice; each second one is where the planet's limb stands at
// the horizon or where it culminates.
TEST(PlanetDay, GivesEveryRiseTransitAndSetOfAYearOnce)
{
    for (const Site& site : kSites) {
        for (const Planet planet : {Planet::venus, Planet::jupiter}) {
            SCOPED_TRACE(std::string(site.name) + " " + std::string(planet_name(planet)));
            const YearEvents year = year_events(planet, site);
            // Jupiter comes back in less than a day of the clock, Venus
            // (moving east fast) in more: a date with none, but no second.
            EXPECT_EQ(year.seconds > 0, planet == Planet::jupiter);
            for (const std::vector<double>* events : {&year.rises, &year.transits, &year.sets}) {
                ASSERT_GT(events->size(), 360u);
                for (std::size_t i = 1; i < events->size(); ++i) {
                    const double gap = (*events)[i] - (*events)[i - 1];
                    EXPECT_GT(gap, 0.9) << std::to_string((*events)[i]);
                    EXPECT_LT(gap, 1.1) << std::to_string((*events)[i]);
                }
                // The year's first is in its first day and its last in its last.
                EXPECT_LT(events->front(), kMjd2027 + 1);
                EXPECT_GT(events->back(), kMjd2027 + 364);
            }
            for (const std::vector<double>* events : {&year.rises, &year.sets}) {
                for (const double mjd : *events) {
                    const SeenBody seen = seen_body(precise_ephemeris(), planet_body(planet), mjd,
                                                    GeodeticSite(site.latitude_deg, site.longitude_west_deg));
                    EXPECT_NEAR(seen.altitude_deg + seen.semi_diameter_deg, kLimbDeg, 0.001) << std::to_string(mjd);
                }
            }
            for (const double mjd : year.transits) {
                const auto altitude = [&](double at) {
                    return seen_body(precise_ephemeris(), planet_body(planet), at,
                                     GeodeticSite(site.latitude_deg, site.longitude_west_deg))
                        .altitude_deg;
                };
                EXPECT_GT(altitude(mjd), altitude(mjd - kHourDays / 6)) << std::to_string(mjd);
                EXPECT_GT(altitude(mjd), altitude(mjd + kHourDays / 6)) << std::to_string(mjd);
            }
        }
    }
}

// A named zone's date of 25 hours holds what the next day's first hour
// does; one of 23 hours leaves its last hour to the next date.
TEST(PlanetDay, AskedForAnHourMoreOrLessKeepsWhatFallsInIt)
{
    const Site& site = kSites[0];
    int long_days_checked = 0;
    int short_days_checked = 0;
    for (int d = 0; d < 365; ++d) {
        const double midnight = kMjd2027 + d;
        const auto day = [&](double from, double length) {
            return planet_day(precise_ephemeris(), Planet::jupiter, from, site.latitude_deg, site.longitude_west_deg,
                              kLimbDeg, length);
        };
        const PlanetDay next = day(midnight + 1, 1);
        const PlanetDay longer = day(midnight, 1 + kHourDays);
        const PlanetDay shorter = day(midnight, 1 - kHourDays);
        const PlanetDay whole = day(midnight, 1);
        const auto kinds = [](const PlanetDay& p) {
            return std::vector<std::vector<SkyEvent>>{
                {p.rise, p.second_rise}, {p.transit, p.second_transit}, {p.set, p.second_set}};
        };
        const auto next_kinds = kinds(next), longer_kinds = kinds(longer), shorter_kinds = kinds(shorter),
                   whole_kinds = kinds(whole);
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE("day " + std::to_string(d) + " kind " + std::to_string(k));
            const SkyEvent& early = next_kinds[k][0];
            if (early && *early < kHourDays) {
                const auto& got = longer_kinds[k];
                const bool kept = std::any_of(got.begin(), got.end(), [&](const SkyEvent& e) {
                    return e && std::fabs(*e - (1 + *early)) < 1e-6;
                });
                EXPECT_TRUE(kept) << std::to_string(*early);
                ++long_days_checked;
            }
            for (const SkyEvent& event : whole_kinds[k]) {
                if (event && *event >= 1 - kHourDays) {
                    const auto& got = shorter_kinds[k];
                    EXPECT_TRUE(std::none_of(got.begin(), got.end(), [&](const SkyEvent& e) {
                        return e && std::fabs(*e - *event) < 1e-6;
                    }));
                    ++short_days_checked;
                }
            }
        }
    }
    EXPECT_GT(long_days_checked, 10);
    EXPECT_GT(short_days_checked, 10);
}

// The day's start is its search's first sample: the side of the horizon
// the planet begins on, as a fresh reading gives it; an ephemeris without
// planets gives no events and no start.
TEST(PlanetDay, StartsWhereTheFirstReadingPutsThePlanet)
{
    for (const Site& site : kSites) {
        for (const Planet planet : {Planet::mercury, Planet::mars, Planet::neptune}) {
            const double midnight = kMjd2027 + 100;
            const PlanetDay day =
                planet_day(precise_ephemeris(), planet, midnight, site.latitude_deg, site.longitude_west_deg, kLimbDeg);
            const SeenBody fresh = seen_body(precise_ephemeris(), planet_body(planet), midnight,
                                             GeodeticSite(site.latitude_deg, site.longitude_west_deg));
            EXPECT_EQ(day.at_start.altitude_deg, fresh.altitude_deg) << site.name;
            EXPECT_EQ(day.at_start.semi_diameter_deg, fresh.semi_diameter_deg) << site.name;
            EXPECT_TRUE(day.rise || day.set || day.transit) << site.name;
        }
        const PlanetDay none =
            planet_day(compact_ephemeris(), Planet::mars, kMjd2027, site.latitude_deg, site.longitude_west_deg, kLimbDeg);
        EXPECT_TRUE(std::isnan(none.at_start.altitude_deg));
        EXPECT_FALSE(none.rise || none.transit || none.set || none.second_rise || none.second_transit ||
                     none.second_set);
    }
}

}  // namespace velnor
