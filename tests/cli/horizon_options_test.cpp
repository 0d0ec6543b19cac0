// --elevation, --pressure and --temperature on the command line.

#include "cli/table_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/command_line.h"
#include "tests/cli/refused_input.h"

namespace velnor {

namespace {

const std::vector<std::string> kExample = {"--latitude", "50.8N",  "--longitude", "1.1W",    "--zone",
                                           "0",          "--year", "2027",        "--month", "6"};

}  // namespace

TEST(HorizonOptions, ReadTheObserverAndTheAirOrKeepTheStandard)
{
    struct Case {
        std::vector<std::string> args;
        double elevation_m, pressure_hpa, temperature_c;
    };
    const Case cases[] = {
        {{}, 0, 1010, 10},
        {{"--elevation", "30"}, 30, 1010, 10},
        {{"--elevation", "-430", "--pressure", "1060", "--temperature", "38.5"}, -430, 1060, 38.5},
        {{"--pressure", "0", "--temperature", "-90"}, 0, 0, -90},
        {{"--pressure", "1100"}, 0, 1100, 10},
        {{"--elevation", "10000", "--temperature", "60"}, 10000, 1010, 60},
        {{"--elevation=-500"}, -500, 1010, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        const ParsedCommandLine parsed = parse_words(kExample, c.args);
        ASSERT_TRUE(parsed.command.has_value()) << parsed.error_text;
        const HorizonConditions& h = parsed.command->params.horizon;
        EXPECT_EQ(h.elevation_m, c.elevation_m);
        EXPECT_EQ(h.pressure_hpa, c.pressure_hpa);
        EXPECT_EQ(h.temperature_c, c.temperature_c);
    }
}

TEST(HorizonOptions, RefuseValuesOutOfRangeWithOneLine)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> must_mention;
    };
    const Case cases[] = {
        {{"--elevation", "-500.5"}, {"--elevation", "\"-500.5\"", "-500 to 10000"}},
        {{"--elevation", "10001"}, {"--elevation", "\"10001\"", "-500 to 10000"}},
        {{"--elevation", "30m"}, {"--elevation", "\"30m\""}},
        {{"--elevation", "nan"}, {"--elevation", "\"nan\""}},
        {{"--elevation", "1", "--elevation", "2"}, {"--elevation", "once"}},
        {{"--pressure", "-1"}, {"--pressure", "\"-1\"", "0 to 1100"}},
        // No air is that dense: a slip that would give polar night in June.
        {{"--pressure", "1100.01"}, {"--pressure", "\"1100.01\"", "0 to 1100"}},
        {{"--pressure", "1e20"}, {"--pressure", "\"1e20\"", "0 to 1100"}},
        {{"--pressure", ""}, {"--pressure", "\"\""}},
        {{"--pressure", "inf"}, {"--pressure", "\"inf\""}},
        {{"--temperature", "-90.1"}, {"--temperature", "\"-90.1\"", "-90 to 60"}},
        {{"--temperature", "61"}, {"--temperature", "\"61\"", "-90 to 60"}},
        {{"--temperature", "1", "--temperature", "1"}, {"--temperature", "once"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        expect_refused(parse_words(kExample, c.args), c.must_mention);
    }
}

}  // namespace velnor
