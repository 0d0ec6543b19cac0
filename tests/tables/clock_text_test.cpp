#include "tables/clock_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace velnor {

namespace {

constexpr double kHalfSecond = 5.787037037037037e-6;
constexpr double kSecond = 1.0 / 86400;

std::string two_digits(int n)
{
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

TEST(FormatDaySpan, PrintsTheTimeOfDayRoundedToTheSecond)
{
    struct Case {
        double days;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {0.0, "%H:%M:%S", "00:00:00"},
        {0.25, "%H:%M:%S", "06:00:00"},
        {0.5, "%H:%M:%S", "12:00:00"},
        {0.75, "%H:%M:%S", "18:00:00"},
        // 23:59:59.5 rounds into the next day, which %H does not show.
        {1 - kHalfSecond, "%H:%M:%S", "00:00:00"},
        {(86399 + 0.4) * kSecond, "%H:%M:%S", "23:59:59"},
        {1 - 2 * kHalfSecond - kHalfSecond / 2, "%H:%M:%S", "23:59:59"},
        {1.0, "%H:%M:%S", "00:00:00"},
        {1.25, "%H:%M:%S", "06:00:00"},
        {1.5, "%H:%M:%S", "12:00:00"},
        {(12 * 3600 + 34 * 60 + 56 + 0.49) * kSecond, "%H:%M:%S", "12:34:56"},
        {(12 * 3600 + 34 * 60 + 56 + 0.51) * kSecond, "%H:%M:%S", "12:34:57"},
        {1.25, "%D %H:%M:%S", "1 06:00:00"},
        {1.25, "%#D", "1"},
        {100000.5, "%D", "100000"},
        {0.25, "%#H:%#M:%#S", "6:0:0"},
        {(3600 + 2 * 60 + 3) * kSecond, "%#H %#M %#S|%H %M %S", "1 2 3|01 02 03"},
        {0.5, "%H%%", "12%"},
        {0.5, "%#%", "%"},
        {0.5, "", ""},
        {0.5, "at noon", "at noon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.days << " with " << c.pattern);
        EXPECT_EQ(format_day_span(c.days, c.pattern), c.expected);
    }
}

TEST(FormatDaySpan, GivesTheExactClockTimeOfEverySecondOfTheDay)
{
    std::optional<std::string> first_mismatch;
    for (int k = 0; k < 86400 && !first_mismatch; ++k) {
        const std::string expected = two_digits(k / 3600) + ":" + two_digits(k / 60 % 60) + ":" + two_digits(k % 60);
        const std::string text = format_day_span(k / 86400.0, "%H:%M:%S");
        if (text != expected) {
            first_mismatch = "k=" + std::to_string(k) + " gave " + text + ", expected " + expected;
        }
    }
    EXPECT_FALSE(first_mismatch.has_value()) << first_mismatch.value_or("");
}

TEST(FormatDaySpan, ThrowsOnAPercentSignWithoutAKnownField)
{
    const char* patterns[] = {"%", "%#", "%X", "%#X", "%h", "%d", "12%", "%H:%M:%", "%#Q", "%%%", "% H"};
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(format_day_span(0.5, pattern), std::invalid_argument);
    }
}

// Every dated output writes its times through clock_text, the text table
// through format_day_span's fields: the two must never part, also for spans
// of more than a day (a night's morning) and at the carry into the next day.
TEST(ClockText, MatchesTheSpanPatternForEveryKindOfSpan)
{
    const double spans[] = {0.0,
                            kSecond,
                            0.25,
                            0.5 - kHalfSecond,
                            1 - kHalfSecond,
                            1.0,
                            1.25,
                            1.5 - kHalfSecond / 2,
                            (86399 + 0.49) * kSecond,
                            2.75,
                            36524.123456};
    for (const double days : spans) {
        SCOPED_TRACE(days);
        EXPECT_EQ(clock_text(span_seconds(days)), format_day_span(days, "%H:%M:%S"));
    }
}

TEST(DurationText, CountsHoursBeyondADay)
{
    struct Case {
        std::int64_t seconds;
        const char* expected;
    };
    const Case cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},    {3600, "01:00:00"},  {41396, "11:29:56"},
        {86399, "23:59:59"}, {86400, "24:00:00"}, {90061, "25:01:01"}, {360000, "100:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(duration_text(c.seconds), c.expected) << c.seconds;
    }
}

// Whole minutes as +HH:MM, either side of UTC and past twelve hours; the
// seconds only where an old local mean time has them.
TEST(UtcOffsetIso, WritesSecondsOnlyWhenThereAreAny)
{
    const std::pair<std::int32_t, const char*> texts[] = {
        {3600, "+01:00"}, {7200, "+02:00"},    {-12600, "-03:30"},   {20700, "+05:45"},     {49500, "+13:45"},
        {0, "+00:00"},    {3208, "+00:53:28"}, {-44 * 60, "-00:44"}, {-37886, "-10:31:26"},
    };
    for (const auto& [seconds, text] : texts) {
        EXPECT_EQ(utc_offset_iso(seconds), text) << seconds;
    }
}

}  // namespace velnor
