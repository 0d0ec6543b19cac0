#include "formats/calendar_events.h"

#include <chrono>
#include <ostream>
#include <vector>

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

namespace velnor {

// How a failed check shows an onset.
void PrintTo(const ZoneOnset& o, std::ostream* out)
{
    *out << "{" << o.utc_seconds << ", " << o.offset_from_seconds << " -> " << o.offset_to_seconds
         << (o.daylight ? " daylight" : "") << "}";
}

// The onsets state the offset in force at the start, then each change
// inside the span that a reader can tell, on the clock it leaves.
TEST(ZoneOnsets, StartWithTheOffsetInForceThenFollowEachChangeInside)
{
    // London, 1968-1971: summer time from 18 February 1968, kept all
    // winter as British Standard Time (+01:00, no longer saving) from 27
    // October, then back to GMT on 31 October 1971. A change of the
    // zone's name alone (as a file may hold) changes nothing.
    const std::int64_t summer = utc(1968, 2, 18, 2);
    const std::int64_t standard = utc(1968, 10, 26, 23);
    const std::int64_t renamed = utc(1969, 6, 1, 0);
    const std::int64_t back = utc(1971, 10, 31, 2);
    const ZoneClock london{"Europe/London",
                           {{0, 0}, {summer, kHour, kHour}, {standard, kHour}, {renamed, kHour}, {back, 0}}};
    const struct {
        const char* name;
        std::int64_t from;
        std::int64_t to;
        std::vector<ZoneOnset> onsets;
    } cases[] = {
        {"all four years",
         utc(1968, 1, 1, 0),
         utc(1972, 1, 1, 0),
         {{utc(1968, 1, 1, 0), 0, 0, false},
          {summer, 0, kHour, true},
          {standard, kHour, kHour, false},
          {back, kHour, 0, false}}},
        {"a month in the summer", utc(1968, 7, 1, 0), utc(1968, 8, 1, 0), {{utc(1968, 7, 1, 0), kHour, kHour, true}}},
        {"from the change on", summer, utc(1968, 3, 1, 0), {{summer, kHour, kHour, true}}},
        {"up to the change", utc(1971, 10, 1, 0), back, {{utc(1971, 10, 1, 0), kHour, kHour, false}}},
        {"across the last change",
         utc(1971, 10, 1, 0),
         utc(1971, 11, 1, 0),
         {{utc(1971, 10, 1, 0), kHour, kHour, false}, {back, kHour, 0, false}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zone_onsets(london, c.from, c.to), c.onsets) << c.name;
    }
}

}  // namespace velnor

namespace velnor {

// A named zone's calendar states the zone's offset even with nothing to
// put in it, so that it is still a calendar with its VTIMEZONE.
TEST(CalendarFile, OfATableWithoutRowsStillStatesTheZonesOffset)
{
    const ZoneClock kolkata{"Asia/Kolkata", {{0, 5 * kHour + 1800}}};
    DataTable table{};  // its site and period zero, not left unset
    table.clock.zone = &kolkata;
    const CalendarFile file = calendar_file(table, "Kolkata");
    EXPECT_EQ(file.zone_name, "Asia/Kolkata");
    ASSERT_EQ(file.zone_onsets.size(), 1u);
    EXPECT_EQ(file.zone_onsets.front().offset_to_seconds, 5 * kHour + 1800);
    EXPECT_TRUE(file.events.empty());
}

}  // namespace velnor
