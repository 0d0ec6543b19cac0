// The states of a run whose events are found on an ephemeris: read from
// the altitude that ephemeris gives the site, the one its search solves
// on, so that a state never contradicts the table beside it.

#include "tables/threshold_margin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/astro.h"
#include "engine/event_state.h"
#include "engine/topocentric_events.h"
#include "ephemeris/precise_ephemeris.h"
#include "tables/observer_figures.h"
#include "tables/period_walk.h"

namespace velnor {

namespace {

// One pair of the row's events, its threshold and its state.
struct Pair {
    const char* name;
    int body;
    bool rise_set;
    double altitude_deg;  // a twilight's, when not rise_set
    double DayEvents::*first;
    double DayEvents::*second;
    EventState ObserverFigures::*state;
};

const Pair kPairs[] = {
    {"moon", astro::kMoon, true, 0, &DayEvents::moonrise, &DayEvents::moonset, &ObserverFigures::moon_state},
    {"sun", astro::kSun, true, 0, &DayEvents::sunrise, &DayEvents::sunset, &ObserverFigures::sun_state},
    {"civil", astro::kSun, false, astro::kCivilTwilightAltitude, &DayEvents::civil_dawn, &DayEvents::civil_dusk,
     &ObserverFigures::civil_state},
    {"nautical", astro::kSun, false, astro::kNauticalTwilightAltitude, &DayEvents::nautical_dawn,
     &DayEvents::nautical_dusk, &ObserverFigures::nautical_state},
    {"astronomical", astro::kSun, false, astro::kAstronomicalTwilightAltitude, &DayEvents::astronomical_dawn,
     &DayEvents::astronomical_dusk, &ObserverFigures::astronomical_state},
};

// Degrees above the pair's threshold at `mjd`, worked out here from the
// body's place: a rise or set is the upper limb at the run's limb
// altitude, a twilight the Sun's centre.
double precise_margin_deg(const RunParameters& p, const Pair& pair, double mjd)
{
    const SeenBody seen = seen_body(precise_ephemeris(), pair.body == astro::kMoon ? SkyBody::moon : SkyBody::sun, mjd,
                                    GeodeticSite(p.latitude, p.longitude));
    return pair.rise_set ? seen.altitude_deg + seen.semi_diameter_deg - limb_rise_altitude_deg(p)
                         : seen.altitude_deg - pair.altitude_deg;
}

// The observer's altitude of the pair's threshold, the centre's.
double compact_altitude_deg(const Pair& pair)
{
    if (!pair.rise_set) {
        return pair.altitude_deg;
    }
    return pair.body == astro::kMoon ? astro::kMoonRiseAltitude : astro::kSunRiseAltitude;
}

RunParameters precise(RunParameters p)
{
    p.ephemeris = &precise_ephemeris();
    p.event_ephemeris = &precise_ephemeris();
    return p;
}

std::string describe(const RunParameters& p)
{
    return std::to_string(p.latitude) + " " + std::to_string(p.longitude) + " " + std::to_string(p.year) +
           (p.by_night ? " by night" : " by day");
}

}  // namespace

// Near the polar circles and beyond, over whole years by day and by night:
// the dates when a body only just stays up or down, where the observer's
// series and the ephemeris put it on different sides of its threshold.
// Every state (asked altitudes' too) agrees with the printed pair and,
// where neither is printed,
// with the ephemeris' altitude at each whole hour of the row; and on some
// of those rows the observer's series would have said otherwise.
TEST(EventStates, OnTheEventEphemerisFollowItsAltitude)
{
    struct Site {
        double latitude, longitude, zone;
    };
    const Site sites[] = {
        {66.56, -25.73, 2},     // the Arctic circle
        {69.65, -18.96, 1},     // Tromso
        {78.2, -15.6, 1},       // Svalbard
        {-66.56, -140.0, 10},   // the Antarctic circle
        {-77.85, -166.67, 12},  // McMurdo
    };
    std::vector<RunParameters> runs;
    for (const Site& s : sites) {
        for (const int year : {2024, 2025, 2026, 2027}) {
            for (const bool by_night : {false, true}) {
                runs.push_back({s.latitude, s.longitude, s.zone, year, 1, true, by_night});
            }
        }
    }
    // The golden hour's edges, and one just above the horizon.
    FigureRequest request;
    request.sun_altitudes_deg = {-4, 1, 6};
    int compact_would_differ = 0;
    for (const RunParameters& site : runs) {
        const RunParameters p = precise(site);
        SCOPED_TRACE(describe(p));
        astro observer;
        const std::vector<PeriodRow> rows = walk_period(p, observer);
        const std::vector<ObserverFigures> figures = observer_figures(p, request, rows);
        ASSERT_EQ(rows.size(), figures.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const PeriodRow& row = rows[i];
            const ObserverFigures& f = figures[i];
            SCOPED_TRACE(row.date.format_date("%Y-%m-%d"));
            const auto check = [&](const Pair& pair, double first, double second, EventState state) {
                SCOPED_TRACE(pair.name);
                const auto hours = static_cast<int>(std::lround(24 * row.length_days));
                bool any_above = false;
                bool any_below = false;
                for (int h = 0; h <= hours; ++h) {
                    (precise_margin_deg(p, pair, row.start_mjd + h / 24.0) >= 0 ? any_above : any_below) = true;
                }
                if (first >= 0 && second >= 0) {
                    EXPECT_EQ(state, EventState::occurs);
                } else if (first >= 0 || second >= 0) {
                    EXPECT_EQ(state, EventState::crosses);
                } else if (state == EventState::up) {
                    EXPECT_FALSE(any_below) << "up, yet below its threshold at some hour";
                } else if (state == EventState::down) {
                    EXPECT_FALSE(any_above) << "down, yet above its threshold at some hour";
                } else {
                    EXPECT_EQ(state, EventState::crosses) << "neither event printed";
                    EXPECT_TRUE(any_above && any_below) << "crosses, yet on one side all day";
                }
                // The same printed pair read on the observer's series.
                const auto answer = [](double v) { return v >= 0 ? v : astro::kNoEvent; };
                const EventState compact = event_state(pair.body, compact_altitude_deg(pair), row.start_mjd, p.latitude,
                                                       p.longitude, answer(first), answer(second), row.length_days);
                compact_would_differ += compact != state ? 1 : 0;
            };
            for (const Pair& pair : kPairs) {
                check(pair, row.values.*pair.first, row.values.*pair.second, f.*pair.state);
            }
            ASSERT_EQ(f.sun_altitudes.size(), request.sun_altitudes_deg.size());
            for (const AltitudeCrossings& asked : f.sun_altitudes) {
                const Pair pair{"asked altitude", astro::kSun, false, asked.altitude_deg, nullptr, nullptr, nullptr};
                check(pair, asked.morning, asked.evening, asked.state);
            }
            // The day's length and the Moon's time up go by the states.
            if (!p.by_night && f.sun_state == EventState::up) {
                EXPECT_EQ(f.day_length_seconds, std::llround(row.length_days * 86400));
            }
            if (!p.by_night && f.sun_state == EventState::down) {
                EXPECT_EQ(f.day_length_seconds, 0);
            }
            if (f.moon_state == EventState::up) {
                ASSERT_FALSE(f.moon_up.empty());
                EXPECT_EQ(f.moon_up.front().begin, 0);
                EXPECT_GE(f.moon_up.front().end, row.length_days);
            }
            if (f.moon_state == EventState::down) {
                for (const RowSpan& span : f.moon_up) {
                    EXPECT_GE(span.begin, row.length_days) << "the Moon up in a row it never rises in";
                }
            }
        }
    }
    EXPECT_GT(compact_would_differ, 0) << "no row where the two readings part: the sites no longer test them";
}

// Either way round the margin says which side a body is on, in the
// measure of the run's search: the sine of the altitude on the observer's
// series, degrees on the ephemeris.
TEST(ThresholdMargin, TakesEachRunsThresholdsAsItsSearchDoes)
{
    const RunParameters compact{69.65, -18.96, 1, 2027, 6, false, false};
    const RunParameters on_ephemeris = precise(compact);
    const double mjd = 61577.0;  // 2027-06-21 at 0h UT
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(pair.name);
        const EventThreshold t =
            pair.rise_set ? rise_set_threshold(pair.body) : sun_altitude_threshold(pair.altitude_deg);
        for (const double hour : {0.0, 5.0, 11.5, 17.0, 23.0}) {
            SCOPED_TRACE(hour);
            EXPECT_NEAR(threshold_margin(on_ephemeris, t, mjd, hour),
                        precise_margin_deg(on_ephemeris, pair, mjd + hour / 24), 1e-9);
            const double sine =
                astro::sine_of_altitude(pair.body, mjd, hour, compact.longitude, astro::cos_degrees(compact.latitude),
                                        astro::sin_degrees(compact.latitude));
            EXPECT_EQ(threshold_margin(compact, t, mjd, hour), sine - astro::sin_degrees(compact_altitude_deg(pair)));
            EXPECT_EQ(threshold_margin(compact, t, mjd)(hour), threshold_margin(compact, t, mjd, hour));
        }
    }
}

// Near a polar circle the Sun or the Moon may dip through its threshold
// and come back between two of the search's hourly samples, both on one
// side: the search still finds that set and rise. Against a scan of the
// same altitude minute by minute, on dates where it happens.
TEST(EventStates, TheSearchSeesADipBetweenTwoSamples)
{
    struct Case {
        double latitude, longitude;  // WEST positive
        double midnight_mjd;         // 0h UT
        const Pair& pair;
    };
    const Pair& moon = kPairs[0];
    const Pair& sun = kPairs[1];
    const Case cases[] = {
        {66.56, -25.73, 60862, sun},   // 2025-07-06
        {66.56, -25.73, 61561, sun},   // 2027-06-05
        {69.65, -18.96, 61177, sun},   // 2026-05-17
        {-66.56, -140.0, 61014, sun},  // 2025-12-05
        {66.56, -25.73, 60848, moon},  // 2025-06-22
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << " " << c.midnight_mjd << " " << c.pair.name);
        const RunParameters p = precise({c.latitude, c.longitude, 0, 2025, 1, false, false});
        std::optional<double> rise, set;
        double before = precise_margin_deg(p, c.pair, c.midnight_mjd);
        for (int minute = 1; minute <= 1440; ++minute) {
            const double now = precise_margin_deg(p, c.pair, c.midnight_mjd + minute / 1440.0);
            if ((before < 0) != (now < 0)) {
                (now >= 0 ? rise : set) = (now >= 0 ? rise : set).value_or(minute / 1440.0);
            }
            before = now;
        }
        ASSERT_TRUE(rise && set) << "the scan finds no dip: no test";
        const TopocentricDay day(precise_ephemeris(), c.pair.body == astro::kMoon ? SkyBody::moon : SkyBody::sun,
                                 c.midnight_mjd, GeodeticSite(p.latitude, p.longitude));
        const RiseSet found = day.crossings(limb_rise_altitude_deg(p), true);
        ASSERT_TRUE(found.rise && found.set);
        EXPECT_NEAR(*found.rise, *rise, 1 / 1440.0);
        EXPECT_NEAR(*found.set, *set, 1 / 1440.0);
    }
}

}  // namespace velnor
