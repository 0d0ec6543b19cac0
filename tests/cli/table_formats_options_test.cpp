// --format, --paper, --chart and --no-table on the command line.

#include "cli/table_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/command_line.h"
#include "tests/cli/refused_input.h"

namespace velnor {

namespace {

const std::vector<std::string> kExample = {"--latitude", "38.34416N", "--longitude", "122.70638W", "--zone",
                                           "-8",         "--year",    "2001",        "--month",    "5"};

ParsedCommandLine parse_with(const std::vector<std::string>& more)
{
    return parse_words(kExample, more);
}

}  // namespace

TEST(TableFormatOptions, ReadTheFormatAndTheChartFile)
{
    struct Case {
        std::vector<std::string> args;
        TableFormat format;
        std::string output;
        std::optional<std::string> chart;
        Paper paper = Paper::a4;
    };
    const Case cases[] = {
        {{}, TableFormat::text, "", std::nullopt},
        {{"--format", "pdf", "-o", "year.pdf"}, TableFormat::pdf, "year.pdf", std::nullopt},
        {{"--format", "PDF", "--paper", "Letter"}, TableFormat::pdf, "", std::nullopt, Paper::letter},
        {{"--paper", "a4", "--format", "pdf", "--chart", "a.svg"}, TableFormat::pdf, "", "a.svg", Paper::a4},
        {{"--format", "text"}, TableFormat::text, "", std::nullopt},
        {{"--format", "csv"}, TableFormat::csv, "", std::nullopt},
        {{"--format", "JSON"}, TableFormat::json, "", std::nullopt},
        {{"--format=Csv", "-o", "may.csv"}, TableFormat::csv, "may.csv", std::nullopt},
        {{"--chart", "may.svg"}, TableFormat::text, "", "may.svg"},
        {{"--chart", "may.svg", "-o", "may.txt", "--format", "json"}, TableFormat::json, "may.txt", "may.svg"},
        // The chart on standard output while the table goes to a file.
        {{"-o", "may.txt", "--chart", "-"}, TableFormat::text, "may.txt", ""},
        {{"--chart=with space.svg"}, TableFormat::text, "", "with space.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        const ParsedCommandLine parsed = parse_with(c.args);
        ASSERT_TRUE(parsed.command.has_value()) << parsed.error_text;
        EXPECT_EQ(parsed.command->format, c.format);
        EXPECT_EQ(parsed.command->output, c.output);
        EXPECT_EQ(parsed.command->chart, c.chart);
        EXPECT_EQ(parsed.command->paper, c.paper);
        EXPECT_TRUE(parsed.command->table);
    }
}

// --no-table: the chart and the phases alone, from the rows the data
// formats read, so that --figures and --phases need no --format; either
// may then go to standard output.
TEST(TableFormatOptions, NoTableAsksForTheChartAndThePhasesAlone)
{
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> chart;
        std::optional<std::string> phases;
    };
    const Case cases[] = {
        {{"--no-table", "--chart", "may.svg"}, "may.svg", std::nullopt},
        {{"--no-table", "--chart", "-"}, "", std::nullopt},
        {{"--phases", "-", "--no-table"}, std::nullopt, ""},
        {{"--no-table", "--chart", "-", "--phases", "p.csv"}, "", "p.csv"},
        {{"--no-table", "--chart", "may.svg", "--phases", "-"}, "may.svg", ""},
        // Standard output by name is no table's: nothing else goes there.
        {{"--no-table", "--chart", "/dev/stdout"}, "/dev/stdout", std::nullopt},
        {{"--no-table", "--phases", "/dev/stdout"}, std::nullopt, "/dev/stdout"},
        // --events chooses the phases the file keeps.
        {{"--no-table", "--phases", "p.csv", "--events", "new_moon,full_moon"}, std::nullopt, "p.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        const ParsedCommandLine parsed = parse_with(c.args);
        ASSERT_TRUE(parsed.command.has_value()) << parsed.error_text;
        EXPECT_FALSE(parsed.command->table);
        EXPECT_EQ(parsed.command->format, TableFormat::csv);
        EXPECT_EQ(parsed.command->output, "");
        EXPECT_EQ(parsed.command->chart, c.chart);
        EXPECT_EQ(parsed.command->phases, c.phases);
    }
    // The figures the chart draws, and the night's layout, as with a table.
    const ParsedCommandLine figures =
        parse_with({"--no-table", "--layout", "night", "--chart", "-", "--figures", "moon-transit,solunar"});
    ASSERT_TRUE(figures.command.has_value()) << figures.error_text;
    EXPECT_TRUE(figures.command->params.by_night);
    EXPECT_TRUE(figures.command->figures.moon_transits);
    EXPECT_TRUE(figures.command->figures.solunar);
}

// Each refusal of --no-table, and the first fault met when there are two.
TEST(TableFormatOptions, NoTableRefusesWhatItWouldNotWrite)
{
    struct Case {
        std::vector<std::string> args;
        std::string line;
        std::vector<std::string> site = kExample;
    };
    const std::string nothing = "--no-table is not allowed without --chart or --phases: nothing would be written; "
                                "give --chart FILE.svg or --phases FILE.csv";
    const Case cases[] = {
        // A missing period comes first, as without --no-table.
        {{"--no-table", "--chart", "c.svg"},
         "--month or --whole-year is required: give --month 1 to 12 or Jan to Dec, or --whole-year",
         {"--latitude", "38.34416N", "--longitude", "122.70638W", "--zone", "-8", "--year", "2001"}},
        {{"--no-table"}, nothing},
        {{"--no-table", "-o", "t.csv"}, nothing},
        {{"--no-table", "--format", "csv"}, nothing},
        {{"--no-table", "--chart", "c.svg", "-o", "t.csv"},
         "-o \"t.csv\" is not allowed with --no-table: no table is written; give one of the two"},
        {{"--no-table", "--phases", "p.csv", "-o", "-"},
         "-o \"-\" is not allowed with --no-table: no table is written; give one of the two"},
        {{"--no-table", "--chart", "c.svg", "--format", "csv"},
         "--format \"csv\" is not allowed with --no-table: there is no table to shape; give one of the two"},
        {{"--no-table", "--chart", "c.svg", "--format", "xml"},
         "--format \"xml\" is not allowed with --no-table: there is no table to shape; give one of the two"},
        {{"--no-table", "--chart", "c.svg", "--positions", "10"},
         "--positions \"10\" is not allowed with --no-table: the positions replace the table; give one of the two"},
        {{"--no-table", "--phases", "p.csv", "--sun-altitude", "golden-hour"},
         "--sun-altitude \"golden-hour\" is not allowed with --no-table: its crossings are only columns of the "
         "table; give one of the two"},
        {{"--no-table", "--chart", "c.svg", "--events", "sunrise"},
         "--events \"sunrise\" is not allowed with --no-table unless --phases is given: it only chooses what the "
         "table and the phases file keep; give --phases FILE.csv"},
        // With --phases, --events is the phases file's own rule's.
        {{"--no-table", "--phases", "p.csv", "--events", "sunrise"},
         "--phases \"p.csv\" is not allowed when --events keeps no phase: add new_moon, first_quarter, full_moon "
         "or last_quarter to --events"},
        // Two outputs on standard output, or on one file.
        {{"--no-table", "--chart", "-", "--phases", "-"},
         "--phases \"-\" is not allowed while the chart goes to standard output: give a file name"},
        {{"--no-table", "--chart", "/dev/stdout", "--phases", "-"},
         "--phases \"-\" is not allowed: standard output is the chart's file (--chart); give a file name"},
        {{"--no-table", "--chart", "same.csv", "--phases", "./same.csv"},
         "--phases \"./same.csv\" is not allowed: it is the chart's file (--chart); give another"},
        {{"--no-table", "--chart", ""}, "--chart \"\" is not allowed: give a file name, e.g. --chart 2001.svg"},
        {{"--no-table", "--chart", "c.svg", "--no-table"}, "--no-table is given 2 times: give it once"},
        {{"--no-table", "--sites", "s.csv", "-o", "tables/", "--chart", "charts/"},
         "--no-table is not allowed with --sites: the batch writes each site's table and lists it in index.csv; "
         "give one of the two",
         {"--year", "2027", "--month", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        const ParsedCommandLine parsed = parse_words(c.site, c.args);
        expect_refused(parsed, std::vector<std::string>{});
        EXPECT_EQ(parsed.error_text, "velnor-table: " + c.line + "\n");
    }
}

TEST(TableFormatOptions, RefuseBadInputWithOneLineNamingOptionValueAndWhatIsAllowed)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> must_mention;
    };
    const Case cases[] = {
        {{"--format", "xml"}, {"--format", "\"xml\"", "text, csv, json, ics or pdf"}},
        {{"--format", ""}, {"--format", "\"\"", "text, csv, json, ics or pdf"}},
        {{"--format", "csv "}, {"--format", "\"csv \""}},
        {{"--format", "pdf", "--paper", "a5"}, {"--paper", "a5", "a4 or letter"}},
        {{"--format", "csv", "--paper", "letter"}, {"--paper", "letter", "--format pdf"}},
        {{"--paper", "a4"}, {"--paper", "a4", "--format pdf"}},
        {{"--format", "csv", "--format", "json"}, {"--format", "once"}},
        {{"--format"}, {"--format"}},
        {{"--chart", ""}, {"--chart", "\"\"", "file name"}},
        {{"--chart", "a.svg", "--chart", "b.svg"}, {"--chart", "once"}},
        {{"--chart"}, {"--chart"}},
        // Both on standard output, or both into one file.
        {{"--chart", "-"}, {"--chart", "\"-\"", "standard output"}},
        {{"--chart", "-", "-o", "-"}, {"--chart", "\"-\"", "standard output"}},
        {{"--chart", "same.txt", "-o", "same.txt"}, {"--chart", "\"same.txt\"", "-o"}},
        // The same file under another spelling, in either order.
        {{"--chart", "./same.txt", "-o", "same.txt"}, {"--chart", "\"./same.txt\"", "-o"}},
        {{"-o", "same.txt", "--chart", "sub/../same.txt"}, {"--chart", "\"sub/../same.txt\"", "-o"}},
        // Standard output is the table's file.
        {{"-o", "/dev/stdout", "--chart", "-"}, {"--chart", "\"-\"", "standard output", "-o"}},
        {{"--chart", "/dev/stdout"}, {"--chart", "\"/dev/stdout\"", "standard output"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bracketed(c.args));
        expect_refused(parse_with(c.args), c.must_mention);
    }
}

TEST(TableFormatOptions, AreListedInTheHelp)
{
    const char* argv[] = {"velnor-table", "--help"};
    const ParsedCommandLine help = parse_table_command_line(2, argv);
    for (const char* word :
         {"--format", "text|csv|json", "--chart", "FILE.svg", "--format csv", "--chart 2001.svg", "--no-table"}) {
        EXPECT_NE(help.out_text.find(word), std::string::npos) << "help lacks " << word;
    }
}

}  // namespace velnor
