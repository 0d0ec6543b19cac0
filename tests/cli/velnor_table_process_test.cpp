// The built velnor-table run as a process, as a user runs it.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tables/almanac_run.h"
#include "tests/cli/refused_input.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_process.h"

namespace velnor {

namespace {

// The same table made in this process by the run the window uses.
std::string table_by_the_run(const RunParameters& p, const ScratchDir& dir)
{
    const std::string path = dir.file("reference.txt");
    astro observer;
    EXPECT_EQ(run_almanac(p, path, observer, [] {}), RunOutcome::done);
    return read_bytes(path);
}

}  // namespace

TEST(VelnorTableProcess, WritesTheExampleTableToStandardOutput)
{
    ScratchDir dir;
    const ToolResult r = run_table_tool(
        {"--latitude", "38.34416N", "--longitude", "122.70638W", "--zone", "-8", "--year", "2001", "--month", "5"});
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, table_by_the_run({38.34416, 122.70638, -8, 2001, 5, false, false}, dir));
}

TEST(VelnorTableProcess, WritesTheSameFileAsTheWindowsRun)
{
    struct Case {
        std::vector<std::string> args;
        RunParameters params;
    };
    const Case cases[] = {
        {{"--latitude", "33.86S", "--longitude", "151.21E", "--zone", "+10", "--year", "2024", "--whole-year",
          "--layout", "night"},
         {-33.86, -151.21, 10, 2024, 1, true, true}},
        {{"--latitude", "0S", "--longitude", "0E", "--zone", "-0", "--year", "1000", "--month", "Feb"},
         {-0.0, -0.0, -0.0, 1000, 2, false, false}},
        {{"--latitude", "69.65", "--longitude", "18.96E", "--zone", "1", "--year", "3000", "--month", "dec", "--layout",
          "NIGHT"},
         {69.65, -18.96, 1, 3000, 12, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        ScratchDir dir;
        const std::string path = dir.file("out put.txt");
        write_bytes(path, std::string(200000, 'z'));  // replaced, not appended to
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", path});
        const ToolResult r = run_table_tool(args);
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read_bytes(path), table_by_the_run(c.params, dir));
    }
}

TEST(VelnorTableProcess, BadInputTouchesNoFileAndExitsWithTwo)
{
    ScratchDir dir;
    const std::string existing = dir.file("existing.txt");
    write_bytes(existing, "mine");
    const std::string absent = dir.file("absent.txt");
    const std::vector<std::vector<std::string>> cases = {
        {"--latitude", "95N", "--longitude", "1W", "--zone", "0", "--year", "2001", "--month", "5"},
        {"--latitude", "5N", "--longitude", "1", "--zone", "0", "--year", "2001", "--month", "5"},
        {"--latitude", "5N", "--longitude", "1W", "--zone", "0", "--year", "2001", "--month", "5", "--whole-year"},
        {"--latitude", "5N", "--longitude", "1W", "--zone", "0", "--year", "2001"},
        {"--latitude", "5N", "--longitude", "1W", "--zone", "0", "--year", "2001", "--month", "5", "--bogus"},
    };
    for (const auto& base : cases) {
        for (const std::string& target : {existing, absent}) {
            SCOPED_TRACE(base.back() + " -> " + target);
            std::vector<std::string> args = base;
            args.insert(args.end(), {"-o", target});
            expect_tool_refused(run_table_tool(args));
            EXPECT_EQ(read_bytes(existing), "mine");
            EXPECT_FALSE(std::filesystem::exists(absent));
        }
    }
}

TEST(VelnorTableProcess, FileErrorsExitWithOneAndSayWhy)
{
    ScratchDir dir;
    const std::vector<std::string> site = {"--latitude", "38.34416N", "--longitude", "122.70638W", "--zone",
                                           "-8",         "--year",    "2001",        "--month",    "5"};
    {
        std::vector<std::string> args = site;
        const std::string path = dir.file("missing/t.txt");
        args.insert(args.end(), {"-o", path});
        const ToolResult r = run_table_tool(args);
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.err, "velnor-table: Couldn't open outfile: " + path + ": " + std::strerror(ENOENT) + "\n");
    }
    {
        std::vector<std::string> args = site;
        args.insert(args.end(), {"-o", "/dev/full"});
        const ToolResult r = run_table_tool(args);
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.err, std::string("velnor-table: File write error: /dev/full: ") + std::strerror(ENOSPC) + "\n");
    }
    {
        // Standard output on a full device.
        const ToolResult r = run_table_tool(site, "/dev/full");
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.err,
                  std::string("velnor-table: File write error: standard output: ") + std::strerror(ENOSPC) + "\n");
    }
}

TEST(VelnorTableProcess, AnswersHelpAndVersion)
{
    const ToolResult help = run_table_tool({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find("--latitude"), std::string::npos);
    const ToolResult version = run_table_tool({"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out, std::string("velnor-table ") + VELNOR_VERSION + "\n");
}

// ulimit -f: the write fails with EFBIG and is reported like any failed
// write; the tool is not killed by SIGXFSZ. A file of -o is written
// beside and renamed, so the earlier one stays whole and no part is left.
TEST(VelnorTableProcess, ReportsAFileSizeLimitAsAFileWriteError)
{
    constexpr rlim_t kLimitBytes = 1000;
    ScratchDir dir;
    const std::vector<std::string> may = {"--latitude", "38.34416N", "--longitude", "122.70638W", "--zone",
                                          "-8",         "--year",    "2001",        "--month",    "5"};
    const std::string whole = table_by_the_run({38.34416, 122.70638, -8, 2001, 5, false, false}, dir);
    ASSERT_GT(whole.size(), kLimitBytes);
    const std::string too_large = std::strerror(EFBIG);
    {
        const std::string path = dir.file("cut.txt");
        write_bytes(path, "the earlier table\r\n");
        std::vector<std::string> args = may;
        args.insert(args.end(), {"-o", path});
        const ToolResult r = run_table_tool(args, "", kLimitBytes);
        EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal;
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.err, "velnor-table: File write error: " + path + ": " + too_large + "\n");
        EXPECT_EQ(read_bytes(path), "the earlier table\r\n");
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            ++files;
        }
        EXPECT_EQ(files, 2U) << "cut.txt and the whole table's file, nothing beside";
    }
    {
        // Standard output sent to a file by the shell.
        const std::string path = dir.file("stdout.txt");
        write_bytes(path, "");
        const ToolResult r = run_table_tool(may, path, kLimitBytes);
        EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal;
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.err, "velnor-table: File write error: standard output: " + too_large + "\n");
    }
    {
        // The chart after a table that fits.
        const std::string table = dir.file("small.csv");
        const std::string chart = dir.file("cut.svg");
        std::vector<std::string> args = may;
        args.insert(args.end(), {"--format", "csv", "-o", table, "--chart", chart});
        const ToolResult r = run_table_tool(args, "", 20000);
        EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal;
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.err, "velnor-table: File write error: " + chart + ": " + too_large + "\n");
    }
}

// Control characters in a value or a path are shown escaped, so that the
// message stays one line and no escape sequence reaches the terminal.
TEST(VelnorTableProcess, ShowsControlCharactersInMessagesEscaped)
{
    ScratchDir dir;
    const std::vector<std::string> site = {"--latitude", "38.34416N", "--longitude", "122.70638W",
                                           "--zone",     "-8",        "--year",      "2001"};
    struct Case {
        std::vector<std::string> args;
        int exit_status;
        std::string shown;
    };
    const std::string missing = dir.file("mis\nsing\x1b[2J/t.txt");
    const Case cases[] = {
        {{"--month", "5\nMay"}, 2, "--month \"5\\nMay\""},
        {{"--month", "5", "--layout", "\x1b]0;title\x07night"}, 2, "\"\\x1b]0;title\\x07night\""},
        {{"--month", "5", "--format", "csv\r"}, 2, "\"csv\\r\""},
        {{"--month", "5", "stray\tword"}, 2, "stray\\tword"},
        {{"--month", "5", "--bo\x1bgus"}, 2, "--bo\\x1bgus"},
        {{"--month", "5", "-o", missing},
         1,
         "Couldn't open outfile: " + dir.file("mis\\nsing\\x1b[2J/t.txt") + ": " + std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<std::string> args = site;
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult r = run_table_tool(args);
        EXPECT_EQ(r.exit_status, c.exit_status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
        for (const char raw : {'\x1b', '\r', '\t', '\x07'}) {
            EXPECT_EQ(r.err.find(raw), std::string::npos) << "raw control character " << int(raw);
        }
    }
}

TEST(VelnorTableProcess, KeepsTheHelpWithinEightyColumns)
{
    const ToolResult help = run_table_tool({"--help"});
    ASSERT_EQ(help.exit_status, 0);
    std::size_t start = 0;
    int line_number = 1;
    while (start < help.out.size()) {
        std::size_t end = help.out.find('\n', start);
        if (end == std::string::npos) {
            end = help.out.size();
        }
        const std::string line = help.out.substr(start, end - start);
        EXPECT_LE(line.size(), 80u) << "line " << line_number << ": " << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << "line " << line_number << " holds a tab";
        start = end + 1;
        ++line_number;
    }
    // Everything is still there.
    for (const char* word : {"--latitude", "--longitude", "--zone", "--year", "--month", "--whole-year", "--layout",
                             "--output", "--format", "--chart", "--version", "standard output", "--chart 2001.svg"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << "help lacks " << word;
    }
}

}  // namespace velnor
