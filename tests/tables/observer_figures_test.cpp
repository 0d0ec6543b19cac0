// The observer's figures beside each row: against the table's own events,
// the engine's functions and published values.

#include "tables/observer_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/astro.h"
#include "engine/ephemeris.h"
#include "engine/horizon_azimuth.h"
#include "engine/topocentric_events.h"
#include "ephemeris/precise_ephemeris.h"
#include "tables/event_records.h"
#include "tables/period_walk.h"
#include "tests/support/civil.h"
#include "tests/support/run_description.h"

namespace velnor {

namespace {

constexpr double kSecondDays = 1.0 / 86400;
constexpr double kHoursPerDay = 24;

// Sites and layouts that take in what a night can be: a desert
// observatory's month, a whole mid-latitude year, the Arctic through polar
// day and night, Svalbard where winter noon stays astronomically dark, a
// southern summer, and a zone twelve hours from the site's longitude, where
// a night's sunset may fall before its noon.
const RunParameters kTucsonMarch2027{32.22, 110.97, -7, 2027, 3, false, true};
const RunParameters kExampleYear2001{38.34416, 122.70638, -8, 2001, 1, true, true};
const RunParameters kTromsoYear2027{69.65, -18.96, 1, 2027, 1, true, true};
const RunParameters kSvalbardYear2027{78.22, -15.65, 1, 2027, 1, true, true};
const RunParameters kSydneyDecember2024{-33.86, -151.21, 10, 2024, 12, false, true};
const RunParameters kZoneTurned2001{38.34416, 122.70638, 8, 2001, 5, false, true};

struct Walked {
    std::vector<PeriodRow> rows;
    std::vector<ObserverFigures> figures;
};

Walked walked(const RunParameters& p, const FigureRequest& request = {})
{
    astro observer;
    Walked w{walk_period(p, observer), {}};
    w.figures = observer_figures(p, request, w.rows);
    return w;
}

// A row value as the table prints it: seconds from the row date's midnight
// of the printed date and clock time.
std::int64_t printed_seconds(const PeriodRow& row, bool by_night, double value)
{
    const auto time = clock_time_of(row.date, by_night, value);
    EXPECT_TRUE(time.has_value());
    if (!time) {
        return 0;
    }
    return static_cast<std::int64_t>(std::llround(time->date.value - row.date.value)) * 86400 + time->second_of_day;
}

double row_start_mjd(const PeriodRow& row, bool by_night)
{
    return row.today.midnight_mjd + (by_night ? 0.5 : 0.0);
}

double altitude_deg(int body, double mjd, const RunParameters& p)
{
    const double sine = astro::sine_of_altitude(body, mjd, 0, p.longitude, astro::cos_degrees(p.latitude),
                                                astro::sin_degrees(p.latitude));
    return std::asin(sine) / astro::kRadiansPerDegree;
}

// The Moon's time up that the printed moonrise and moonset imply on their
// own, within the row's 24 hours; nothing when neither is printed.
std::vector<RowSpan> moon_up_implied_by_printed(const DayEvents& v)
{
    const bool rise = v.moonrise >= 0;
    const bool set = v.moonset >= 0;
    if (rise && set) {
        if (v.moonrise < v.moonset) {
            return {{v.moonrise, v.moonset}};
        }
        return {{0, v.moonset}, {v.moonrise, 1}};
    }
    if (rise) {
        return {{v.moonrise, 1}};
    }
    if (set) {
        return {{0, v.moonset}};
    }
    return {};
}

}  // namespace

// A dark window is astronomical night without the Moon: it lies within the
// printed dusk and dawn, begins at the printed dusk or moonset and ends at
// the printed dawn or moonrise, never meets the time up that the printed
// moonrise and moonset imply, and in its course the Sun is below -18
// degrees and the Moon below the horizon. The totals add up the printed
// times.
TEST(ObserverFigures, DarkWindowsAreAstronomicalNightWithoutThePrintedMoon)
{
    // The observer's parabolas stray from the true curve by a few seconds,
    // a few hundredths of a degree; sampled a minute inside a window's
    // ends, the bodies are well clear of their thresholds.
    constexpr double kInsideDays = 60 * kSecondDays;
    constexpr double kSlackDeg = 0.05;
    constexpr int kSamples = 24;
    for (const RunParameters& p : {kTucsonMarch2027, kExampleYear2001, kTromsoYear2027, kSvalbardYear2027,
                                   kSydneyDecember2024, kZoneTurned2001}) {
        SCOPED_TRACE(describe(p));
        const Walked w = walked(p);
        std::size_t nights_with_windows = 0;
        for (std::size_t r = 0; r < w.rows.size(); ++r) {
            const PeriodRow& row = w.rows[r];
            const ObserverFigures& f = w.figures[r];
            const DayEvents& v = row.values;
            SCOPED_TRACE(row.date.format_date("%Y-%m-%d"));
            const bool dusk_printed = v.astronomical_dusk >= 0;
            const bool dawn_printed = v.astronomical_dawn >= 0;
            const double low = dusk_printed ? v.astronomical_dusk : 0;
            const double high = dawn_printed ? v.astronomical_dawn : 1;
            // A printed night shorter than a day is one stretch of
            // darkness from dusk to dawn. Where the zone lies far from the
            // site's longitude the table's night runs past the next noon
            // and holds two; only the bounds hold there.
            const bool one_stretch = high - low < 1;
            std::int64_t windows_seconds = 0;
            double previous_end = -1;
            for (const RowSpan& window : f.dark_windows) {
                EXPECT_GE(window.begin, low);
                EXPECT_LE(window.end, high);
                EXPECT_LT(window.begin, window.end);
                EXPECT_GT(window.begin, previous_end);
                previous_end = window.end;
                if (one_stretch) {
                    const bool starts_at_event = window.begin == low || window.begin == v.moonset;
                    const bool ends_at_event = window.end == high || window.end == v.moonrise;
                    EXPECT_TRUE(starts_at_event) << window.begin;
                    EXPECT_TRUE(ends_at_event) << window.end;
                }
                for (const RowSpan& up : moon_up_implied_by_printed(v)) {
                    EXPECT_FALSE(window.begin < up.end && up.begin < window.end)
                        << "window " << window.begin << ".." << window.end << " meets the Moon up " << up.begin << ".."
                        << up.end;
                }
                if (window.end - window.begin > 2 * kInsideDays) {
                    const double start = row_start_mjd(row, p.by_night);
                    for (int i = 0; i <= kSamples; ++i) {
                        const double at =
                            window.begin + kInsideDays + (window.end - window.begin - 2 * kInsideDays) * i / kSamples;
                        EXPECT_LT(altitude_deg(astro::kSun, start + at, p),
                                  astro::kAstronomicalTwilightAltitude + kSlackDeg);
                        EXPECT_LT(altitude_deg(astro::kMoon, start + at, p), astro::kMoonRiseAltitude + kSlackDeg);
                    }
                }
                windows_seconds += printed_seconds(row, true, window.end) - printed_seconds(row, true, window.begin);
            }
            nights_with_windows += f.dark_windows.empty() ? 0 : 1;
            EXPECT_EQ(f.dark_seconds, windows_seconds);
            EXPECT_LE(f.dark_seconds, f.astronomical_night_seconds);
            if (dusk_printed && dawn_printed && one_stretch) {
                EXPECT_EQ(f.astronomical_night_seconds, printed_seconds(row, true, v.astronomical_dawn) -
                                                            printed_seconds(row, true, v.astronomical_dusk));
            }
            if (f.astronomical_state == EventState::up) {
                EXPECT_EQ(f.astronomical_night_seconds, 0);
            }
            if (f.astronomical_state == EventState::down) {
                EXPECT_EQ(f.astronomical_night_seconds, 86400);
            }
        }
        // Most nights of a period with real nights have a moon-free stretch.
        if (p.latitude < 60) {
            EXPECT_GT(nights_with_windows, w.rows.size() / 2);
        }
    }
}

// Tucson, March 2027, by night: the Moon is up all the night of the full
// Moon (22 March, 10:43 UT, 03:43 local) and away all the night of the new
// Moon (8 March, 09:29 UT; U.S. Naval Observatory, Phases of the Moon), so
// the first has no dark window and the second is dark from dusk to dawn.
TEST(ObserverFigures, FullMoonNightHasNoDarkWindowAndNewMoonNightIsDarkThroughout)
{
    const Walked w = walked(kTucsonMarch2027);
    ASSERT_EQ(w.rows.size(), 31u);
    const ObserverFigures& full = w.figures[20];  // the night of 21 March
    EXPECT_TRUE(full.dark_windows.empty());
    EXPECT_EQ(full.dark_seconds, 0);
    EXPECT_GT(full.astronomical_night_seconds, 9 * 3600);
    EXPECT_EQ(moon_phase_text(full.moon.name), "full");

    const ObserverFigures& new_moon = w.figures[6];  // the night of 7 March
    ASSERT_EQ(new_moon.dark_windows.size(), 1u);
    EXPECT_EQ(new_moon.dark_seconds, new_moon.astronomical_night_seconds);
    EXPECT_EQ(new_moon.dark_windows[0].begin, w.rows[6].values.astronomical_dusk);
    EXPECT_EQ(new_moon.dark_windows[0].end, w.rows[6].values.astronomical_dawn);
    EXPECT_EQ(moon_phase_text(new_moon.moon.name), "new");
}

// The Moon's phase is given for local midnight at the start of the date by
// day, and by night for the middle of the night: midway between the printed
// sunset and sunrise, or the midnight ending the night's date when either
// is missing.
TEST(ObserverFigures, MoonPhaseIsForLocalMidnightByDayAndTheMiddleOfTheNightByNight)
{
    // PyEphem 4.1.4, Moon().moon_phase at 07:00 UT (local midnight at zone
    // -7) of these dates of March 2027. It departs from the geometry of
    // PyEphem's own places by up to 0.2 percentage points in these years,
    // and velnor's from that geometry by 0.06 (docs/accuracy.md).
    constexpr double kPyEphemTolerance = 0.5;
    struct Published {
        unsigned day;
        double percent;
        const char* name;
    };
    const Published published[] = {
        {1, 39.894, "waning crescent"}, {8, 0.046, "new"}, {15, 45.769, "first quarter"}, {22, 99.89, "full"},
        {29, 57.147, "waning gibbous"},
    };
    RunParameters by_day = kTucsonMarch2027;
    by_day.by_night = false;
    const Walked days = walked(by_day);
    for (const Published& p : published) {
        SCOPED_TRACE(p.day);
        const MoonPhase& moon = days.figures[p.day - 1].moon;
        EXPECT_NEAR(moon.illuminated_percent, p.percent, kPyEphemTolerance);
        EXPECT_EQ(moon_phase_text(moon.name), p.name);
        EXPECT_EQ(moon.illuminated_percent,
                  moon_illuminated_percent(compact_ephemeris(), days.rows[p.day - 1].today.midnight_mjd));
    }

    // The instant read back from the printed clock times, to the second.
    constexpr double kPercentPerSecond = 1e-3;
    for (const RunParameters& p : {kTucsonMarch2027, kTromsoYear2027}) {
        SCOPED_TRACE(describe(p));
        const Walked nights = walked(p);
        for (std::size_t r = 0; r < nights.rows.size(); ++r) {
            const PeriodRow& row = nights.rows[r];
            SCOPED_TRACE(row.date.format_date("%Y-%m-%d"));
            const DayEvents& v = row.values;
            const double middle_seconds = v.sunset >= 0 && v.sunrise >= 0
                                              ? 0.5 * static_cast<double>(printed_seconds(row, true, v.sunset) +
                                                                          printed_seconds(row, true, v.sunrise))
                                              : 86400.0;
            const double mjd = row.today.midnight_mjd + middle_seconds * kSecondDays;
            EXPECT_NEAR(nights.figures[r].moon.illuminated_percent, moon_illuminated_percent(compact_ephemeris(), mjd),
                        kPercentPerSecond);
        }
    }
}

// Tromsø through 2027: the Sun's pair says up through the midnight sun and
// down through the polar night, on every date that has neither sunrise nor
// sunset; crosses on a date that has one of them; the day lasts 24:00:00
// or 00:00:00 then, and from sunrise to sunset otherwise. Published: the
// midnight sun from about 18 May to 26 July and the polar night from about
// 27 November to 15 January (the Sun's upper limb, with refraction); the
// dates checked stay a few days inside them.
TEST(ObserverFigures, TromsoSaysUpOrDownWhereItHasNoSunriseAndSunset)
{
    RunParameters by_day = kTromsoYear2027;
    by_day.by_night = false;
    const Walked w = walked(by_day);
    ASSERT_EQ(w.rows.size(), 365u);
    std::size_t up = 0;
    std::size_t down = 0;
    for (std::size_t r = 0; r < w.rows.size(); ++r) {
        const PeriodRow& row = w.rows[r];
        const ObserverFigures& f = w.figures[r];
        const DayEvents& v = row.values;
        SCOPED_TRACE(row.date.format_date("%Y-%m-%d"));
        const civil::Date date =
            civil::civil_from_days(civil::days_from_civil(2027, 1, 1) + static_cast<std::int64_t>(r));
        const auto month = date.month;
        const auto day = date.day;
        const bool rise = v.sunrise >= 0;
        const bool set = v.sunset >= 0;
        if (!rise && !set) {
            ASSERT_TRUE(f.sun_state == EventState::up || f.sun_state == EventState::down);
            if (f.sun_state == EventState::up) {
                ++up;
                EXPECT_EQ(f.day_length_seconds, 86400);
                EXPECT_TRUE(month >= 5u && month <= 7u);
            } else {
                ++down;
                EXPECT_EQ(f.day_length_seconds, 0);
                EXPECT_TRUE(month >= 11u || month == 1u);
            }
        } else if (rise != set) {
            EXPECT_EQ(f.sun_state, EventState::crosses);
        } else {
            EXPECT_EQ(f.sun_state, EventState::occurs);
            if (v.sunrise < v.sunset) {
                EXPECT_EQ(f.day_length_seconds,
                          printed_seconds(row, false, v.sunset) - printed_seconds(row, false, v.sunrise));
            }
        }
        if ((month == 5u && day >= 22u) || month == 6u || (month == 7u && day <= 22u)) {
            EXPECT_EQ(f.sun_state, EventState::up);
            EXPECT_EQ(f.astronomical_state, EventState::up);  // the night never gets dark
        }
        if (month == 12u || (month == 1u && day <= 11u)) {
            EXPECT_EQ(f.sun_state, EventState::down);
        }
    }
    EXPECT_GT(up, 60u);
    EXPECT_GT(down, 40u);

    // By night the state is the night's, noon to noon.
    const Walked nights = walked(kTromsoYear2027);
    EXPECT_EQ(nights.figures[171].sun_state, EventState::up);    // 21 June
    EXPECT_EQ(nights.figures[354].sun_state, EventState::down);  // 21 December
    EXPECT_EQ(nights.figures[354].civil_state, EventState::occurs);
}

// The Sun's day against the engine and the printed events: solar noon is
// the day's highest Sun, between sunrise and sunset; the azimuths are
// those of the printed instants, east of the meridian at rise and west at
// set at mid-latitudes; the day length is sunset less sunrise as printed.
TEST(ObserverFigures, SunsDayAgreesWithThePrintedEvents)
{
    constexpr double kAzimuthSlackDeg = 0.01;  // a second of the Sun's or Moon's motion and more
    constexpr double kNoonSideDays = 600 * kSecondDays;
    constexpr double kNoonOnTerrestrialTimeDeg = 0.001;
    for (RunParameters p : {kTucsonMarch2027, kExampleYear2001, kSydneyDecember2024}) {
        for (const bool by_night : {false, true}) {
            p.by_night = by_night;
            SCOPED_TRACE(describe(p));
            const Walked w = walked(p);
            for (std::size_t r = 0; r < w.rows.size(); ++r) {
                const PeriodRow& row = w.rows[r];
                const ObserverFigures& f = w.figures[r];
                const DayEvents& v = row.values;
                const DayEvents& today = row.today.events;
                SCOPED_TRACE(row.date.format_date("%Y-%m-%d"));
                ASSERT_TRUE(f.solar_noon.has_value());
                EXPECT_GT(f.solar_noon->day_fraction, today.sunrise);
                EXPECT_LT(f.solar_noon->day_fraction, today.sunset);
                const double noon = row.today.midnight_mjd + f.solar_noon->day_fraction;
                // The figures read the series on TT, the events on UT: the
                // Sun's declination moves under 0.4 degree a day, some
                // 0.0003 degree in Delta T.
                EXPECT_NEAR(f.solar_noon->altitude_deg, altitude_deg(astro::kSun, noon, p), kNoonOnTerrestrialTimeDeg);
                EXPECT_GT(f.solar_noon->altitude_deg, altitude_deg(astro::kSun, noon - kNoonSideDays, p));
                EXPECT_GT(f.solar_noon->altitude_deg, altitude_deg(astro::kSun, noon + kNoonSideDays, p));
                // By night too the day of the night's own date.
                EXPECT_EQ(f.day_length_seconds,
                          printed_seconds(row, false, today.sunset) - printed_seconds(row, false, today.sunrise));

                const double start = row_start_mjd(row, by_night);
                ASSERT_TRUE(f.sunrise_azimuth_deg && f.sunset_azimuth_deg);
                EXPECT_NEAR(
                    *f.sunrise_azimuth_deg,
                    body_azimuth_deg(compact_ephemeris(), astro::kSun, start + v.sunrise, p.latitude, p.longitude),
                    kAzimuthSlackDeg);
                EXPECT_NEAR(
                    *f.sunset_azimuth_deg,
                    body_azimuth_deg(compact_ephemeris(), astro::kSun, start + v.sunset, p.latitude, p.longitude),
                    kAzimuthSlackDeg);
                EXPECT_GT(*f.sunrise_azimuth_deg, 0);
                EXPECT_LT(*f.sunrise_azimuth_deg, 180);
                EXPECT_GT(*f.sunset_azimuth_deg, 180);
                EXPECT_LT(*f.sunset_azimuth_deg, 360);
                EXPECT_EQ(f.moonrise_azimuth_deg.has_value(), v.moonrise >= 0);
                EXPECT_EQ(f.moonset_azimuth_deg.has_value(), v.moonset >= 0);
                if (f.moonrise_azimuth_deg) {
                    EXPECT_LT(*f.moonrise_azimuth_deg, 180);
                }
                if (f.moonset_azimuth_deg) {
                    EXPECT_GT(*f.moonset_azimuth_deg, 180);
                }
                for (const EventState state : {f.moon_state, f.sun_state, f.civil_state, f.nautical_state}) {
                    EXPECT_NE(state, EventState::up);
                    EXPECT_NE(state, EventState::down);
                }
            }
        }
    }
}

// Asked altitudes of the Sun's centre are crossed where the observer's own
// twilight search finds them, by night the evening of the night's date and
// the morning of the next; the golden hour's top (+6) and the blue hour's
// bottom (-4) fall in order around sunrise and sunset.
TEST(ObserverFigures, AskedSunAltitudesAreTheObserversCrossingsInTheTablesOrder)
{
    const FigureRequest golden_and_blue{{6, -4}};
    for (RunParameters p : {kTucsonMarch2027, kSydneyDecember2024}) {
        for (const bool by_night : {false, true}) {
            p.by_night = by_night;
            SCOPED_TRACE(describe(p));
            const Walked w = walked(p, golden_and_blue);
            astro observer;
            ASSERT_EQ(observer.set_location(p.latitude, p.longitude, p.time_zone), 0);
            for (std::size_t r = 0; r < w.rows.size(); ++r) {
                const PeriodRow& row = w.rows[r];
                const std::vector<AltitudeCrossings>& asked = w.figures[r].sun_altitudes;
                SCOPED_TRACE(row.date.format_date("%Y-%m-%d"));
                ASSERT_EQ(asked.size(), 2u);
                const AltitudeCrossings& golden = asked[0];
                const AltitudeCrossings& blue = asked[1];
                EXPECT_EQ(golden.altitude_deg, 6);
                EXPECT_EQ(blue.altitude_deg, -4);
                for (const AltitudeCrossings& a : asked) {
                    EXPECT_EQ(a.state, EventState::occurs);
                    double dusk = 0, dawn = 0, next_dusk = 0, next_dawn = 0;
                    ASSERT_EQ(observer.set_date(row.date), 0);
                    ASSERT_EQ(observer.twilight(a.altitude_deg, dusk, dawn), 0);
                    OleDate next = row.date;
                    next.add_days(1);
                    ASSERT_EQ(observer.set_date(next), 0);
                    ASSERT_EQ(observer.twilight(a.altitude_deg, next_dusk, next_dawn), 0);
                    EXPECT_EQ(a.evening, by_night ? dusk - 0.5 : dusk);
                    EXPECT_EQ(a.morning, by_night ? next_dawn + 0.5 : dawn);
                }
                const DayEvents& v = row.values;
                EXPECT_LT(v.civil_dawn, blue.morning);
                EXPECT_LT(blue.morning, v.sunrise);
                EXPECT_LT(v.sunrise, golden.morning);
                EXPECT_LT(golden.evening, v.sunset);
                EXPECT_LT(v.sunset, blue.evening);
                EXPECT_LT(blue.evening, v.civil_dusk);
            }
        }
    }

    // Tromsø at the solstices: the Sun's centre never reaches +6 in the
    // polar night and never sinks to -4 under the midnight sun.
    RunParameters tromso = kTromsoYear2027;
    tromso.by_night = false;
    const Walked w = walked(tromso, golden_and_blue);
    EXPECT_EQ(w.figures[354].sun_altitudes[0].state, EventState::down);    // 21 December, +6
    EXPECT_EQ(w.figures[354].sun_altitudes[1].state, EventState::occurs);  // -4: noon reaches -3
    EXPECT_EQ(w.figures[171].sun_altitudes[0].state, EventState::occurs);  // 21 June, +6: midnight at +3
    EXPECT_EQ(w.figures[171].sun_altitudes[1].state, EventState::up);
    EXPECT_LT(w.figures[354].sun_altitudes[0].morning, 0);
    EXPECT_LT(w.figures[171].sun_altitudes[1].evening, 0);
}

// Where the Moon stays up or away all the night (it is circumpolar at
// Tromsø for days each month), its time up is the whole row or nothing,
// and the dark windows follow.
TEST(ObserverFigures, MoonWithoutRiseOrSetIsUpAllNightOrNotAtAll)
{
    const Walked w = walked(kTromsoYear2027);
    std::size_t up_all_night = 0;
    std::size_t away_all_night = 0;
    for (std::size_t r = 0; r < w.rows.size(); ++r) {
        const ObserverFigures& f = w.figures[r];
        SCOPED_TRACE(w.rows[r].date.format_date("%Y-%m-%d"));
        if (f.moon_state == EventState::up) {
            ++up_all_night;
            ASSERT_EQ(f.moon_up.size(), 1u);
            EXPECT_EQ(f.moon_up[0].begin, 0);
            EXPECT_GE(f.moon_up[0].end, 1);
            EXPECT_TRUE(f.dark_windows.empty());
        } else if (f.moon_state == EventState::down) {
            ++away_all_night;
            EXPECT_TRUE(f.moon_up.empty());
            EXPECT_EQ(f.dark_seconds, f.astronomical_night_seconds);
        }
    }
    EXPECT_GT(up_all_night, 20u);
    EXPECT_GT(away_all_night, 20u);
}

TEST(ObserverFigures, DarkWindowsAreNightOnly)
{
    RunParameters by_day = kTucsonMarch2027;
    by_day.by_night = false;
    for (const ObserverFigures& f : walked(by_day).figures) {
        EXPECT_TRUE(f.dark_windows.empty());
        EXPECT_TRUE(f.astronomical_night.empty());
        EXPECT_EQ(f.dark_seconds, 0);
        EXPECT_EQ(f.astronomical_night_seconds, 0);
    }
}

}  // namespace velnor

namespace velnor {

// The planets of each row on the precise ephemeris: a rise or set is
// where the upper limb stands at the limb's altitude, the transit where
// the planet stands highest, the state says which of the pair is missing,
// and by night the time up in the dark fits inside the nautical night;
// the compact series, which has no planets, leaves every field empty.
TEST(ObserverFigures, PlanetsRiseTransitAndSetWhereTheySeem)
{
    constexpr double kLimbSlackDeg = 0.001;  // a tenth of a second of rising
    constexpr double kTransitSideDays = 600.0 / 86400;
    FigureRequest request;
    request.planets = {Planet::venus, Planet::saturn};
    for (const bool by_night : {false, true}) {
        RunParameters p = kTucsonMarch2027;
        p.by_night = by_night;
        p.ephemeris = &precise_ephemeris();
        SCOPED_TRACE(describe(p));
        const Walked w = walked(p, request);
        for (std::size_t r = 0; r < w.rows.size(); ++r) {
            const PeriodRow& row = w.rows[r];
            SCOPED_TRACE(row.date.format_date("%Y-%m-%d"));
            ASSERT_EQ(w.figures[r].planets.size(), 2u);
            for (const RowPlanet& planet : w.figures[r].planets) {
                SCOPED_TRACE(std::string(planet_name(planet.planet)));
                const SkyBody body = planet_body(planet.planet);
                const auto limb_at = [&](double fraction) {
                    const SeenBody s = seen_body(*p.ephemeris, body, row.start_mjd + fraction, GeodeticSite(p.latitude, p.longitude));
                    return s.altitude_deg + s.semi_diameter_deg;
                };
                for (const double event : {planet.rise, planet.set}) {
                    if (event >= 0) {
                        EXPECT_NEAR(limb_at(event), limb_rise_altitude_deg(p), kLimbSlackDeg);
                    }
                }
                if (planet.transit >= 0) {
                    EXPECT_GT(limb_at(planet.transit), limb_at(planet.transit - kTransitSideDays));
                    EXPECT_GT(limb_at(planet.transit), limb_at(planet.transit + kTransitSideDays));
                }
                EXPECT_EQ(planet.state == EventState::occurs, planet.rise >= 0 && planet.set >= 0);
                EXPECT_EQ(planet.state == EventState::crosses, (planet.rise >= 0) != (planet.set >= 0));
                EXPECT_GE(planet.nautical_night_up_seconds, 0);
                if (by_night) {
                    const DayEvents& v = row.values;
                    ASSERT_GE(v.nautical_dusk, 0);
                    ASSERT_GE(v.nautical_dawn, 0);
                    EXPECT_LE(planet.nautical_night_up_seconds,
                              span_length_seconds({v.nautical_dusk, v.nautical_dawn}));
                } else {
                    EXPECT_EQ(planet.nautical_night_up_seconds, 0);
                }
            }
        }
    }
    RunParameters compact = kTucsonMarch2027;
    const Walked w = walked(compact, request);
    ASSERT_FALSE(w.figures.empty());
    for (const RowPlanet& planet : w.figures.front().planets) {
        EXPECT_LT(planet.rise, 0);
        EXPECT_LT(planet.transit, 0);
        EXPECT_LT(planet.set, 0);
        EXPECT_TRUE(std::isnan(planet.magnitude));
    }
}

}  // namespace velnor
