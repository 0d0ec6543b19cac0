// Where a clock's date begins: a fixed offset, a named zone's ordinary
// day, a change that skips midnight, one that reads the hour before
// midnight twice, and a day read twice.

#include "tables/run_clock.h"

#include <gtest/gtest.h>

namespace velnor {

namespace {

constexpr std::int32_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
// 2027-03-01 00:00 read as Unix seconds.
constexpr std::int64_t kMarch1 = 1803859200;

}  // namespace

TEST(RunClock, ADateBeginsWhereItsClockReadsItsMidnightFromThenOn)
{
    const struct {
        const char* name;
        std::int32_t before, after;
        std::int64_t change_at;        // instant of the change
        std::int64_t reading;          // the clock reading asked
        std::int64_t expected;         // the instant from which on it reads that or later
    } cases[] = {
        // A plain day at +1: its midnight, one hour before UT's.
        {"ordinary", kHour, kHour, kMarch1 + 5 * kDay, kMarch1, kMarch1 - kHour},
        // Midnight skipped (23:59:59 then 01:00): the date begins at the change.
        {"skipped midnight", -4 * kHour, -3 * kHour, kMarch1 + kDay + 4 * kHour, kMarch1 + kDay,
         kMarch1 + kDay + 4 * kHour},
        // 24:00 back to 23:00: the hour read twice is the earlier date's,
        // so the later date begins at the second midnight.
        {"repeated hour", -3 * kHour, -4 * kHour, kMarch1 + kDay + 3 * kHour, kMarch1 + kDay,
         kMarch1 + kDay + 4 * kHour},
        // A day read twice (a date-line jump eastward at 15:00, back to
        // 15:00 of the day before): the date begins when the clock reaches
        // it the second time.
        {"repeated day", 14 * kHour, -10 * kHour, kMarch1 + kHour, kMarch1, kMarch1 + 10 * kHour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZoneClock zone{"zone", {{0, c.before, 0}, {c.change_at, c.after, 0}}};
        const RunClock clock{&zone, c.before, 0};
        EXPECT_EQ(clock.instant_reading_from(c.reading), c.expected);
        // From then on the clock reads the date or later, and just before it earlier.
        EXPECT_GE(c.expected + clock.offset_at(c.expected), c.reading);
        EXPECT_LT(c.expected - 1 + clock.offset_at(c.expected - 1), c.reading);
    }
    const RunClock fixed{nullptr, 5 * kHour + 45 * 60, 5.75};
    EXPECT_EQ(fixed.instant_reading_from(kMarch1), kMarch1 - (5 * kHour + 45 * 60));
}

}  // namespace velnor
