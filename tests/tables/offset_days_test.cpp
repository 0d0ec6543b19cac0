// The events of dates at one offset made from the observer's days at
// another: every event keeps its instant whichever offsets reckon it, lies
// on the date that holds it, and reads back exactly from the day fraction
// the rows take.

#include "tables/offset_days.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tables/clock_text.h"
#include "tests/support/civil.h"

namespace velnor {

namespace {

constexpr std::int64_t kDay = 86400;
// Tucson in March 2027. At the offsets below no Sun or twilight event
// falls within an hour of a date's midnight (at -12 the astronomical dawn
// drifts across it, and the date that holds two keeps one), and moonrises
// and moonsets are more than a day apart: no date holds two of a kind.
constexpr double kLatitude = 32.22;
constexpr double kLongitudeWest = 110.97;
// The observer searches from its own midnight, so one event asked at
// another offset may come out some seconds apart (25 s seen for a
// moonrise asked at -7:30); an event on the wrong date is hours apart.
constexpr std::int64_t kSameEventSeconds = 60;

std::vector<OleDate> march_2027()
{
    std::vector<OleDate> dates;
    for (unsigned d = 1; d <= 31; ++d) {
        OleDate date;
        date.value = civil::ole_days(2027, 3, d);
        dates.push_back(date);
    }
    return dates;
}

// (kind, instant) of every event of `days` from `from` to `to` (Unix
// seconds, both included), in order.
std::vector<std::pair<std::size_t, std::int64_t>> instants_between(const std::vector<OffsetDay>& days,
                                                                   std::int64_t from, std::int64_t to)
{
    std::vector<std::pair<std::size_t, std::int64_t>> out;
    for (const OffsetDay& day : days) {
        for (std::size_t k = 0; k < kEventKinds; ++k) {
            if (day.instants[k] && *day.instants[k] >= from && *day.instants[k] <= to) {
                out.emplace_back(k, *day.instants[k]);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(OffsetDays, KeepEachInstantWhateverTheOffsetsAndPutItOnItsDate)
{
    struct Case {
        const char* name;
        std::int32_t row_offset_seconds;
        double observer_zone_hours;
    };
    const Case cases[] = {
        {"the observer's own offset", 20700, 5.75},
        {"rows at +5:45 asked at UT", 20700, 0},
        {"rows at +13 asked at -11, a day apart", 46800, -11},
        {"rows at +14 asked at -10, a day apart", 50400, -10},
        {"rows at -7 asked at -7:30", -25200, -7.5},
    };
    const std::vector<OleDate> dates = march_2027();
    astro observer;
    const std::vector<OffsetDay> universal = offset_days(dates, 0, kLatitude, kLongitudeWest, 0, observer);
    // Two days in from either end, every offset's dates hold every event.
    const std::int64_t from = universal.front().midnight_unix_seconds + 2 * kDay;
    const std::int64_t to = universal.back().midnight_unix_seconds - kDay;
    const auto expected = instants_between(universal, from, to);
    ASSERT_GT(expected.size(), 28u * 8u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<OffsetDay> days =
            offset_days(dates, c.row_offset_seconds, kLatitude, kLongitudeWest, c.observer_zone_hours, observer);
        ASSERT_EQ(days.size(), dates.size());
        // Each event of the window once, near its instant at UT; and no
        // other event there (the window's edges less the tolerance).
        const auto got = instants_between(days, from - kDay, to + kDay);
        for (const auto& [kind, instant] : expected) {
            const auto near = std::count_if(got.begin(), got.end(), [&, k = kind, t = instant](const auto& g) {
                return g.first == k && std::abs(g.second - t) <= kSameEventSeconds;
            });
            EXPECT_EQ(near, 1) << "event kind " << kind << " at " << instant;
        }
        EXPECT_EQ(instants_between(days, from + kSameEventSeconds, to - kSameEventSeconds).size(),
                  instants_between(universal, from + kSameEventSeconds, to - kSameEventSeconds).size());
        for (unsigned d = 1; d <= days.size(); ++d) {
            const OffsetDay& day = days[d - 1];
            const std::int64_t midnight = civil::days_from_civil(2027, 3, d) * kDay - c.row_offset_seconds;
            ASSERT_EQ(day.midnight_unix_seconds, midnight);
            const DateAnswers answers = date_answers(day);
            for (std::size_t k = 0; k < kEventKinds; ++k) {
                const double value = event_value(answers.events, static_cast<EventKind>(k));
                if (!day.instants[k]) {
                    EXPECT_LT(value, 0);
                    continue;
                }
                EXPECT_GE(*day.instants[k], midnight);
                EXPECT_LE(*day.instants[k], midnight + kDay);
                EXPECT_EQ(midnight + span_seconds(value), *day.instants[k]);
            }
        }
    }
}

// A site the observer refuses gives its dates and no event.
TEST(OffsetDays, RefusedSiteHasDatesWithoutEvents)
{
    astro observer;
    const std::vector<OffsetDay> days = offset_days(march_2027(), 3600, 91.0, 0.0, 1, observer);
    ASSERT_EQ(days.size(), 31u);
    for (const OffsetDay& day : days) {
        EXPECT_TRUE(
            std::none_of(day.instants.begin(), day.instants.end(), [](const auto& i) { return i.has_value(); }));
    }
}

}  // namespace velnor
