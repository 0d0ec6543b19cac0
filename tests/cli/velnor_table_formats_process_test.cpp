// velnor-table --format and --chart run as a process.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "ephemeris/precise_ephemeris.h"
#include "formats/chart_svg.h"
#include "formats/csv_table.h"
#include "formats/data_table.h"
#include "formats/json_table.h"
#include "formats/year_chart.h"
#include "tests/cli/refused_input.h"
#include "tests/support/file_bytes.h"
#include "tests/support/held_lock.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/split_text.h"
#include "tests/support/tool_process.h"

namespace velnor {

namespace {

const std::vector<std::string> kMay = {"--latitude", "38.34416N", "--longitude", "122.70638W", "--zone",
                                       "-8",         "--year",    "2001",        "--month",    "5"};
constexpr RunParameters kMayParams{38.34416, 122.70638, -8, 2001, 5, false, false};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The run's parameters as the tool makes them: the figures on the
// precise ephemeris.
RunParameters as_run(RunParameters p)
{
    p.ephemeris = &precise_ephemeris();
    return p;
}

// The same outputs made in this process.
std::string csv_of(const RunParameters& p)
{
    astro observer;
    return csv_table(data_table(as_run(p), {}, observer));
}

std::string json_of(const RunParameters& p)
{
    astro observer;
    return json_table(data_table(as_run(p), {}, observer));
}

std::string chart_of(const RunParameters& p)
{
    astro observer;
    return chart_svg(year_chart(as_run(p), observer));
}

std::string text_of(const RunParameters& p, const ScratchDir& dir)
{
    const std::string path = dir.file("reference.txt");
    astro observer;
    EXPECT_EQ(run_almanac(p, path, observer, [] {}), RunOutcome::done);
    return read_bytes(path);
}

}  // namespace

TEST(VelnorTableFormats, WritesCsvAndJsonToStandardOutputOrTheFile)
{
    struct Case {
        std::vector<std::string> args;
        RunParameters params;
        bool json;
    };
    const Case cases[] = {
        {with(kMay, {"--format", "csv"}), kMayParams, false},
        {with(kMay, {"--format", "json", "--layout", "night"}), {38.34416, 122.70638, -8, 2001, 5, false, true}, true},
        {{"--latitude", "33.86S", "--longitude", "151.21E", "--zone", "+10", "--year", "2024", "--whole-year",
          "--layout", "night", "--format", "csv"},
         {-33.86, -151.21, 10, 2024, 1, true, true},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back() + (c.params.by_night ? " night" : " day"));
        const std::string expected = c.json ? json_of(c.params) : csv_of(c.params);
        const ToolResult to_stdout = run_table_tool(c.args);
        EXPECT_EQ(to_stdout.exit_status, 0);
        EXPECT_EQ(to_stdout.err, "");
        EXPECT_EQ(to_stdout.out, expected);

        ScratchDir dir;
        const std::string path = dir.file("out put.csv");
        write_bytes(path, std::string(300000, 'z'));  // replaced, not appended to
        const ToolResult to_file = run_table_tool(with(c.args, {"-o", path}));
        EXPECT_EQ(to_file.exit_status, 0);
        EXPECT_EQ(to_file.err, "");
        EXPECT_EQ(to_file.out, "");
        EXPECT_EQ(read_bytes(path), expected);
    }
}

TEST(VelnorTableFormats, DrawsTheChartBesideTheTable)
{
    ScratchDir dir;
    const std::string chart = dir.file("may.svg");
    const std::string table = dir.file("may.txt");
    {
        // Without -o the table still goes to standard output.
        const ToolResult r = run_table_tool(with(kMay, {"--chart", chart}));
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, text_of(kMayParams, dir));
        EXPECT_EQ(read_bytes(chart), chart_of(kMayParams));
    }
    {
        const ToolResult r = run_table_tool(with(kMay, {"--chart", chart, "-o", table, "--format", "csv"}));
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read_bytes(table), csv_of(kMayParams));
        EXPECT_EQ(read_bytes(chart), chart_of(kMayParams));
    }
    {
        // A whole year by night, the chart on standard output.
        const RunParameters year{38.34416, 122.70638, -8, 2001, 1, true, true};
        const ToolResult r =
            run_table_tool({"--latitude", "38.34416N", "--longitude", "122.70638W", "--zone", "-8", "--year", "2001",
                            "--whole-year", "--layout", "night", "-o", table, "--chart", "-"});
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, chart_of(year));
        EXPECT_EQ(read_bytes(table), text_of(year, dir));
    }
}

TEST(VelnorTableFormats, BadFormatOrChartTouchesNoFileAndExitsWithTwo)
{
    ScratchDir dir;
    const std::string existing = dir.file("existing.txt");
    const std::string existing_chart = dir.file("existing.svg");
    write_bytes(existing, "mine");
    write_bytes(existing_chart, "my chart");
    const std::string absent = dir.file("absent.txt");
    const std::string absent_chart = dir.file("absent.svg");
    const std::vector<std::vector<std::string>> cases = {
        {"--format", "xml"},
        {"--format", "csv", "--format", "json"},
        {"--layout", "week"},
        {"--latitude", "95N"},
    };
    for (const auto& bad : cases) {
        for (const auto& [table, chart] : {std::pair{existing, existing_chart}, std::pair{absent, absent_chart}}) {
            SCOPED_TRACE(bad.front() + " " + bad[1] + " -> " + table);
            expect_tool_refused(run_table_tool(with(with(kMay, bad), {"-o", table, "--chart", chart})));
            EXPECT_EQ(read_bytes(existing), "mine");
            EXPECT_EQ(read_bytes(existing_chart), "my chart");
            EXPECT_FALSE(std::filesystem::exists(absent));
            EXPECT_FALSE(std::filesystem::exists(absent_chart));
        }
    }
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--chart", existing, "-o", existing}, std::vector<std::string>{"--chart", "-"},
          std::vector<std::string>{"--chart", "", "-o", existing}}) {
        SCOPED_TRACE(bad[1]);
        const ToolResult r = run_table_tool(with(kMay, bad));
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read_bytes(existing), "mine");
    }
}

TEST(VelnorTableFormats, FileErrorsExitWithOneAndSayWhichFileAndWhy)
{
    ScratchDir dir;
    const std::string table = dir.file("t.txt");
    {
        // The table is written first; a chart that cannot be opened is
        // reported with its own path.
        const std::string chart = dir.file("missing/c.svg");
        const ToolResult r = run_table_tool(with(kMay, {"-o", table, "--chart", chart}));
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.err, "velnor-table: Couldn't open outfile: " + chart + ": " + std::strerror(ENOENT) + "\n");
        EXPECT_EQ(read_bytes(table), text_of(kMayParams, dir));
    }
    {
        const ToolResult r = run_table_tool(with(kMay, {"-o", table, "--chart", "/dev/full"}));
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.err, std::string("velnor-table: File write error: /dev/full: ") + std::strerror(ENOSPC) + "\n");
    }
    {
        // A table that fails leaves the chart alone.
        const std::string chart = dir.file("never.svg");
        const std::string missing = dir.file("missing/t.csv");
        const ToolResult r = run_table_tool(with(kMay, {"--format", "csv", "-o", missing, "--chart", chart}));
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.err, "velnor-table: Couldn't open outfile: " + missing + ": " + std::strerror(ENOENT) + "\n");
        EXPECT_FALSE(std::filesystem::exists(chart));
    }
    {
        const ToolResult r = run_table_tool(with(kMay, {"--format", "csv", "-o", "/dev/full"}));
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.err, std::string("velnor-table: File write error: /dev/full: ") + std::strerror(ENOSPC) + "\n");
    }
    {
        const ToolResult r = run_table_tool(with(kMay, {"--format", "json"}), "/dev/full");
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.err,
                  std::string("velnor-table: File write error: standard output: ") + std::strerror(ENOSPC) + "\n");
    }
    {
        const ToolResult r = run_table_tool(with(kMay, {"-o", table, "--chart", "-"}), "/dev/full");
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.err,
                  std::string("velnor-table: File write error: standard output: ") + std::strerror(ENOSPC) + "\n");
    }
}

TEST(VelnorTableFormats, ChartLockedByAnotherRunIsLeftAsItWas)
{
    ScratchDir dir;
    const std::string chart = dir.file("held.svg");
    write_bytes(chart, "another run's chart");
    const int held = ::open(chart.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0) << std::strerror(errno);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0) << std::strerror(errno);
    const ToolResult r = run_table_tool(with(kMay, {"-o", dir.file("t.txt"), "--chart", chart}));
    ::close(held);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, "velnor-table: Couldn't open outfile: " + chart + ": the file is locked by another program\n");
    EXPECT_EQ(read_bytes(chart), "another run's chart");
}

TEST(VelnorTableFormats, TableLockedByAnotherProgramIsLeftAsItWas)
{
    ScratchDir dir;
    const std::string table = dir.file("held.csv");
    write_bytes(table, "another program's table");
    OtherProcessLock other(table, OtherLock::lockf);
    const ToolResult r = run_table_tool(with(kMay, {"--format", "csv", "-o", table}));
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, "velnor-table: Couldn't open outfile: " + table + ": the file is locked by another program\n");
    EXPECT_EQ(read_bytes(table), "another program's table");
}

// The chart aimed at the table's file under another name, in either order,
// whether the file exists or not: refused before anything is written.
TEST(VelnorTableFormats, ChartAimedAtTheTablesFileUnderAnotherNameIsRefused)
{
    ScratchDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    const std::string existing = dir.file("same.txt");
    std::filesystem::create_symlink(existing, dir.file("link.svg"));
    const std::string absent = dir.file("new.txt");
    std::filesystem::create_symlink(absent, dir.file("dangling.svg"));
    struct Case {
        std::string table;
        std::string chart;
    };
    const Case cases[] = {
        {existing, dir.file("./same.txt")}, {existing, dir.file("sub/../same.txt")}, {existing, dir.file("link.svg")},
        {existing, dir.file("hard.txt")},   {absent, dir.file("./new.txt")},         {absent, dir.file("dangling.svg")},
    };
    for (const Case& c : cases) {
        for (const bool chart_first : {false, true}) {
            SCOPED_TRACE(c.table + " | " + c.chart + (chart_first ? " | chart first" : ""));
            write_bytes(existing, "mine");
            std::filesystem::remove(dir.file("hard.txt"));
            std::filesystem::create_hard_link(existing, dir.file("hard.txt"));
            const std::vector<std::string> table = {"-o", c.table};
            const std::vector<std::string> chart = {"--chart", c.chart};
            const auto& [first, second] = chart_first ? std::pair(chart, table) : std::pair(table, chart);
            expect_tool_refused(run_table_tool(with(with(kMay, first), second)), "velnor-table: --chart \"");
            EXPECT_EQ(read_bytes(existing), "mine");
            EXPECT_FALSE(std::filesystem::exists(absent));
        }
    }
    {
        // Standard output is the table's file: by name, or sent there by the shell.
        const std::string out = dir.file("out.txt");
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"-o", "/dev/stdout", "--chart", "-"},
              std::vector<std::string>{"-o", out, "--chart", "-"}, std::vector<std::string>{"--chart", out},
              std::vector<std::string>{"--chart", "/dev/stdout"}}) {
            SCOPED_TRACE(args[0] + " " + args[1] + " " + args.back());
            write_bytes(out, "mine");
            expect_tool_refused(run_table_tool(with(kMay, args), out), "velnor-table: --chart \"");
            EXPECT_EQ(read_bytes(out), "mine");
        }
    }
}

// By night the formats programs read take each event into the night that
// holds its instant, from clock noon of the night's date to noon of the
// next, and the dark windows follow: at high latitudes in summer the Sun
// sets after midnight (Reykjavik's latitude, June 2001), an astronomical
// dusk comes after midnight (Wales, May 2072), and a sunrise can fall on
// the next evening (the Greenland Sea, August 2005).
TEST(VelnorTableFormats, ByNightEachEventIsInTheNightThatHoldsItsInstant)
{
    struct Case {
        const char* what;
        std::vector<std::string> site;
        // Nights that must print a sunset (the Sun sets every night here).
        std::vector<std::string> nights_with_sunset;
    };
    const Case cases[] = {
        {"64N in June",
         {"--latitude", "64N", "--longitude", "22W", "--zone", "0", "--year", "2001", "--month", "6"},
         {"2001-06-19", "2001-06-20", "2001-06-21", "2001-06-22", "2001-06-23", "2001-06-24"}},
        {"52.9N in May",
         {"--latitude", "52.8872N", "--longitude", "5.5949W", "--zone", "0", "--year", "2072", "--month", "5"},
         {}},
        {"73.8N in August",
         {"--latitude", "73.7953N", "--longitude", "7.5238W", "--zone", "-1", "--year", "2005", "--month", "8"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.site;
        args.insert(args.end(), {"--layout", "night", "--format", "csv"});
        const ToolResult r = run_table_tool(args);
        ASSERT_EQ(r.exit_status, 0) << r.err;
        std::vector<std::string> lines = split_text(r.out, '\n');
        const std::vector<std::string> names = split_text(lines.front(), ',');
        const auto column = [&](const std::string& name) {
            return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
        };
        for (std::size_t l = 1; l < lines.size() && !lines[l].empty(); ++l) {
            const std::vector<std::string> cells = split_text(lines[l], ',');
            const std::string& night = cells[0];
            // "YYYY-MM-DD HH:MM:SS" compares as the instants do.
            const std::string start = night + " 12:00:00";
            const std::string next =
                split_text(lines[l + 1 < lines.size() && !lines[l + 1].empty() ? l + 1 : l], ',').front();
            for (std::size_t k = 0; k < kEventKinds; ++k) {
                const std::string event(event_name(static_cast<EventKind>(k)));
                const std::string& date = cells[column(event + "_date")];
                if (date.empty()) {
                    continue;
                }
                const std::string at = date + " " + cells[column(event + "_time")];
                EXPECT_GE(at, start) << night << " " << event;
                if (next != night) {
                    EXPECT_LT(at, next + " 12:00:00") << night << " " << event;
                }
            }
            // A dark window begins at a printed event (the astronomical
            // dusk, or the moonset when the Moon is up then), or at the
            // night's start when it is dark by then.
            const std::string& windows = cells[column("dark_windows")];
            if (!windows.empty()) {
                const std::string first_start = windows.substr(0, windows.find('/'));
                const auto printed = [&](const std::string& event) {
                    return cells[column(event + "_date")] + "T" + cells[column(event + "_time")];
                };
                EXPECT_TRUE(first_start == printed("astronomical_dusk") || first_start == printed("moonset") ||
                            first_start == night + "T12:00:00")
                    << night << " " << windows;
            }
        }
        for (const std::string& night : c.nights_with_sunset) {
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [&](const std::string& text) { return text.rfind(night + ",", 0) == 0; });
            ASSERT_NE(line, lines.end()) << night;
            EXPECT_FALSE(split_text(*line, ',')[column("sunset_date")].empty()) << night;
        }
    }
}

}  // namespace velnor
