// --from with --to or --days, and --remind, as the command line reads
// them: the period's dates, "today" from the clock the test gives, and
// each refusal in one line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/table_options.h"
#include "tables/date_range.h"
#include "tables/period_dates.h"
#include "tests/cli/refused_input.h"

namespace velnor {

namespace {

const CivilDate kToday{2027, 12, 30};

ParsedCommandLine parse(const std::vector<const char*>& args)
{
    std::vector<const char*> argv{"velnor-table", "--latitude", "38.72N", "--longitude", "9.14W", "--zone", "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    return parse_table_command_line(static_cast<int>(argv.size()), argv.data(), [] { return kToday; });
}

std::string iso(const OleDate& date)
{
    return date.format_date("%Y-%m-%d");
}

}  // namespace

// Each way of giving a range names the same inclusive dates, across months
// and years, up to the tool's last date.
TEST(RangeOptions, GiveTheInclusiveDates)
{
    struct Case {
        std::vector<const char*> args;
        std::string first;
        std::string last;
        std::size_t dates;
    };
    const Case cases[] = {
        {{"--from", "2027-03-15", "--to", "2027-05-14"}, "2027-03-15", "2027-05-14", 61},
        {{"--from", "2027-03-15", "--days", "61"}, "2027-03-15", "2027-05-14", 61},
        {{"--from", "2027-12-30", "--to", "2028-01-02"}, "2027-12-30", "2028-01-02", 4},
        {{"--from", "today", "--days", "4"}, "2027-12-30", "2028-01-02", 4},
        {{"--from", "2027-12-29", "--to", "TODAY"}, "2027-12-29", "2027-12-30", 2},
        {{"--from", "2028-02-28", "--days", "3"}, "2028-02-28", "2028-03-01", 3},
        {{"--from", "2027-06-01", "--to", "2027-06-01"}, "2027-06-01", "2027-06-01", 1},
        {{"--from", "3000-12-30", "--days", "2"}, "3000-12-30", "3000-12-31", 2},
        {{"--from", "1000-01-01", "--days", "1"}, "1000-01-01", "1000-01-01", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const ParsedCommandLine parsed = parse(c.args);
        ASSERT_TRUE(parsed.command) << parsed.error_text;
        const std::vector<OleDate> dates = period_dates(parsed.command->params);
        ASSERT_EQ(dates.size(), c.dates);
        EXPECT_EQ(iso(dates.front()), c.first);
        EXPECT_EQ(iso(dates.back()), c.last);
        const CivilDate last = period_last_date(parsed.command->params);
        EXPECT_EQ(iso(dates.back()), std::to_string(last.year) + c.last.substr(4));
    }
}

// A range replaces the month and the year; each fault is one line that
// names the option.
TEST(RangeOptions, RefuseWhatIsNotARange)
{
    struct Case {
        std::vector<const char*> args;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {{"--from", "2027-03-01", "--to", "2027-03-02", "--month", "3"}, {"--month", "--from"}},
        {{"--from", "2027-03-01", "--to", "2027-03-02", "--year", "2027"}, {"--year", "--from"}},
        {{"--from", "2027-03-01", "--days", "2", "--whole-year"}, {"--whole-year", "--from"}},
        {{"--from", "2027-03-01"}, {"--from", "--to", "--days"}},
        {{"--from", "2027-03-01", "--to", "2027-03-02", "--days", "2"}, {"--to", "--days"}},
        {{"--to", "2027-03-02", "--year", "2027", "--month", "3"}, {"--to", "--from"}},
        {{"--days", "3", "--year", "2027", "--month", "3"}, {"--days", "--from"}},
        {{"--from", "2027-02-29", "--days", "2"}, {"--from", "2027-02-29", "YYYY-MM-DD"}},
        {{"--from", "27-03-01", "--days", "2"}, {"--from", "YYYY-MM-DD"}},
        {{"--from", "2027-3-1", "--days", "2"}, {"--from", "YYYY-MM-DD"}},
        {{"--from", "0999-12-31", "--days", "2"}, {"--from", "1000-01-01"}},
        {{"--from", "2027-03-01", "--to", "3001-01-01"}, {"--to", "3000-12-31"}},
        {{"--from", "3000-12-31", "--days", "2"}, {"--days", "3000"}},
        {{"--from", "2027-03-02", "--to", "2027-03-01"}, {"--to", "before", "--from"}},
        {{"--from", "2027-03-01", "--days", "0"}, {"--days", "from 1"}},
        {{"--from", "2027-03-01", "--days", "x"}, {"--days"}},
        {{"--from", "2027-03-01", "--days", "3", "--chart", "x.svg", "-o", "x.txt"}, {"--chart", "--from"}},
        {{"--from", "2027-03-01", "--from", "2027-03-02", "--days", "3"}, {"--from"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        expect_refused(parse(c.args), c.mentions);
    }
}

// --remind takes 0 to 1440 minutes, for the calendar only.
TEST(RangeOptions, RemindTakesMinutesForTheCalendar)
{
    for (const auto& [minutes, taken] :
         std::vector<std::pair<const char*, int>>{{"0", 0}, {"30", 30}, {"1440", 1440}}) {
        const ParsedCommandLine parsed =
            parse({"--year", "2027", "--month", "3", "--format", "ics", "--remind", minutes});
        ASSERT_TRUE(parsed.command) << parsed.error_text;
        EXPECT_EQ(parsed.command->remind_minutes, taken);
    }
    EXPECT_FALSE(parse({"--year", "2027", "--month", "3", "--format", "ics"}).command->remind_minutes);
    for (const char* minutes : {"-1", "1441", "half", ""}) {
        SCOPED_TRACE(minutes);
        expect_refused(parse({"--year", "2027", "--month", "3", "--format", "ics", "--remind", minutes}),
                       std::vector<std::string>{"--remind", "1440"});
    }
    expect_refused(parse({"--year", "2027", "--month", "3", "--format", "csv", "--remind", "30"}),
                   std::vector<std::string>{"--remind", "ics"});
}

}  // namespace velnor
