#include "formats/year_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/ephemeris.h"
#include "engine/topocentric_events.h"
#include "ephemeris/precise_ephemeris.h"
#include "tables/period_dates.h"
#include "tables/period_walk.h"
#include "tests/support/civil.h"
#include "tests/support/run_description.h"

namespace velnor {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHoursPerDay = 24;

// The observer finds a crossing by a parabola through samples two hours
// apart, a few seconds off the true instant, in which the Sun moves no more
// than a few hundredths of a degree; at a span's middle it may stand that
// little on the wrong side of a boundary when the span is very short.
constexpr double kInterpolationSlackDeg = 0.1;

// The Sun's centre `altitude_deg(hours)` against the chart's boundaries.
template <typename Altitude>
BoundaryMargin centre_margin(Altitude altitude_deg)
{
    return
        [altitude_deg](double hours, int boundary) { return altitude_deg(hours) - kBandBoundaryAltitudes[boundary]; };
}

SkyBand band_of_altitude(double altitude_deg)
{
    return band_at(centre_margin([altitude_deg](double) { return altitude_deg; }), 0);
}

struct Span {
    double begin, end;
    SkyBand band;
};

// A crossing found by bisection lies this close to the true one; the
// reported ones are kept exactly.
constexpr double kFoundCrossingHours = 1e-9;

void expect_spans(const std::vector<BandSpan>& got, const std::vector<Span>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].begin_hours, want[i].begin, kFoundCrossingHours);
        EXPECT_NEAR(got[i].end_hours, want[i].end, kFoundCrossingHours);
        EXPECT_EQ(got[i].band, want[i].band);
    }
}

const ChartColumn* column_on(const YearChart& chart, int y, unsigned m, unsigned d)
{
    for (const ChartColumn& column : chart.columns) {
        if (column.date.value == civil::ole_days(y, m, d)) {
            return &column;
        }
    }
    return nullptr;
}

}  // namespace

TEST(BandOfAltitude, StepsAtEachTwilightBoundary)
{
    struct Case {
        double altitude_deg;
        SkyBand expected;
    };
    const Case cases[] = {
        {-90, SkyBand::night},
        {-30, SkyBand::night},
        {-18.01, SkyBand::night},
        {-17.99, SkyBand::astronomical},
        {-12.01, SkyBand::astronomical},
        {-11.99, SkyBand::nautical},
        {-6.01, SkyBand::nautical},
        {-5.99, SkyBand::civil},
        {-0.84, SkyBand::civil},
        {-0.83, SkyBand::day},
        {0, SkyBand::day},
        {90, SkyBand::day},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude_deg);
        EXPECT_EQ(band_of_altitude(c.altitude_deg), c.expected);
    }
}

TEST(SkyBands, FollowTheCrossingsAndFindThoseNotReported)
{
    using B = SkyBand;
    constexpr double kRise = astro::kSunRiseAltitude;
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> altitude;  // (hour, degrees), straight between
        std::vector<SunCrossing> crossings;
        std::vector<Span> expected;
    };
    const std::vector<std::pair<double, double>> mid_latitude = {{0, -30},     {4, -18},    {4.5, -12},  {5, -6},
                                                                 {5.5, kRise}, {12, 40},    {19, kRise}, {19.5, -6},
                                                                 {20, -12},    {20.5, -18}, {24, -30}};
    const std::vector<Span> mid_latitude_spans = {
        {0, 4, B::night},        {4, 4.5, B::astronomical},   {4.5, 5, B::nautical},
        {5, 5.5, B::civil},      {5.5, 19, B::day},           {19, 19.5, B::civil},
        {19.5, 20, B::nautical}, {20, 20.5, B::astronomical}, {20.5, 24, B::night}};
    const Case cases[] = {
        {"a mid-latitude day, given out of order",
         mid_latitude,
         {{19, 3, false},
          {4, 0, true},
          {5.5, 3, true},
          {4.5, 1, true},
          {20.5, 0, false},
          {5, 2, true},
          {20, 1, false},
          {19.5, 2, false}},
         mid_latitude_spans},
        {"polar day: no crossing, one full band", {{0, 10}, {24, 10}}, {}, {{0, 24, B::day}}},
        {"polar night: no crossing, one full band", {{0, -30}, {24, -30}}, {}, {{0, 24, B::night}}},
        // The evening's astronomical dusk falls after midnight and the
        // night before never got dark: no night band at all.
        {"a boundary missing on one side",
         {{0, -15}, {2, -12}, {3, -6}, {4, kRise}, {12, 30}, {21, kRise}, {22, -6}, {23.5, -12}, {24, -13}},
         {{2, 1, true}, {3, 2, true}, {4, 3, true}, {21, 3, false}, {22, 2, false}, {23.5, 1, false}},
         {{0, 2, B::astronomical},
          {2, 3, B::nautical},
          {3, 4, B::civil},
          {4, 21, B::day},
          {21, 22, B::civil},
          {22, 23.5, B::nautical},
          {23.5, 24, B::astronomical}}},
        {"the Sun only dips into nautical twilight around noon",
         {{0, -17}, {11, -12}, {12, -11}, {13, -12}, {24, -17}},
         {{11, 1, true}, {13, 1, false}},
         {{0, 11, B::astronomical}, {11, 13, B::nautical}, {13, 24, B::astronomical}}},
        {"a crossing at the very start leaves no empty span",
         {{0, kRise}, {6, 20}, {12, kRise}, {24, -3}},
         {{0, 3, true}, {12, 3, false}},
         {{0, 12, B::day}, {12, 24, B::civil}}},
        {"a crossing at the very end", {{0, -3}, {24, kRise}}, {{24, 3, true}}, {{0, 24, B::civil}}},
        {"crossings outside the column are ignored",
         {{0, -30}, {6, -18}, {24, -14}},
         {{-1, 0, true}, {25, 0, true}, {6, 0, true}},
         {{0, 6, B::night}, {6, 24, B::astronomical}}},
        // The observer keeps one crossing of each kind per date: the ones
        // it did not report are found on the altitude.
        {"two evening crossings not reported",
         mid_latitude,
         {{4, 0, true}, {4.5, 1, true}, {5, 2, true}, {5.5, 3, true}, {19, 3, false}, {20.5, 0, false}},
         mid_latitude_spans},
        {"the Sun below the boundary at the start although the first crossing says otherwise",
         {{0, -19}, {0.5, -18}, {2, -12}, {12, -8}, {24, -13}},
         {{2, 1, true}, {21.6, 1, false}},
         {{0, 0.5, B::night}, {0.5, 2, B::astronomical}, {2, 21.6, B::nautical}, {21.6, 24, B::astronomical}}},
        {"a night's dusk lost to a later one of the next date",
         {{0, 10}, {9.9, kRise}, {12.5, -6}, {13.5, -8}, {14.25, -6}, {15, kRise}, {24, 40}},
         {{9.9, 3, false}, {14.25, 2, true}, {15, 3, true}},
         {{0, 9.9, B::day},
          {9.9, 12.5, B::civil},
          {12.5, 14.25, B::nautical},
          {14.25, 15, B::civil},
          {15, 24, B::day}}},
        {"a morning sunrise lost to a later one of its date",
         {{0, 40}, {9.9, kRise}, {11, -1.6}, {12.75, kRise}, {24, 44}},
         {{9.9, 3, false}},
         {{0, 9.9, B::day}, {9.9, 12.75, B::civil}, {12.75, 24, B::day}}},
        {"a crossing the altitude does not bear out leaves no trace",
         {{0, 10}, {24, 10}},
         {{10, 3, true}},
         {{0, 24, B::day}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto altitude_at = [&c](double hours) {
            for (std::size_t i = 1; i < c.altitude.size(); ++i) {
                const auto [h0, a0] = c.altitude[i - 1];
                const auto [h1, a1] = c.altitude[i];
                if (hours <= h1 || i + 1 == c.altitude.size()) {
                    return a0 + (a1 - a0) * (hours - h0) / (h1 - h0);
                }
            }
            return c.altitude.front().second;
        };
        expect_spans(sky_bands(centre_margin(altitude_at), c.crossings), c.expected);
    }
}

TEST(YearChart, DrawsEveryColumnAsTheSunsAltitudeSteppingOneBandAtATime)
{
    // Sites from the equator to both poles, where every kind of polar day,
    // polar night and one-sided twilight occurs somewhere in the year.
    struct Site {
        double latitude, longitude, zone;
    };
    const Site sites[] = {
        {0, 0, 0},
        {38.34416, 122.70638, -8},
        {-33.86, -151.21, 10},
        {64.13, 21.94, 0},
        {66.8, -15, 0},
        {78, -15.6, 1},
        {80, 0, 0},
        {89, 0, 0},
        {-77.85, -166.67, 12},
    };
    for (const Site& site : sites) {
        for (const int year : {2001, 2024}) {
            for (const bool by_night : {false, true}) {
                const RunParameters p{site.latitude, site.longitude, site.zone, year, 1, true, by_night};
                SCOPED_TRACE(describe(p));
                astro observer;
                const YearChart chart = year_chart(p, observer);
                const std::vector<OleDate> dates = period_dates(p);
                ASSERT_EQ(chart.columns.size(), dates.size());
                const double sin_lat = std::sin(site.latitude * kPi / 180);
                const double cos_lat = std::cos(site.latitude * kPi / 180);
                for (std::size_t i = 0; i < chart.columns.size(); ++i) {
                    const ChartColumn& column = chart.columns[i];
                    SCOPED_TRACE(column.date.format_date("%Y-%m-%d"));
                    ASSERT_EQ(column.date.value, dates[i].value);
                    ASSERT_FALSE(column.bands.empty());
                    EXPECT_EQ(column.bands.front().begin_hours, 0);
                    EXPECT_EQ(column.bands.back().end_hours, kHoursPerDay);
                    observer.set_date(column.date);
                    const double midnight = observer.get_midnight_mjd();
                    for (std::size_t b = 0; b < column.bands.size(); ++b) {
                        const BandSpan& span = column.bands[b];
                        EXPECT_LT(span.begin_hours, span.end_hours);
                        if (b > 0) {
                            // No gap, no overlap; the Sun's altitude is
                            // continuous, so it passes through every band.
                            EXPECT_EQ(span.begin_hours, column.bands[b - 1].end_hours);
                            const int step = static_cast<int>(span.band) - static_cast<int>(column.bands[b - 1].band);
                            EXPECT_TRUE(step == 1 || step == -1)
                                << "band " << static_cast<int>(column.bands[b - 1].band) << " then "
                                << static_cast<int>(span.band);
                        }
                        // The Sun at the middle of the span stands in its band.
                        const double hour = column_start_hour(by_night) + (span.begin_hours + span.end_hours) / 2;
                        const double sine =
                            astro::sine_of_altitude(astro::kSun, midnight, hour, site.longitude, cos_lat, sin_lat);
                        const double altitude = std::asin(sine) * 180 / kPi;
                        const int band = static_cast<int>(span.band);
                        EXPECT_LE(static_cast<int>(band_of_altitude(altitude - kInterpolationSlackDeg)), band)
                            << "the Sun at " << altitude << " deg is above band " << band << " at hour " << hour;
                        EXPECT_GE(static_cast<int>(band_of_altitude(altitude + kInterpolationSlackDeg)), band)
                            << "the Sun at " << altitude << " deg is below band " << band << " at hour " << hour;
                    }
                }
            }
        }
    }
}

TEST(YearChart, DrawsPolarDaysAndNightsAsOneFullBandOrLeavesTheBandOut)
{
    struct Case {
        double latitude;
        int year;
        unsigned month, day;
        bool by_night;
        std::vector<SkyBand> bands;  // in time order
    };
    using B = SkyBand;
    const Case cases[] = {
        // At 80 N on 21 June 2001 the observer finds no crossing at all,
        // and on 21 December only the astronomical ones.
        {80, 2001, 6, 21, false, {B::day}},
        {80, 2001, 6, 21, true, {B::day}},
        {80, 2001, 12, 21, false, {B::night, B::astronomical, B::night}},
        {80, 2001, 12, 21, true, {B::astronomical, B::night, B::astronomical}},
        {89, 2001, 12, 21, false, {B::night}},
        {89, 2001, 12, 21, true, {B::night}},
        {-89, 2001, 6, 21, false, {B::night}},
        {-89, 2001, 12, 21, true, {B::day}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << " " << c.year << "-" << c.month << "-" << c.day
                                        << (c.by_night ? " by night" : " by day"));
        astro observer;
        const YearChart chart =
            year_chart({c.latitude, 0, 0, c.year, static_cast<int>(c.month), false, c.by_night}, observer);
        const ChartColumn* column = column_on(chart, c.year, c.month, c.day);
        ASSERT_NE(column, nullptr);
        std::vector<SkyBand> bands;
        for (const BandSpan& span : column->bands) {
            bands.push_back(span.band);
        }
        EXPECT_EQ(bands, c.bands);
    }
}

// On the event ephemeris a column's bands are the Sun's as that ephemeris
// places it, where the observer's series would put it in another band: a
// site is sought, by bisection on the latitude, where at the column's start
// (midnight by day, noon by night, the Sun at its lowest or highest) the
// two place the Sun either side of a boundary. The column then starts in
// the ephemeris' band, and the Sun at the middle of each span stands in
// that span's band on the ephemeris.
TEST(YearChart, OnTheEventEphemerisTheBandsFollowItsAltitude)
{
    constexpr double kSlackDeg = 0.01;
    constexpr double kOleDayMjd = 15018;  // 1899-12-30, the OLE epoch
    const Ephemeris& precise = precise_ephemeris();
    struct Case {
        unsigned month, day;
        bool by_night;
        int boundary;
        double south, north;  // latitudes either side of the boundary
    };
    const Case cases[] = {
        {6, 21, false, 0, 40, 60},  // the Sun at midnight through -18
        {6, 5, false, 3, 60, 70},   // the midnight sun's limb on the horizon
        {12, 10, true, 2, 65, 80},  // the Sun at noon through -6
        {12, 21, true, 1, 70, 85},  // and through -12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "2027-" << c.month << "-" << c.day << (c.by_night ? " by night" : " by day")
                                        << " boundary " << c.boundary);
        RunParameters p{c.south, 0, 0, 2027, static_cast<int>(c.month), false, c.by_night};
        p.first_day = static_cast<int>(c.day);
        p.range_days = 1;
        p.ephemeris = &precise;
        p.event_ephemeris = &precise;
        const double start_mjd = civil::ole_days(2027, c.month, c.day) + kOleDayMjd + (c.by_night ? 0.5 : 0.0);
        // Degrees above each boundary, on the ephemeris (the day band's
        // from the upper limb at the run's horizon) and on the observer's
        // series (the centre at -50').
        const auto precise_above = [&](double latitude, int boundary) {
            const SeenBody sun = seen_body(precise, SkyBody::sun, start_mjd, GeodeticSite(latitude, 0));
            return boundary == 3 ? sun.altitude_deg + sun.semi_diameter_deg - limb_rise_altitude_deg(p)
                                 : sun.altitude_deg - kBandBoundaryAltitudes[boundary];
        };
        const auto compact_above = [&](double latitude) {
            const double sine = astro::sine_of_altitude(astro::kSun, start_mjd, 0, 0, std::cos(latitude * kPi / 180),
                                                        std::sin(latitude * kPi / 180));
            return std::asin(sine) * 180 / kPi - kBandBoundaryAltitudes[c.boundary];
        };
        const auto latitude_where = [&](double margin_deg) {
            double low = c.south, high = c.north;
            const bool rising = precise_above(high, c.boundary) > precise_above(low, c.boundary);
            for (int i = 0; i < 60; ++i) {
                const double middle = (low + high) / 2;
                ((precise_above(middle, c.boundary) > margin_deg) == rising ? high : low) = middle;
            }
            return (low + high) / 2;
        };
        // Where the ephemeris puts the Sun on the boundary the series puts
        // it off by `gap`; half that gap the other way parts the two.
        const double gap = compact_above(latitude_where(0));
        ASSERT_GT(std::fabs(gap), 1e-5) << "the two readings agree here: no test";
        p.latitude = latitude_where(-gap / 2);
        ASSERT_LT(precise_above(p.latitude, c.boundary) * compact_above(p.latitude), 0);
        SCOPED_TRACE(p.latitude);

        const auto band_on_ephemeris = [&](double hours) {
            const SeenBody sun = seen_body(precise, SkyBody::sun, start_mjd + hours / 24, GeodeticSite(p.latitude, 0));
            const auto at = [&](double slack) {
                int band = 0;
                for (int b = 0; b < 4; ++b) {
                    const double above = b == 3 ? sun.altitude_deg + sun.semi_diameter_deg - limb_rise_altitude_deg(p)
                                                : sun.altitude_deg - kBandBoundaryAltitudes[b];
                    band += above + slack >= 0 ? 1 : 0;
                }
                return band;
            };
            return std::pair{at(-kSlackDeg), at(kSlackDeg)};
        };
        astro observer;
        const std::vector<PeriodRow> rows = walk_period(p, observer);
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].start_mjd, start_mjd);
        const YearChart chart = year_chart(p, rows);
        ASSERT_EQ(chart.columns.size(), 1u);
        const std::vector<BandSpan>& bands = chart.columns[0].bands;
        ASSERT_FALSE(bands.empty());
        const int expected_first = c.boundary + (precise_above(p.latitude, c.boundary) >= 0 ? 1 : 0);
        EXPECT_EQ(static_cast<int>(bands.front().band), expected_first);
        for (const BandSpan& span : bands) {
            const double middle = (span.begin_hours + span.end_hours) / 2;
            const auto [lowest, highest] = band_on_ephemeris(middle);
            EXPECT_LE(lowest, static_cast<int>(span.band)) << "at hour " << middle;
            EXPECT_GE(highest, static_cast<int>(span.band)) << "at hour " << middle;
        }
    }
}

TEST(YearChart, MarksTheSameSunAndMoonTimesAsTheTable)
{
    const RunParameters by_day{38.34416, 122.70638, -8, 2001, 5, false, false};
    const RunParameters by_night{38.34416, 122.70638, -8, 2001, 5, false, true};
    astro observer;
    const YearChart day_chart = year_chart(by_day, observer);
    const YearChart night_chart = year_chart(by_night, observer);
    ASSERT_EQ(day_chart.columns.size(), 31u);
    ASSERT_EQ(night_chart.columns.size(), 31u);
    const auto hours_of = [](double value) {
        return value < 0 ? std::vector<double>{} : std::vector<double>{value * kHoursPerDay};
    };
    const std::optional<SkySite> site = SkySite::take(observer, 38.34416, 122.70638, -8);
    ASSERT_TRUE(site.has_value());
    for (std::size_t i = 0; i < 31; ++i) {
        const OleDate date = day_chart.columns[i].date;
        SCOPED_TRACE(date.format_date("%Y-%m-%d"));
        OleDate next = date;
        next.add_days(1);
        const DayEvents today = ask_date(*site, date);
        const DayEvents night = night_events(today, ask_date(*site, next));

        // By day the day band runs from sunrise to sunset, and the night
        // band from astronomical dusk to midnight.
        const std::vector<BandSpan>& bands = day_chart.columns[i].bands;
        ASSERT_EQ(bands.size(), 9u);
        EXPECT_EQ(bands[4].band, SkyBand::day);
        EXPECT_EQ(bands[4].begin_hours, today.sunrise * kHoursPerDay);
        EXPECT_EQ(bands[4].end_hours, today.sunset * kHoursPerDay);
        EXPECT_EQ(bands[8].begin_hours, today.astronomical_dusk * kHoursPerDay);
        EXPECT_EQ(day_chart.columns[i].moonrise_hours, hours_of(today.moonrise));
        EXPECT_EQ(day_chart.columns[i].moonset_hours, hours_of(today.moonset));

        // By night, counted from noon as the table's own values are.
        const std::vector<BandSpan>& night_bands = night_chart.columns[i].bands;
        ASSERT_EQ(night_bands.size(), 9u);
        EXPECT_EQ(night_bands[0].end_hours, night.sunset * kHoursPerDay);
        EXPECT_EQ(night_bands[4].band, SkyBand::night);
        EXPECT_EQ(night_bands[4].begin_hours, night.astronomical_dusk * kHoursPerDay);
        EXPECT_EQ(night_bands[4].end_hours, night.astronomical_dawn * kHoursPerDay);
        EXPECT_EQ(night_bands[8].begin_hours, night.sunrise * kHoursPerDay);
        EXPECT_EQ(night_chart.columns[i].moonrise_hours, hours_of(night.moonrise));
        EXPECT_EQ(night_chart.columns[i].moonset_hours, hours_of(night.moonset));
    }
}

// The Moon's band lies where the Sun is in the night band and the Moon is
// above the horizon, and nowhere else in the night band: sampled on the
// engine's own altitudes, a minute clear of each end.
TEST(YearChart, MoonlitNightIsTheNightBandWhileTheMoonIsUp)
{
    constexpr double kClearHours = 1.0 / 60;
    constexpr double kSlackDeg = 0.05;
    constexpr int kSamples = 12;
    const RunParameters cases[] = {
        {32.22, 110.97, -7, 2027, 3, false, true},
        {38.34416, 122.70638, -8, 2001, 1, true, true},
        {69.65, -18.96, 1, 2027, 12, false, false},
        {69.65, -18.96, 1, 2027, 1, true, true},
    };
    for (const RunParameters& p : cases) {
        SCOPED_TRACE(describe(p));
        astro observer;
        const std::vector<PeriodRow> rows = walk_period(p, observer);
        const YearChart chart = year_chart(p, rows);
        ASSERT_EQ(chart.columns.size(), rows.size());
        std::size_t moonlit_columns = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const ChartColumn& column = chart.columns[i];
            SCOPED_TRACE(column.date.format_date("%Y-%m-%d"));
            const double start_mjd = rows[i].today.midnight_mjd + column_start_hour(p.by_night) / kHoursPerDay;
            const auto altitude = [&](int body, double hours) {
                return std::asin(astro::sine_of_altitude(body, start_mjd, hours, p.longitude,
                                                         std::cos(p.latitude * kPi / 180),
                                                         std::sin(p.latitude * kPi / 180))) *
                       180 / kPi;
            };
            const auto moonlit_at = [&](double hours) {
                for (const HourSpan& s : column.moonlit_night) {
                    if (hours >= s.begin_hours && hours <= s.end_hours) {
                        return true;
                    }
                }
                return false;
            };
            moonlit_columns += column.moonlit_night.empty() ? 0 : 1;
            for (const BandSpan& band : column.bands) {
                if (band.band != SkyBand::night) {
                    for (const HourSpan& s : column.moonlit_night) {
                        EXPECT_FALSE(s.begin_hours < band.end_hours && band.begin_hours < s.end_hours)
                            << "moonlight over a twilight or day band";
                    }
                    continue;
                }
                for (int k = 0; k < kSamples; ++k) {
                    const double hours = band.begin_hours + (band.end_hours - band.begin_hours) * (k + 0.5) / kSamples;
                    bool near_edge = false;
                    for (const double edge : column.moonrise_hours) {
                        near_edge = near_edge || std::fabs(hours - edge) < kClearHours;
                    }
                    for (const double edge : column.moonset_hours) {
                        near_edge = near_edge || std::fabs(hours - edge) < kClearHours;
                    }
                    if (near_edge) {
                        continue;
                    }
                    if (moonlit_at(hours)) {
                        EXPECT_GT(altitude(astro::kMoon, hours), astro::kMoonRiseAltitude - kSlackDeg) << hours;
                    } else {
                        EXPECT_LT(altitude(astro::kMoon, hours), astro::kMoonRiseAltitude + kSlackDeg) << hours;
                    }
                }
            }
        }
        // Not a vacuous check: the Moon is up in a good part of the nights
        // (at Tromsø only the winter half has a night band at all).
        EXPECT_GT(moonlit_columns, rows.size() / 4);
    }
}

// New and full moons sit in the column whose 24 hours hold them, at their
// hour: a year has twelve or thirteen of each.
TEST(YearChart, MarksEachNewAndFullMoonInItsColumn)
{
    for (const bool by_night : {false, true}) {
        const RunParameters p{32.22, 110.97, -7, 2027, 1, true, by_night};
        SCOPED_TRACE(describe(p));
        astro observer;
        const std::vector<PeriodRow> rows = walk_period(p, observer);
        const YearChart chart = year_chart(p, rows);
        std::size_t new_moons = 0;
        std::size_t full_moons = 0;
        double previous = -1;
        for (const ChartPhase& phase : chart.phases) {
            ASSERT_LT(phase.column, rows.size());
            EXPECT_GE(phase.hours, 0);
            EXPECT_LT(phase.hours, kHoursPerDay);
            const double mjd =
                rows[phase.column].today.midnight_mjd + (column_start_hour(by_night) + phase.hours) / kHoursPerDay;
            EXPECT_GT(mjd, previous);
            previous = mjd;
            const std::vector<PhaseInstant> exact =
                principal_phases(compact_ephemeris(), mjd - 1.0 / 86400, mjd + 1.0 / 86400);
            ASSERT_EQ(exact.size(), 1u);
            EXPECT_EQ(exact[0].phase, phase.phase);
            (phase.phase == PrincipalPhase::new_moon ? new_moons : full_moons) += 1;
        }
        // 2027: thirteen new moons (7 January to 27 December) and twelve full.
        EXPECT_EQ(new_moons, 13u);
        EXPECT_EQ(full_moons, 12u);
    }
}

}  // namespace velnor
