#include "formats/calendar_events.h"

#include <chrono>

#include <gtest/gtest.h>

namespace velnor {

namespace {

constexpr std::int32_t kHour = 3600;

// Unix seconds of a UT date and time, by the standard library's calendar.
std::int64_t utc(int year, unsigned month, unsigned day, int hour, int minute = 0, int second = 0)
{
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return duration_cast<seconds>(date.time_since_epoch()).count() + hour * kHour + minute * 60 + second;
}

struct RepeatedTimeCase {
    const char* name;
    ZoneClock clock;
    std::int64_t instant;
    std::int64_t first_instant;  // what RFC 5545 reads from the instant's clock time
};

}  // namespace

TEST(FirstInstantOfClockTime, IsTheFirstPassOfARepeatedClockTime)
{
    // Berlin's 2028: +01:00, +02:00 from 26 March 01:00 UT, +01:00 again
    // from 29 October 01:00 UT, when 02:00 to 03:00 passes twice.
    const ZoneClock berlin{"Europe/Berlin",
                           {{0, kHour}, {utc(2028, 3, 26, 1), 2 * kHour}, {utc(2028, 10, 29, 1), kHour}}};
    // A clock that moves back two hours (Antarctica/Troll's October).
    const ZoneClock troll{"Antarctica/Troll", {{0, 2 * kHour}, {utc(2030, 10, 27, 1), 0}}};
    // A clock that moves back a whole day: Sitka's 18 October 1867 passed
    // twice when Alaska left Russian for American time.
    constexpr std::int32_t kRussianAlaska = 14 * kHour + 58 * 60 + 47;
    constexpr std::int32_t kAmericanAlaska = -(9 * kHour + 1 * 60 + 13);
    const ZoneClock sitka{"America/Sitka", {{0, kRussianAlaska}, {utc(1867, 10, 18, 9, 1, 13), kAmericanAlaska}}};
    const RepeatedTimeCase cases[] = {
        {"second pass of Berlin's 02:42:22", berlin, utc(2028, 10, 29, 1, 42, 22), utc(2028, 10, 29, 0, 42, 22)},
        {"first pass of Berlin's 02:42:22", berlin, utc(2028, 10, 29, 0, 42, 22), utc(2028, 10, 29, 0, 42, 22)},
        {"Berlin's 03:30 after the repeat", berlin, utc(2028, 10, 29, 2, 30), utc(2028, 10, 29, 2, 30)},
        {"Berlin's last second before it", berlin, utc(2028, 10, 28, 23, 59, 59), utc(2028, 10, 28, 23, 59, 59)},
        {"Berlin in summer", berlin, utc(2028, 7, 1, 12), utc(2028, 7, 1, 12)},
        {"Berlin's spring change", berlin, utc(2028, 3, 26, 1, 30), utc(2028, 3, 26, 1, 30)},
        {"Troll's 02:10 second pass", troll, utc(2030, 10, 27, 2, 10), utc(2030, 10, 27, 0, 10)},
        {"Troll's 01:00 at its change", troll, utc(2030, 10, 27, 1), utc(2030, 10, 26, 23)},
        {"Troll's 03:00 after it", troll, utc(2030, 10, 27, 3), utc(2030, 10, 27, 3)},
        {"Sitka's second 18 October", sitka, utc(1867, 10, 18, 21), utc(1867, 10, 17, 21)},
        {"Sitka's first 18 October", sitka, utc(1867, 10, 17, 21), utc(1867, 10, 17, 21)},
    };
    for (const RepeatedTimeCase& c : cases) {
        const std::int64_t local = c.instant + c.clock.offset_at(c.instant);
        EXPECT_EQ(first_instant_of_clock_time(c.clock, local, c.instant), c.first_instant) << c.name;
    }
}

}  // namespace velnor
