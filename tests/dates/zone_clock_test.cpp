#include "dates/zone_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velnor {

namespace {

constexpr std::int32_t kHour = 3600;

// London's kind of year: an hour of daylight saving between two changes.
const ZoneClock kLondon{"Europe/London", {{100, 0, 0}, {1000, kHour, kHour}, {2000, 0, 0}}};

}  // namespace

TEST(ZoneClock, GivesTheChangeInForceAtEachInstant)
{
    struct Case {
        std::int64_t utc_seconds;
        std::int32_t offset;
        std::int32_t save;
    };
    // Before the first change the first holds; each change holds from its
    // own instant on, up to the second before the next.
    const Case cases[] = {
        {-5000, 0, 0},        {99, 0, 0},           {100, 0, 0},  {999, 0, 0},
        {1000, kHour, kHour}, {1999, kHour, kHour}, {2000, 0, 0}, {900000, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kLondon.offset_at(c.utc_seconds), c.offset) << c.utc_seconds;
        EXPECT_EQ(kLondon.save_at(c.utc_seconds), c.save) << c.utc_seconds;
        EXPECT_EQ(kLondon.standard_offset_at(c.utc_seconds), c.offset - c.save) << c.utc_seconds;
    }
    const ZoneClock none;
    EXPECT_EQ(none.offset_at(12345), 0);
    EXPECT_EQ(none.save_at(12345), 0);
    EXPECT_FALSE(none.saves_daylight_between(0, 100000));
}

TEST(ZoneClock, SavesDaylightWhereAChangeWithSavingFallsInsideTheSpan)
{
    const ZoneClock berlin{"Europe/Berlin", {{0, kHour, 0}, {1000, 2 * kHour, kHour}, {2000, kHour, 0}}};
    struct Case {
        std::int64_t from;
        std::int64_t to;
        bool saves;
    };
    // The span's end is not in it: a saving that starts there is outside.
    const Case cases[] = {
        {0, 999, false},   {0, 1000, false},    {0, 1001, true},    {1500, 1600, true},
        {999, 1001, true}, {2000, 5000, false}, {1999, 5000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(berlin.saves_daylight_between(c.from, c.to), c.saves) << c.from << ".." << c.to;
    }
}

}  // namespace velnor
