#include "dates/zone_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace velnor {

namespace {

constexpr std::int32_t kHour = 3600;

// London's kind of year: an hour of daylight saving between two changes.
const ZoneClock kLondon{"Europe/London", {{100, 0, 0}, {1000, kHour, kHour}, {2000, 0, 0}}};

// Unix seconds of a date and time counted as UT, by the standard library's calendar.
std::int64_t seconds_of(int year, unsigned month, unsigned day, int hour, int minute = 0)
{
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return duration_cast<seconds>(date.time_since_epoch()).count() + hour * kHour + minute * 60;
}

struct WallTimeCase {
    const char* name;
    const ZoneClock* clock;
    std::int64_t wall;   // the clock time, counted as if UT
    std::int64_t first;  // the first instant showing it or later
    std::int64_t from;   // the instant from which on it shows it or later
};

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

// Where a wall time is first shown (a calendar's reading of a repeated
// time names its first pass) and from when on it is shown (where a date's
// row begins): the same but for a time the clock shows twice.
TEST(ZoneClock, TellsWhereAWallTimeIsFirstShownAndFromWhenOn)
{
    // Berlin's 2028: summer time from 26 March 01:00 UT (02:00 to 03:00
    // never shown) to 29 October 01:00 UT (02:00 to 03:00 shown twice).
    const ZoneClock berlin{"Europe/Berlin",
                           {{0, kHour}, {seconds_of(2028, 3, 26, 1), 2 * kHour}, {seconds_of(2028, 10, 29, 1), kHour}}};
    // Apia crossed the date line at 30 December 2011 10:00 UT: 29 December
    // 24:00 at -10 became 31 December 00:00 at +14, 30 December never shown.
    const ZoneClock apia{"Pacific/Apia", {{0, -10 * kHour}, {seconds_of(2011, 12, 30, 10), 14 * kHour}}};
    // Santiago's clocks went on at midnight: 2027-09-05 00:00 became 01:00.
    const ZoneClock santiago{"America/Santiago", {{0, -4 * kHour}, {seconds_of(2027, 9, 5, 4), -3 * kHour}}};
    const ZoneClock none{"Etc/UTC", {}};
    const WallTimeCase cases[] = {
        {"Berlin's midnight in winter", &berlin, seconds_of(2028, 1, 1, 0), seconds_of(2027, 12, 31, 23),
         seconds_of(2027, 12, 31, 23)},
        {"Berlin's midnight in summer", &berlin, seconds_of(2028, 7, 1, 0), seconds_of(2028, 6, 30, 22),
         seconds_of(2028, 6, 30, 22)},
        {"Berlin's skipped 02:30", &berlin, seconds_of(2028, 3, 26, 2, 30), seconds_of(2028, 3, 26, 1),
         seconds_of(2028, 3, 26, 1)},
        {"Berlin's 03:00 after the gap", &berlin, seconds_of(2028, 3, 26, 3), seconds_of(2028, 3, 26, 1),
         seconds_of(2028, 3, 26, 1)},
        {"Berlin's repeated 02:30, first and second pass", &berlin, seconds_of(2028, 10, 29, 2, 30),
         seconds_of(2028, 10, 29, 0, 30), seconds_of(2028, 10, 29, 1, 30)},
        {"Berlin's 03:00 after the repeat", &berlin, seconds_of(2028, 10, 29, 3), seconds_of(2028, 10, 29, 2),
         seconds_of(2028, 10, 29, 2)},
        {"Apia's skipped 30 December", &apia, seconds_of(2011, 12, 30, 0), seconds_of(2011, 12, 30, 10),
         seconds_of(2011, 12, 30, 10)},
        {"Apia's 31 December, the same instant", &apia, seconds_of(2011, 12, 31, 0), seconds_of(2011, 12, 30, 10),
         seconds_of(2011, 12, 30, 10)},
        {"Apia's 29 December", &apia, seconds_of(2011, 12, 29, 0), seconds_of(2011, 12, 29, 10),
         seconds_of(2011, 12, 29, 10)},
        {"Santiago's skipped midnight", &santiago, seconds_of(2027, 9, 5, 0), seconds_of(2027, 9, 5, 4),
         seconds_of(2027, 9, 5, 4)},
        {"Santiago's next midnight", &santiago, seconds_of(2027, 9, 6, 0), seconds_of(2027, 9, 6, 3),
         seconds_of(2027, 9, 6, 3)},
        {"no changes: Universal Time", &none, seconds_of(2027, 6, 1, 0), seconds_of(2027, 6, 1, 0),
         seconds_of(2027, 6, 1, 0)},
    };
    for (const WallTimeCase& c : cases) {
        EXPECT_EQ(c.clock->first_instant_showing(c.wall), c.first) << c.name;
        EXPECT_EQ(c.clock->instant_reading_from(c.wall), c.from) << c.name;
    }
}

}  // namespace velnor
