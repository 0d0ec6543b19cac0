// The tz database as the zone module reads it.

#include "zones/zone_database.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velnor {

namespace {

// 2027-01-01 00:00 UT and 2028-01-01 00:00 UT, Unix seconds.
constexpr std::int64_t k2027 = 1798761600;
constexpr std::int64_t k2028 = 1830297600;
constexpr std::int32_t kHour = 3600;

}  // namespace

// Offsets and change-over instants from the zones' rules as published
// (EU: last Sunday of March and October at 01:00 UT; US: second Sunday of
// March and first of November at 02:00 local; New Zealand: first Sunday of
// April and last of September at 02:00/03:00 local; Lord Howe: half an hour).
TEST(ZoneDatabase, GivesTheOffsetsAndTheirChangesThroughAYear)
{
    struct Case {
        const char* name;
        std::vector<OffsetChange> expected;
    };
    const Case cases[] = {
        {"Europe/Berlin", {{k2027, kHour}, {1806195600, 2 * kHour}, {1824944400, kHour}}},
        {"America/New_York", {{k2027, -5 * kHour}, {1805007600, -4 * kHour}, {1825567200, -5 * kHour}}},
        {"Pacific/Auckland", {{k2027, 13 * kHour}, {1806760800, 12 * kHour}, {1821880800, 13 * kHour}}},
        {"Australia/Lord_Howe", {{k2027, 11 * kHour}, {1806764400, 21 * kHour / 2}, {1822491000, 11 * kHour}}},
        {"America/Phoenix", {{k2027, -7 * kHour}}},
        {"Pacific/Kiritimati", {{k2027, 14 * kHour}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clock = zone_clock(c.name, k2027, k2028);
        ASSERT_TRUE(clock.has_value());
        EXPECT_EQ(clock->name, c.name);
        ASSERT_EQ(clock->changes.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(clock->changes[i].utc_seconds, c.expected[i].utc_seconds) << i;
            EXPECT_EQ(clock->changes[i].offset_seconds, c.expected[i].offset_seconds) << i;
        }
    }
}

// Past 2037 the zone files list no change; their closing rule gives them.
// Instants and offsets as Python's zoneinfo gives them (and as the rules
// read: Berlin last Sunday of March and October at 01:00 UT; Sydney first
// Sunday of April at 03:00 daylight time and of October at 02:00; Santiago
// the first Saturday of April and of September at 24:00), with Apia's last
// year of daylight saving and Berlin's local mean time before 1893.
TEST(ZoneDatabase, FollowsTheZonesRuleInEveryYear)
{
    struct Case {
        const char* name;
        std::int64_t from;
        std::vector<OffsetChange> expected;
    };
    constexpr std::int64_t k2050 = 2524608000;
    constexpr std::int64_t k2012 = 1325376000;
    constexpr std::int64_t k1890 = -2524521600;
    constexpr std::int64_t kYear = 365 * 86400;
    const Case cases[] = {
        {"Europe/Berlin", k2050, {{k2050, kHour, 0}, {2531955600, 2 * kHour, kHour}, {2550704400, kHour, 0}}},
        {"Australia/Sydney",
         k2050,
         {{k2050, 11 * kHour, kHour}, {2532528000, 10 * kHour, 0}, {2548252800, 11 * kHour, kHour}}},
        {"America/Santiago",
         k2050,
         {{k2050, -3 * kHour, kHour}, {2532567600, -4 * kHour, 0}, {2545876800, -3 * kHour, kHour}}},
        {"Pacific/Apia",
         k2012,
         {{k2012, 14 * kHour, kHour}, {1333202400, 13 * kHour, 0}, {1348927200, 14 * kHour, kHour}}},
        {"Europe/Berlin", k1890, {{k1890, 3208, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.from));
        const auto clock = zone_clock(c.name, c.from, c.from + kYear);
        ASSERT_TRUE(clock.has_value());
        ASSERT_EQ(clock->changes.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(clock->changes[i].utc_seconds, c.expected[i].utc_seconds) << i;
            EXPECT_EQ(clock->changes[i].offset_seconds, c.expected[i].offset_seconds) << i;
            EXPECT_EQ(clock->changes[i].save_seconds, c.expected[i].save_seconds) << i;
        }
    }
}

TEST(ZoneDatabase, KnowsLinksAndRefusesUnknownNames)
{
    EXPECT_TRUE(zone_clock("US/Eastern", k2027, k2028).has_value());
    EXPECT_TRUE(zone_clock("UTC", k2027, k2028).has_value());
    for (const char* name : {"Europe/Berln", "europe/berlin", "", "Mars/Olympus_Mons", "../zoneinfo/UTC", "/UTC",
                             "Europe/../UTC", "posix/Europe/Berlin", "right/UTC", "zone.tab", "Europe"}) {
        EXPECT_FALSE(zone_clock(name, k2027, k2028).has_value()) << name;
    }
}

TEST(ZoneDatabase, ListsEveryNameOnce)
{
    const std::vector<std::string> names = zone_names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (const char* name :
         {"Europe/Berlin", "Pacific/Kiritimati", "America/Argentina/Buenos_Aires", "US/Eastern", "Factory"}) {
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
    }
    // Every name listed is a zone the lookup takes.
    for (const std::string& name : names) {
        EXPECT_TRUE(zone_clock(name, k2027, k2028).has_value()) << name;
    }
}

// The standard offset (the offset less its daylight saving) where one kind
// of clock in a zone file comes back in another era, or stands next to a
// placeholder: as Python's zoneinfo reads the same files (utcoffset less
// dst), but for Dublin, whose saving this reader counts forward (summer).
TEST(ZoneDatabase, TellsTheStandardOffsetOfEachEra)
{
    const struct {
        const char* name;
        std::int64_t at;
        std::int32_t standard;
    } cases[] = {
        {"Atlantic/Azores", 425908800, -kHour},        // 1983-07-01, +00 saving an hour
        {"Antarctica/Palmer", -126187200, -4 * kHour},  // 1966-01-01, -03 saving an hour
        {"America/Iqaluit", -862574400, -5 * kHour},    // 1942-09-01, war time after "-00"
        {"America/Iqaluit", -767880000, -5 * kHour},    // 1945-09-01, peace time
        {"Europe/Berlin", 1814443200, kHour},           // 2027-07-01
        {"Europe/Dublin", 1814443200, 0},               // 2027-07-01, summer counted as the saving
    };
    for (const auto& c : cases) {
        // Half a year either side, so that the changes around it tell its kind.
        const auto clock = zone_clock(c.name, c.at - 200 * 24 * kHour, c.at + 200 * 24 * kHour);
        ASSERT_TRUE(clock.has_value()) << c.name;
        // The change in force at the instant.
        const auto in_force = std::find_if(clock->changes.rbegin(), clock->changes.rend(),
                                           [&](const OffsetChange& change) { return change.utc_seconds <= c.at; });
        ASSERT_NE(in_force, clock->changes.rend()) << c.name;
        EXPECT_EQ(in_force->offset_seconds - in_force->save_seconds, c.standard) << c.name << " at " << c.at;
    }
}

}  // namespace velnor
