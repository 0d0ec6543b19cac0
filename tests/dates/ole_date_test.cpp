#include "dates/ole_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "dates/calendar.h"
#include "tests/support/civil.h"

namespace velnor {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kSecondDays = 1.0 / 86400;
// Day counts of calendar values are built from at most a few additions of
// seconds; a microsecond is far below the second they are read back to.
constexpr double kDayCountTolerance = 1e-11;

// 1970-01-01, day 0 of the reference calendar, was a Thursday.
constexpr std::int64_t kReferenceThursday = 4;

OleDate make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    OleDate date;
    date.set_date_time(y, mo, d, h, mi, s);
    return date;
}

OleDate with_value(double value, OleDate::Status status = OleDate::Status::valid)
{
    OleDate date;
    date.value = value;
    date.status = status;
    return date;
}

std::string fields_text(const CalendarFields& f)
{
    std::ostringstream out;
    out << f.year << '-' << f.month << '-' << f.day << ' ' << f.hour << ':' << f.minute << ':' << f.second;
    return out.str();
}

}  // namespace

TEST(OleDateSetDateTime, GivesValidDatesCountedFromDecember30Of1899)
{
    struct Case {
        int y, mo, d, h, mi, s;
        double expected;
    };
    const Case cases[] = {
        {2001, 5, 1, 0, 0, 0, civil::ole_days(2001, 5, 1)},
        {1800, 1, 1, 0, 0, 0, civil::ole_days(1800, 1, 1)},
        {1000, 1, 1, 0, 0, 0, civil::ole_days(1000, 1, 1)},
        {2000, 2, 29, 0, 0, 0, civil::ole_days(2000, 2, 29)},
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1900, 1, 1, 12, 0, 0, 2.5},
        // Before day 0 the time of day still counts forward: 06:00 is -1.25.
        {1899, 12, 29, 6, 0, 0, -1.25},
        {1899, 12, 29, 0, 0, 0, -1.0},
        // Gregorian throughout: no gap in October 1582.
        {1582, 10, 10, 0, 0, 0, civil::ole_days(1582, 10, 10)},
        {100, 1, 1, 0, 0, 0, civil::ole_days(100, 1, 1)},
        {9999, 12, 31, 23, 59, 59, civil::ole_days(9999, 12, 31) + 86399 * kSecondDays},
        {2001, 5, 1, 23, 59, 59, civil::ole_days(2001, 5, 1) + 86399 * kSecondDays},
        {1000, 1, 1, 12, 0, 0, civil::ole_days(1000, 1, 1) - 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi << ':' << c.s);
        const OleDate date = make(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(date.status, OleDate::Status::valid);
        EXPECT_NEAR(date.value, c.expected, kDayCountTolerance);
        EXPECT_EQ(date.get_year(), c.y);
        EXPECT_EQ(date.get_month(), c.mo);
    }
}

TEST(OleDateSetDateTime, MakesFieldsThatNameNoDateOrTimeInvalid)
{
    struct Case {
        int y, mo, d, h, mi, s;
    };
    const Case cases[] = {
        {2001, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2001, 4, 31, 0, 0, 0}, {2001, 13, 1, 0, 0, 0},
        {2001, 0, 1, 0, 0, 0},  {2001, 1, 0, 0, 0, 0},  {2001, 1, 32, 0, 0, 0}, {2001, -1, 1, 0, 0, 0},
        {2001, 5, 1, 24, 0, 0}, {2001, 5, 1, 0, 60, 0}, {2001, 5, 1, 0, 0, 60}, {2001, 5, 1, -1, 0, 0},
        {2001, 5, 1, 0, -1, 0}, {2001, 5, 1, 0, 0, -1}, {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0},
        {0, 1, 1, 0, 0, 0},     {-2001, 5, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi << ':' << c.s);
        const OleDate date = make(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(date.status, OleDate::Status::invalid);
        EXPECT_EQ(date.get_year(), -1);
        EXPECT_EQ(date.get_month(), -1);
        EXPECT_EQ(date.format_date("%Y/%m/%d"), "Invalid DateTime");
    }
}

TEST(CalendarConversions, AgreeWithTheReferenceOnEveryDayOfYears100To9999)
{
    // The first disagreement, if any, is reported; every day is compared.
    std::optional<std::string> first_mismatch;
    for (std::int64_t n = kFirstOleDay; n <= kLastOleDay && !first_mismatch; ++n) {
        const std::int64_t unix_day = n - 25569;
        const civil::Date expected = civil::civil_from_days(unix_day);
        const auto day = calendar_day_from_ole(static_cast<double>(n));
        std::ostringstream why;
        if (!day) {
            why << "day " << n << " did not convert";
        } else {
            const CalendarFields& f = day->fields;
            const auto weekday = static_cast<int>(((unix_day + kReferenceThursday) % 7 + 7) % 7);
            const auto day_of_year = static_cast<int>(unix_day - civil::days_from_civil(expected.year, 1, 1) + 1);
            const auto back = ole_from_fields(f);
            if (f.year != expected.year || f.month != static_cast<int>(expected.month) ||
                f.day != static_cast<int>(expected.day) || f.hour != 0 || f.minute != 0 || f.second != 0 ||
                day->day_of_week != weekday || day->day_of_year != day_of_year || !back ||
                *back != static_cast<double>(n)) {
                why << "day " << n << " gave " << fields_text(f) << " weekday " << day->day_of_week << " yday "
                    << day->day_of_year << "; expected " << expected.year << '-' << expected.month << '-'
                    << expected.day << " weekday " << weekday << " yday " << day_of_year;
            }
        }
        if (!why.str().empty()) {
            first_mismatch = why.str();
        }
    }
    EXPECT_FALSE(first_mismatch.has_value()) << first_mismatch.value_or("");
}

TEST(CalendarConversions, ReadValuesWithTheirTimeOfDayRoundedToTheSecond)
{
    struct Case {
        double value;
        CalendarFields expected;
    };
    const Case cases[] = {
        {-1.25, {1899, 12, 29, 6, 0, 0}},
        {-0.25, {1899, 12, 30, 6, 0, 0}},
        {2.5, {1900, 1, 1, 12, 0, 0}},
        {0.5 + 0.4 * kSecondDays, {1899, 12, 30, 12, 0, 0}},
        {0.5 + 0.6 * kSecondDays, {1899, 12, 30, 12, 0, 1}},
        // Rounding up to midnight moves to the next calendar day, forwards
        // in time for either sign of the count.
        {1.0 - 0.4 * kSecondDays, {1899, 12, 31, 0, 0, 0}},
        {-1.0 - (1.0 - 0.4 * kSecondDays), {1899, 12, 30, 0, 0, 0}},
        {kFirstOleDay - 0.5, {100, 1, 1, 12, 0, 0}},
        {kLastOleDay + 86399 * kSecondDays, {9999, 12, 31, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        const auto fields = fields_from_ole(c.value);
        ASSERT_TRUE(fields.has_value());
        EXPECT_EQ(fields_text(*fields), fields_text(c.expected));
    }
}

TEST(CalendarConversions, RefuseValuesOutsideYears100To9999)
{
    const double values[] = {kFirstOleDay - 1.0,
                             kFirstOleDay - 1.5,
                             kLastOleDay + 1.0,
                             kLastOleDay + 1.0 - 0.4 * kSecondDays,  // rounds into 10000-01-01
                             kNaN,
                             kInfinity,
                             -kInfinity,
                             1e300};
    for (const double value : values) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        EXPECT_FALSE(fields_from_ole(value).has_value());
        const OleDate date = with_value(value);
        EXPECT_EQ(date.get_year(), -1);
        EXPECT_EQ(date.get_month(), -1);
        EXPECT_EQ(date.format_date("%Y/%m/%d"), "Invalid DateTime");
    }
}

TEST(OleDateAddDays, StepsContinuouslyAcrossDayZero)
{
    struct Case {
        double value, days, expected;
    };
    const Case cases[] = {
        {-1.0, 1.0, 0.0},        {-1.25, 1.0, 0.25},        {-2.25, 1.0, -1.25}, {0.25, -1.0, -1.25}, {-0.5, 1.0, 1.5},
        {37012.0, 1.0, 37013.0}, {-36522.0, 1.0, -36521.0}, {0.0, -1.0, -1.0},   {-1.75, 0.5, 0.25},  {2.5, -3.0, -1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " + " << c.days);
        OleDate date = with_value(c.value);
        date.add_days(c.days);
        EXPECT_EQ(date.value, c.expected);
        EXPECT_EQ(date.status, OleDate::Status::valid);
    }
}

TEST(OleDateAddDays, LeavesTheStatusAsItIs)
{
    OleDate date = make(2001, 2, 29);
    ASSERT_EQ(date.status, OleDate::Status::invalid);
    date.add_days(1.0);
    EXPECT_EQ(date.status, OleDate::Status::invalid);
    EXPECT_EQ(date.get_year(), -1);
}

TEST(OleDateAddDays, StepsFromDecember31IntoTheNextYear)
{
    OleDate date = make(2001, 12, 31);
    date.add_days(1.0);
    EXPECT_EQ(date.value, civil::ole_days(2002, 1, 1));
    EXPECT_EQ(date.get_year(), 2002);
    EXPECT_EQ(date.get_month(), 1);
}

TEST(OleDateFormatDate, ExpandsThePatternWithTheCLibrary)
{
    struct Case {
        OleDate date;
        const char* pattern;
        const char* expected;
    };
    // Weekdays and days of the year from the published calendars.
    const Case cases[] = {
        {make(2001, 5, 1), "%Y/%m/%d", "2001/05/01"},
        {make(1000, 1, 1), "%Y/%m/%d", "1000/01/01"},
        {make(2001, 5, 1), "%w %j", "2 121"},            // a Tuesday
        {make(2000, 12, 31), "%w %j", "0 366"},          // a Sunday, leap year
        {make(1899, 12, 30), "%w %j %Y", "6 364 1899"},  // a Saturday
        {make(1899, 12, 29, 6, 0, 0), "%Y/%m/%d %H:%M:%S", "1899/12/29 06:00:00"},
        {make(2001, 5, 1, 23, 59, 59), "%H:%M:%S", "23:59:59"},
        {make(2001, 5, 1), "no fields", "no fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(c.date.format_date(c.pattern), c.expected);
    }
}

// The dates the tables print are written without strftime: the same text
// as it gives, for the years of the range and for a result too long for
// its buffer.
TEST(OleDateFormatDate, WritesTheTablesDatesAsStrftimeDoes)
{
    const std::string too_long = std::string(300, 'x') + "%Y";
    const char* const patterns[] = {"%Y-%m-%d", "%Y/%m/%d", "%Y%m%d", "%d.%m.%Y 100%%", "", too_long.c_str()};
    for (const int year : {100, 101, 999, 1000, 1899, 2000, 2027, 9999}) {
        for (int month = 1; month <= 12; ++month) {
            for (const int day : {1, 9, 10, 28}) {
                std::tm record{};
                record.tm_year = year - 1900;
                record.tm_mon = month - 1;
                record.tm_mday = day;
                for (const char* pattern : patterns) {
                    char buffer[256];
                    const std::size_t length = std::strftime(buffer, sizeof buffer, pattern, &record);
                    EXPECT_EQ(make(year, month, day).format_date(pattern), std::string(buffer, length))
                        << pattern << " " << year << "-" << month << "-" << day;
                }
            }
        }
    }
}

TEST(OleDateFormatDate, GivesInvalidDateTimeForAnInvalidDate)
{
    // The value is that of a good date: only the status makes it invalid.
    const OleDate date = with_value(civil::ole_days(2001, 5, 1), OleDate::Status::invalid);
    EXPECT_EQ(date.format_date("%Y/%m/%d"), "Invalid DateTime");
}

}  // namespace velnor
