#include "engine/event_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/astro.h"
#include "engine/ephemeris.h"
#include "engine/sun_transit.h"
#include "tests/support/civil.h"

namespace velnor {

namespace {

struct Site {
    double latitude, longitude_west, zone;
};

// Tromsø, 69.65° N 18.96° E, zone +1; the example site.
constexpr Site kTromso{69.65, -18.96, 1};
constexpr Site kSantaRosa{38.34416, 122.70638, -8};
constexpr Site k78North{78, -15.6, 1};

astro observer_on(const Site& site, int year, unsigned month, unsigned day)
{
    astro observer;
    EXPECT_EQ(observer.set_location(site.latitude, site.longitude_west, site.zone), 0);
    OleDate date;
    date.value = civil::ole_days(year, month, day);
    EXPECT_EQ(observer.set_date(date), 0);
    return observer;
}

// The observer's answers for one pair and the state of that pair.
struct Pair {
    double first, second;
    EventState state;
};

Pair ask(astro& observer, int body, double threshold_deg)
{
    Pair p{};
    if (body == astro::kMoon) {
        observer.moon_rise_set(p.first, p.second);
    } else if (threshold_deg == astro::kSunRiseAltitude) {
        observer.sun_rise_set(p.first, p.second);
    } else {
        observer.twilight(threshold_deg, p.second, p.first);
    }
    p.state = event_state(body, threshold_deg, observer.get_midnight_mjd(), observer.get_latitude(),
                          observer.get_longitude(), p.first, p.second);
    return p;
}

}  // namespace

// Tromsø has the midnight sun from about 20 May to 22 July and the polar
// night from about 27 November to 15 January (Tromsø's tourist office and
// the Norwegian Meteorological Institute); at 64° N astronomical twilight
// lasts all night from late April to mid-August; at 78° N the Sun stays
// below -6° around the December solstice (it culminates at -11.4°).
TEST(EventState, TellsPolarDayFromPolarNight)
{
    struct Case {
        const char* name;
        Site site;
        unsigned month, day;
        double threshold;
        EventState want;
    };
    const Case cases[] = {
        {"Tromsø midnight sun", kTromso, 6, 21, astro::kSunRiseAltitude, EventState::up},
        {"Tromsø midnight sun, early", kTromso, 5, 25, astro::kSunRiseAltitude, EventState::up},
        {"Tromsø polar night", kTromso, 12, 21, astro::kSunRiseAltitude, EventState::down},
        {"Tromsø polar night, late", kTromso, 1, 10, astro::kSunRiseAltitude, EventState::down},
        {"Tromsø white night", kTromso, 6, 21, astro::kAstronomicalTwilightAltitude, EventState::up},
        {"64 N white night", {64, 22, 0}, 6, 21, astro::kAstronomicalTwilightAltitude, EventState::up},
        {"78 N no civil twilight", k78North, 12, 21, astro::kCivilTwilightAltitude, EventState::down},
        {"Tromsø civil twilight at noon", kTromso, 12, 21, astro::kCivilTwilightAltitude, EventState::occurs},
        {"Santa Rosa sunrise", kSantaRosa, 6, 21, astro::kSunRiseAltitude, EventState::occurs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        astro observer = observer_on(c.site, 2024, c.month, c.day);
        const Pair p = ask(observer, astro::kSun, c.threshold);
        EXPECT_EQ(p.state, c.want);
        if (c.want != EventState::occurs) {
            EXPECT_EQ(p.first, astro::kNoEvent);
            EXPECT_EQ(p.second, astro::kNoEvent);
        }
    }
}

// Once a month the Moon's rise (or set) slips past midnight: the date has
// the other event only. The state is then neither up nor down.
TEST(EventState, MoonWithOneEventOnADateCrosses)
{
    int one_missing = 0;
    for (unsigned day = 1; day <= 31; ++day) {
        SCOPED_TRACE(day);
        astro observer = observer_on(kSantaRosa, 2024, 1, day);
        const Pair p = ask(observer, astro::kMoon, astro::kMoonRiseAltitude);
        const bool missing = p.first == astro::kNoEvent || p.second == astro::kNoEvent;
        EXPECT_EQ(p.state, missing ? EventState::crosses : EventState::occurs);
        one_missing += missing;
    }
    EXPECT_GE(one_missing, 1);
}

// Through a whole year at Tromsø, the state of every sunrise pair agrees
// with the Sun's altitude at its upper transit, an independent solution,
// and at its lower transit half a day later (2 x latitude - 180° below the
// upper one, the declination hardly changing): down only when the Sun
// stays below the threshold at noon, up only when it stays above at
// midnight, and a crossing whenever noon is above and midnight below.
// Near the change-over dates the sampled curve and the transits differ by
// a fraction of a degree; the margin allows for that.
TEST(EventState, AgreesWithTheTransitAltitudesThroughAYear)
{
    constexpr double kMarginDeg = 0.3;
    const double h = astro::kSunRiseAltitude;
    int up = 0, down = 0;
    for (int day = 0; day < 366; ++day) {
        const civil::Date d = civil::civil_from_days(civil::days_from_civil(2024, 1, 1) + day);
        SCOPED_TRACE(std::to_string(d.month) + "-" + std::to_string(d.day));
        astro observer = observer_on(kTromso, 2024, d.month, d.day);
        const Pair p = ask(observer, astro::kSun, h);
        const std::optional<SolarNoon> transit = solar_noon(compact_ephemeris(), observer.get_midnight_mjd(),
                                                            observer.get_latitude(), observer.get_longitude());
        ASSERT_TRUE(transit.has_value());
        const double noon = transit->altitude_deg;
        const double midnight = noon + 2 * kTromso.latitude - 180;
        switch (p.state) {
        case EventState::down:
            ++down;
            EXPECT_LT(noon, h + kMarginDeg);
            break;
        case EventState::up:
            ++up;
            EXPECT_GT(midnight, h - kMarginDeg);
            break;
        case EventState::occurs:
        case EventState::crosses:
            EXPECT_GT(noon, h - kMarginDeg);
            EXPECT_LT(midnight, h + kMarginDeg);
            break;
        }
    }
    // About two months of midnight sun and seven weeks of polar night.
    EXPECT_GT(up, 55);
    EXPECT_GT(down, 40);
}

}  // namespace velnor
