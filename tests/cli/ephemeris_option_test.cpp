// --ephemeris on the command line: where the ten events are found.

#include "cli/table_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/command_line.h"
#include "tests/cli/refused_input.h"

namespace velnor {

namespace {

const std::vector<std::string> kExample = {"--latitude", "40N",    "--longitude", "105W",    "--zone",
                                           "-7",         "--year", "2027",        "--month", "3"};

}  // namespace

TEST(EphemerisOption, ChoosesWhereTheEventsAreFound)
{
    struct Case {
        std::vector<std::string> args;
        bool precise;
    };
    const Case cases[] = {
        {{"--format", "csv"}, false},
        {{"--format", "csv", "--ephemeris", "compact"}, false},
        {{"--format", "csv", "--ephemeris", "precise"}, true},
        {{"--format", "json", "--ephemeris", "PRECISE"}, true},
        {{"--format", "ics", "--ephemeris", "precise"}, true},
        {{"--ephemeris", "compact"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        const ParsedCommandLine parsed = parse_words(kExample, c.args);
        ASSERT_TRUE(parsed.command.has_value()) << parsed.error_text;
        EXPECT_EQ(parsed.command->precise_events, c.precise);
    }
}

TEST(EphemerisOption, RefusesOtherNamesAndThePreciseTextTable)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> must_mention;
    };
    const Case cases[] = {
        {{"--format", "csv", "--ephemeris", "vsop"}, {"--ephemeris", "\"vsop\"", "compact or precise"}},
        {{"--format", "csv", "--ephemeris", ""}, {"--ephemeris", "\"\""}},
        {{"--ephemeris", "precise"}, {"--ephemeris", "--format text"}},
        {{"--format", "csv", "--ephemeris", "precise", "--ephemeris", "compact"}, {"--ephemeris", "once"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        expect_refused(parse_words(kExample, c.args), c.must_mention);
    }
}

}  // namespace velnor
