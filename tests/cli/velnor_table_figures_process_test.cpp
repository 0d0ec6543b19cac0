// velnor-table --sun-altitude and --phases, and the observer's figures,
// run as a process.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ephemeris/precise_ephemeris.h"
#include "formats/csv_table.h"
#include "formats/data_table.h"
#include "formats/json_table.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/split_text.h"
#include "tests/support/tool_process.h"

namespace velnor {

namespace {

// Tucson, March 2027, by night: the issue's own example of an observer's
// month.
const std::vector<std::string> kTucson = {"--latitude", "32.22N", "--longitude", "110.97W", "--zone",   "-7",
                                          "--year",     "2027",   "--month",     "3",       "--layout", "night"};
constexpr RunParameters kTucsonParams{32.22, 110.97, -7, 2027, 3, false, true};

// Tucson as the tool runs it: the figures on the precise ephemeris.
RunParameters tucson()
{
    RunParameters p = kTucsonParams;
    p.ephemeris = &precise_ephemeris();
    return p;
}
constexpr double kGoldenHour = 6;
constexpr double kBlueHour = -4;

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

}  // namespace

// One command gives, per night, the Moon's illumination and phase, the
// moon-free dark windows and their hours, the golden hour's edge, and the
// month's principal phases beside.
TEST(VelnorTableFigures, ThePhasesFileHoldsThePhasesEventsKeeps)
{
    ScratchDir dir;
    const std::string all = dir.file("all.csv");
    const std::string chosen = dir.file("chosen.csv");
    ASSERT_EQ(run_table_tool(with(kTucson, {"--format", "csv", "--phases", all})).exit_status, 0);
    const ToolResult r =
        run_table_tool(with(kTucson, {"--format", "csv", "--events", "sunset,full_moon,new_moon", "--phases", chosen}));
    ASSERT_EQ(r.exit_status, 0) << r.err;
    // The lines of every phase that name a full or a new moon, in order.
    std::string expected;
    for (const std::string& line : split_text(read_bytes(all), '\n')) {
        const bool kept = line.rfind("date,", 0) == 0 || line.find(",full moon") != std::string::npos ||
                          line.find(",new moon") != std::string::npos;
        if (kept && !line.empty()) {
            expected += line + "\n";
        }
    }
    EXPECT_EQ(read_bytes(chosen), expected);
    EXPECT_NE(read_bytes(chosen), read_bytes(all));
}

// The seasons and apsides --figures adds are no phase --events chooses:
// they stay in the file, even when --events keeps no phase at all.
TEST(VelnorTableFigures, ThePhasesFileKeepsTheSeasonsAndApsidesWhateverEventsKeeps)
{
    ScratchDir dir;
    const std::vector<std::string> figures = {"--format", "csv", "--figures", "seasons,apsides"};
    const std::string all = dir.file("all.csv");
    ASSERT_EQ(run_table_tool(with(with(kTucson, figures), {"--phases", all})).exit_status, 0);
    std::string others;
    for (const std::string& line : split_text(read_bytes(all), '\n')) {
        const bool phase = line.find(" moon") != std::string::npos || line.find(" quarter") != std::string::npos;
        if (!phase && !line.empty()) {
            others += line + "\n";
        }
    }
    // March 2027 holds an equinox and the Moon's apsides.
    ASSERT_NE(others.find(",march equinox\n"), std::string::npos) << others;
    ASSERT_NE(others.find(",perigee\n"), std::string::npos) << others;
    for (const char* events : {"sunset", "sunrise,sunset,astronomical_dusk"}) {
        SCOPED_TRACE(events);
        const std::string chosen = dir.file("chosen.csv");
        const ToolResult r = run_table_tool(with(with(kTucson, figures), {"--events", events, "--phases", chosen}));
        ASSERT_EQ(r.exit_status, 0) << r.err;
        EXPECT_EQ(read_bytes(chosen), others);
    }
}

// --no-table: the chart on standard output and the phases into their file,
// each the bytes the same run wrote beside a CSV table, with the figures
// each takes (no --format needed), and no table anywhere.
TEST(VelnorTableFigures, NoTableWritesTheChartAndThePhasesAsBesideATable)
{
    ScratchDir dir;
    const std::vector<std::string> figures = with(kTucson, {"--figures", "moon-transit,solunar,seasons"});
    const std::string beside = dir.file("beside.csv");
    const ToolResult table = run_table_tool(
        with(figures, {"--format", "csv", "-o", dir.file("table.csv"), "--chart", "-", "--phases", beside}));
    ASSERT_EQ(table.exit_status, 0) << table.err;
    const std::string alone = dir.file("alone.csv");
    const ToolResult r = run_table_tool(with(figures, {"--no-table", "--chart", "-", "--phases", alone}));
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, table.out);
    EXPECT_NE(r.out.find("class=\"moon-transit\""), std::string::npos);
    EXPECT_EQ(read_bytes(alone), read_bytes(beside));
    EXPECT_NE(read_bytes(alone).find(",march equinox\n"), std::string::npos);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        written.push_back(entry.path().filename().string());
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"alone.csv", "beside.csv", "table.csv"}));
}

TEST(VelnorTableFigures, TucsonsMarchByNightInOneCommand)
{
    ScratchDir dir;
    const std::string phases = dir.file("phases.csv");
    const ToolResult r =
        run_table_tool(with(kTucson, {"--format", "csv", "--sun-altitude", "golden-hour", "--phases", phases}));
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    astro observer;
    const DataTable table = data_table(tucson(), {{kGoldenHour}}, observer);
    EXPECT_EQ(r.out, csv_table(table));
    EXPECT_EQ(read_bytes(phases), phases_csv(table.phases));

    const std::vector<std::string> lines = split_text(r.out, '\n');
    ASSERT_EQ(lines.size(), 33u);  // header, 31 nights, the empty rest after the last LF
    const std::vector<std::string> header = split_text(lines[0], ',');
    const auto column = [&](const std::string& name) {
        const auto at = std::find(header.begin(), header.end(), name);
        EXPECT_NE(at, header.end()) << name;
        return static_cast<std::size_t>(at - header.begin());
    };
    std::size_t nights_with_windows = 0;
    for (std::size_t i = 1; i <= 31; ++i) {
        const std::vector<std::string> cells = split_text(lines[i], ',');
        ASSERT_EQ(cells.size(), header.size());
        SCOPED_TRACE(cells[0]);
        EXPECT_FALSE(cells[column("moon_illuminated_percent")].empty());
        EXPECT_FALSE(cells[column("moon_phase")].empty());
        EXPECT_EQ(cells[column("dark_duration")].size(), 8u);
        EXPECT_EQ(cells[column("astronomical_night_duration")].size(), 8u);
        EXPECT_FALSE(cells[column("sun_altitude_+6_morning_time")].empty());
        EXPECT_FALSE(cells[column("sun_altitude_+6_evening_time")].empty());
        nights_with_windows += cells[column("dark_windows")].empty() ? 0 : 1;
    }
    EXPECT_GT(nights_with_windows, 20u);
    EXPECT_EQ(split_text(read_bytes(phases), '\n').size(), 6u);  // header, four phases, the rest
}

TEST(VelnorTableFigures, JsonTakesBothPresetsAndListsThePhases)
{
    const ToolResult r = run_table_tool(with(kTucson, {"--format", "json", "--sun-altitude", "golden-hour,blue-hour"}));
    ASSERT_EQ(r.exit_status, 0) << r.err;
    astro observer;
    EXPECT_EQ(r.out, json_table(data_table(tucson(), {{kGoldenHour, kBlueHour}}, observer)));
    EXPECT_NE(r.out.find("\"sun_altitude_-4_evening_time\": \""), std::string::npos);
    EXPECT_NE(r.out.find("\"principal_phases\": ["), std::string::npos);
}

TEST(VelnorTableFigures, RefusedFiguresTouchNoFile)
{
    ScratchDir dir;
    const std::string table = dir.file("t.csv");
    const std::string phases = dir.file("p.csv");
    const std::vector<std::vector<std::string>> cases = {
        {"--sun-altitude", "golden-hour"},                       // with the text table
        {"--format", "csv", "--sun-altitude", "6,golden-hour"},  // the same altitude twice
        {"--format", "csv", "--sun-altitude", "-91"},
        {"--format", "json", "--phases", phases},  // JSON lists them itself
        {"--format", "csv", "--phases", table},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.back());
        const ToolResult r = run_table_tool(with(kTucson, with(bad, {"-o", table})));
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_FALSE(std::filesystem::exists(table));
        EXPECT_FALSE(std::filesystem::exists(phases));
    }
}

TEST(VelnorTableFigures, PhasesFileErrorSaysWhichFileAfterTheTableIsWritten)
{
    ScratchDir dir;
    const std::string table = dir.file("t.csv");
    const std::string phases = dir.file("missing/p.csv");
    const ToolResult r = run_table_tool(with(kTucson, {"--format", "csv", "-o", table, "--phases", phases}));
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, "velnor-table: Couldn't open outfile: " + phases + ": " + std::strerror(ENOENT) + "\n");
    astro observer;
    EXPECT_EQ(read_bytes(table), csv_table(data_table(tucson(), {}, observer)));
}

}  // namespace velnor
