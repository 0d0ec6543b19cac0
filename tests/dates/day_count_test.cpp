#include "dates/day_count.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velnor {

// Rounded down on both sides of zero, where plain division rounds towards it.
TEST(DayCount, FloorQuotientRoundsDownBeforeAnEpochToo)
{
    struct Case {
        std::int64_t a;
        std::int64_t b;
        std::int64_t quotient;
    };
    const Case cases[] = {
        {0, 86400, 0},       {86399, 86400, 0},   {86400, 86400, 1}, {-1, 86400, -1},
        {-86400, 86400, -1}, {-86401, 86400, -2}, {7, 2, 3},         {-7, 2, -4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(floor_quotient(c.a, c.b), c.quotient) << c.a << " / " << c.b;
    }
}

// The OLE count's day is its value rounded down, and before 30 December
// 1899 too; the Unix epoch is OLE day 25569.
TEST(DayCount, WholeDaysAndTheirMidnightsInUnixSeconds)
{
    struct Case {
        double ole_value;
        std::int64_t day;
    };
    const Case cases[] = {{25569.0, 25569}, {25569.999, 25569}, {0.25, 0}, {-0.25, -1}, {-657434.5, -657435}};
    for (const Case& c : cases) {
        OleDate date;
        date.value = c.ole_value;
        EXPECT_EQ(whole_ole_day(date), c.day) << c.ole_value;
    }
    EXPECT_EQ(unix_seconds_of_ole_day(25569), 0);
    EXPECT_EQ(unix_seconds_of_ole_day(25570), 86400);
    EXPECT_EQ(unix_seconds_of_ole_day(25568), -86400);
    // 2027-01-01 00:00 UT.
    OleDate new_year;
    new_year.set_date_time(2027, 1, 1, 0, 0, 0);
    EXPECT_EQ(unix_seconds_of_ole_day(whole_ole_day(new_year)), 1798761600);
}

}  // namespace velnor
