// A chart column redrawn in a zone's clock time on the days its clocks
// change.

#include "formats/clock_time_column.h"

#include <gtest/gtest.h>

#include <vector>

namespace velnor {

namespace {

constexpr std::int32_t kHour = 3600;
// Any instant will do for the column's start: midnight at the standard
// offset, +1 hour.
constexpr std::int64_t kStart = 1806105600 - kHour;
constexpr std::int64_t kPreviousStart = kStart - 24 * kHour;

struct Span {
    double begin, end;
    SkyBand band;
};

void expect_bands(const ChartColumn& column, const std::vector<Span>& expected)
{
    ASSERT_EQ(column.bands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(column.bands[i].begin_hours, expected[i].begin) << i;
        EXPECT_DOUBLE_EQ(column.bands[i].end_hours, expected[i].end) << i;
        EXPECT_EQ(column.bands[i].band, expected[i].band) << i;
    }
}

// The day before: night at its end. The day: night to 05:00 standard, day after.
const ChartColumn kPrevious{{}, {{0, 20, SkyBand::day}, {20, 24, SkyBand::night}}, {}, {}, {{22, 24}}, 40.0};
const ChartColumn kCurrent{{}, {{0, 5, SkyBand::night}, {5, 24, SkyBand::day}}, {1.5, 2.5}, {}, {{0, 3}}, 41.0};

}  // namespace

// Spring: +1 until 01:00 standard, +2 after. The clock skips an hour, left
// blank; everything after it sits an hour lower.
TEST(ClockTimeColumn, LeavesTheSkippedHourBlankInSpring)
{
    const ZoneClock spring{"spring", {{0, kHour}, {kStart + kHour, 2 * kHour}}};
    const ChartColumn column = clock_time_column(kPrevious, kPreviousStart, kCurrent, kStart, kHour, spring);
    expect_bands(column, {{0, 1, SkyBand::night}, {2, 6, SkyBand::night}, {6, 24, SkyBand::day}});
    EXPECT_EQ(column.moonrise_hours, (std::vector<double>{2.5, 3.5}));
    // The Moon lights the night from midnight to 03:00 standard: split by the skipped hour.
    ASSERT_EQ(column.moonlit_night.size(), 2u);
    EXPECT_DOUBLE_EQ(column.moonlit_night[0].begin_hours, 0);
    EXPECT_DOUBLE_EQ(column.moonlit_night[0].end_hours, 1);
    EXPECT_DOUBLE_EQ(column.moonlit_night[1].begin_hours, 2);
    EXPECT_DOUBLE_EQ(column.moonlit_night[1].end_hours, 4);
    EXPECT_EQ(column.moon_illuminated_percent, 41.0);
}

// Autumn: +2 until 02:00 standard (03:00 on the clock), +1 after. The top
// hour is the day before's end; the repeated hour shows its second pass.
TEST(ClockTimeColumn, TakesTheTopFromTheDayBeforeAndRepeatsAnHourInAutumn)
{
    const ZoneClock autumn{"autumn", {{0, 2 * kHour}, {kStart + 2 * kHour, kHour}}};
    const ChartColumn column = clock_time_column(kPrevious, kPreviousStart, kCurrent, kStart, kHour, autumn);
    expect_bands(column, {{0, 5, SkyBand::night}, {5, 24, SkyBand::day}});
    // 01:30 standard is 02:30 on the clock before the change; 02:30
    // standard is 02:30 again after it.
    EXPECT_EQ(column.moonrise_hours, (std::vector<double>{2.5, 2.5}));
}

// A day in summer, no change: an hour lower throughout, the top from the
// day before.
TEST(ClockTimeColumn, MovesASummerDayByTheDaylightSaving)
{
    const ZoneClock summer{"summer", {{0, 2 * kHour}}};
    const ChartColumn column = clock_time_column(kPrevious, kPreviousStart, kCurrent, kStart, kHour, summer);
    expect_bands(column, {{0, 6, SkyBand::night}, {6, 24, SkyBand::day}});
    EXPECT_EQ(column.moonrise_hours, (std::vector<double>{2.5, 3.5}));
}

// The marks --figures asks for move as the Moon's events and spans do: in
// summer a transit and a solunar major period at the end of the day before
// come in at the top, and in spring the skipped hour splits a period.
TEST(ClockTimeColumn, MovesTheTransitTicksAndSolunarStripsAsTheMoonsEvents)
{
    ChartColumn previous = kPrevious;
    previous.moon_transit_hours = {23.5};
    previous.solunar_major = {{22.8, 24}};
    ChartColumn current = kCurrent;
    current.moon_transit_hours = {0.5, 12, 23.4};
    current.solunar_major = {{0, 1.5}, {11, 13}, {23, 24}};
    struct Case {
        const char* name;
        ZoneClock clock;
        std::vector<double> transits;
        std::vector<HourSpan> periods;
    };
    const Case cases[] = {
        // An hour lower all day: 23:30 the day before is 00:30, 23:24 is the next day's.
        {"summer", {"summer", {{0, 2 * kHour}}}, {0.5, 1.5, 13}, {{0, 1}, {1, 2.5}, {12, 14}}},
        // From 01:00 standard the clock skips to 03:00.
        {"spring", {"spring", {{0, kHour}, {kStart + kHour, 2 * kHour}}}, {0.5, 13}, {{0, 1}, {2, 2.5}, {12, 14}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartColumn column = clock_time_column(previous, kPreviousStart, current, kStart, kHour, c.clock);
        EXPECT_EQ(column.moon_transit_hours, c.transits);
        const std::vector<HourSpan>& periods = column.solunar_major;
        ASSERT_EQ(periods.size(), c.periods.size());
        for (std::size_t i = 0; i < periods.size(); ++i) {
            EXPECT_DOUBLE_EQ(periods[i].begin_hours, c.periods[i].begin_hours) << i;
            EXPECT_DOUBLE_EQ(periods[i].end_hours, c.periods[i].end_hours) << i;
        }
    }
}

}  // namespace velnor
