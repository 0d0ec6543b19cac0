// velnor-table with zone names and places, run as a process: the modules
// are found beside the tool, and each failure has its exit status.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tool_process.h"

namespace velnor {

namespace {

std::size_t line_count(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(VelnorTableSiteNames, WritesAPlacesYearInItsZonesClockTime)
{
    const ToolResult r = run_table_tool({"--place", "Berlin", "--year", "2027", "--whole-year", "--format", "csv"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    // Berlin, New Hampshire has the name too, but far fewer people: no
    // note on every run.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(line_count(r.out), 366u);
    // 28 March, the day the clocks go forward (01:00 UT): its first events
    // at +01:00, the later ones at +02:00; the day before all at +01:00,
    // a day of July all at +02:00.
    const auto day = [&](const std::string& date) {
        const auto start = r.out.find("\n" + date + ",") + 1;
        return r.out.substr(start, r.out.find('\n', start) - start);
    };
    EXPECT_NE(day("2027-03-27").find(",+01:00,"), std::string::npos);
    EXPECT_EQ(day("2027-03-27").find(",+02:00,"), std::string::npos);
    EXPECT_NE(day("2027-03-28").find(",+01:00,"), std::string::npos);
    EXPECT_NE(day("2027-03-28").find(",+02:00,"), std::string::npos);
    EXPECT_NE(day("2027-07-01").find(",+02:00,"), std::string::npos);
    EXPECT_EQ(day("2027-07-01").find(",+01:00,"), std::string::npos);
}

TEST(VelnorTableSiteNames, RunsZonesBeyondTwelveHours)
{
    const ToolResult wide = run_table_tool(
        {"--latitude", "43.95S", "--longitude", "176.55W", "--zone", "+13:45", "--year", "2027", "--month", "3"});
    EXPECT_EQ(wide.exit_status, 0) << wide.err;
    EXPECT_NE(wide.out.find("Timezone 13.8\r\n"), std::string::npos);
    EXPECT_NE(wide.out.find("2027/03/31"), std::string::npos);

    const ToolResult kiritimati =
        run_table_tool({"--latitude", "1.87N", "--longitude", "157.43W", "--tz", "Pacific/Kiritimati", "--year", "2027",
                        "--month", "3", "--format", "json"});
    EXPECT_EQ(kiritimati.exit_status, 0) << kiritimati.err;
    EXPECT_NE(kiritimati.out.find("\"utc_offset_hours\": 14, \"time_zone\": \"Pacific/Kiritimati\""),
              std::string::npos);
    EXPECT_NE(kiritimati.out.find("\"sunrise_timestamp\": \"2027-03-01T06:"), std::string::npos);
    EXPECT_NE(kiritimati.out.find("+14:00\""), std::string::npos);
}

TEST(VelnorTableSiteNames, SaysWhichPlaceItTookWhenOthersMatch)
{
    const ToolResult r =
        run_table_tool({"--place", "Portsmouth", "--year", "2027", "--month", "10", "--format", "json"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.err.find("took Portsmouth, England, United Kingdom"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the next is Portsmouth, Virginia, United States of America"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--find-place"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"name\": \"Portsmouth, England, United Kingdom\""), std::string::npos);
    EXPECT_NE(r.out.find("\"time_zone\": \"Europe/London\""), std::string::npos);
}

TEST(VelnorTableSiteNames, TakesPlacesAsPeopleSpellThem)
{
    // Each name gives its city, in that city's zone, and names no other:
    // accents, native names, a name libgeonames lacks, and one whose own
    // town is small beside the city people mean.
    struct Case {
        const char* query;
        const char* label_begins;
        const char* zone;
    };
    const Case cases[] = {
        {"Zürich", "Zurich, Canton of Zurich, Switzerland", "Europe/Zurich"},
        {"Köln", "Cologne, North Rhine-Westphalia, Germany", "Europe/Berlin"},
        {"Wien", "Vienna, Austria", "Europe/Vienna"},
        {"Lisboa", "Lisbon, Lisbon District, Portugal", "Europe/Lisbon"},
        {"Singapore", "Singapore", "Asia/Singapore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const ToolResult r = run_table_tool({"--place", c.query, "--year", "2027", "--month", "3", "--format", "json"});
        EXPECT_EQ(r.exit_status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(std::string("\"name\": \"") + c.label_begins), std::string::npos) << r.out.substr(0, 400);
        EXPECT_NE(r.out.find(std::string("\"time_zone\": \"") + c.zone + "\""), std::string::npos);
    }
    // Mexico City over the town of Mexico in the Philippines, far smaller: no note.
    const ToolResult mexico =
        run_table_tool({"--place", "Mexico", "--year", "2027", "--month", "3", "--format", "json"});
    EXPECT_EQ(mexico.exit_status, 0) << mexico.err;
    EXPECT_NE(mexico.out.find("\"time_zone\": \"America/Mexico_City\""), std::string::npos);
    EXPECT_EQ(mexico.err, "");
    // Springfield, Missouri and Springfield, Massachusetts come close: the
    // one taken and the next are said, unless --quiet.
    const ToolResult springfield =
        run_table_tool({"--place", "Springfield", "--year", "2027", "--month", "3", "--format", "json"});
    EXPECT_EQ(springfield.exit_status, 0) << springfield.err;
    EXPECT_EQ(line_count(springfield.err), 1u) << springfield.err;
    EXPECT_NE(springfield.err.find("took Springfield, Missouri"), std::string::npos) << springfield.err;
    EXPECT_NE(springfield.err.find("the next is Springfield, Massachusetts"), std::string::npos) << springfield.err;
    const ToolResult quiet =
        run_table_tool({"--place", "Springfield", "--year", "2027", "--month", "3", "--format", "json", "--quiet"});
    EXPECT_EQ(quiet.exit_status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, springfield.out);
    // An island: its main town, said in one line.
    const ToolResult island = run_table_tool({"--place", "Madeira", "--year", "2027", "--month", "3", "--format", "json"});
    EXPECT_EQ(island.exit_status, 0) << island.err;
    EXPECT_NE(island.err.find("took Funchal, Madeira, Portugal"), std::string::npos) << island.err;
    EXPECT_NE(island.err.find("the main town of Madeira"), std::string::npos) << island.err;
    EXPECT_EQ(line_count(island.err), 1u) << island.err;
    // A country's name is the country (its main town), before a town's
    // other name in some language; a large town's own name before another
    // city's old name.
    const std::pair<const char*, const char*> meant[] = {
        {"Iceland", "Reykjavik, Capital Region, Iceland"},
        {"Monaco", "Monaco, Municipality of Monaco"},
        {"Victoria", "Victoria, British Columbia, Canada"},
        {"Washington", "Washington D.C., District of Columbia"},
    };
    for (const auto& [query, label] : meant) {
        const ToolResult r = run_table_tool({"--place", query, "--year", "2027", "--month", "3", "--format", "json"});
        EXPECT_EQ(r.exit_status, 0) << query << ": " << r.err;
        EXPECT_NE(r.out.find(std::string("\"name\": \"") + label), std::string::npos) << query << ": " << r.err;
        EXPECT_LE(line_count(r.err), 1u) << r.err;
    }
    // The name known, the qualifier not: the regions the name is in.
    const ToolResult elsewhere = run_table_tool({"--place", "Lerwick, Wales", "--year", "2027", "--month", "3"});
    EXPECT_EQ(elsewhere.exit_status, 2);
    EXPECT_EQ(line_count(elsewhere.err), 1u) << elsewhere.err;
    EXPECT_NE(elsewhere.err.find("there is a Lerwick, but not where"), std::string::npos) << elsewhere.err;
    EXPECT_NE(elsewhere.err.find("Scotland, United Kingdom"), std::string::npos) << elsewhere.err;
}

TEST(VelnorTableSiteNames, RefusesANameThatOnlyBeginsPlaceNames)
{
    const ToolResult r = run_table_tool({"--place", "Coonabarab", "--year", "2027", "--month", "3"});
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(line_count(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find("did you mean Coonabarabran, New South Wales, Australia"), std::string::npos) << r.err;
}

TEST(VelnorTableSiteNames, ListsPlacesMostPopulousFirst)
{
    const ToolResult r = run_table_tool({"--find-place", "Santa Rosa"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_GE(line_count(r.out), 5u);
    EXPECT_NE(r.out.find("Santa Rosa\tCalifornia\tUnited States of America\t38.44047N\t122.71443W\t"
                         "America/Los_Angeles\t"),
              std::string::npos)
        << r.out;
    const ToolResult accented = run_table_tool({"--find-place", "Tromso"});
    EXPECT_EQ(accented.exit_status, 0);
    EXPECT_EQ(accented.out.rfind("Tromsø\t", 0), 0u) << accented.out;
}

TEST(VelnorTableSiteNames, RefusesUnknownNamesWithExitTwo)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> must_mention;
    };
    const Case cases[] = {
        {{"--latitude", "52N", "--longitude", "13E", "--tz", "Europe/Berln", "--year", "2027", "--month", "3"},
         {"--tz", "Europe/Berln", "Europe/Berlin"}},
        {{"--latitude", "52N", "--longitude", "13E", "--tz", "Mars/Olympus", "--year", "2027", "--month", "3"},
         {"--tz", "Mars/Olympus"}},
        {{"--place", "Xyzzyville", "--year", "2027", "--month", "3"}, {"--place", "Xyzzyville"}},
        {{"--place", "Portsmouth, Mars", "--year", "2027", "--month", "3"}, {"--place", "Portsmouth, Mars"}},
        {{"--find-place", "Xyzzyville"}, {"--find-place", "Xyzzyville"}},
        {{"--place", "K\xf6ln", "--year", "2027", "--month", "3"}, {"--place"}},
        {{"--place", "M\xfcnchen", "--year", "2027", "--month", "3"}, {"--place"}},
        {{"--place", "Berlin", "--latitude", "52N", "--year", "2027", "--month", "3"}, {"--latitude", "--place"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const ToolResult r = run_table_tool(c.args);
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(line_count(r.err), 1u) << r.err;
        EXPECT_EQ(r.err.rfind("velnor-table: ", 0), 0u) << r.err;
        for (const std::string& word : c.must_mention) {
            EXPECT_NE(r.err.find(word), std::string::npos) << "no " << word << " in " << r.err;
        }
    }
}

TEST(VelnorTableSiteNames, NamesThePlaceAndTheZoneInTheChart)
{
    const ToolResult r =
        run_table_tool({"--place", "Tromso", "--year", "2027", "--month", "3", "--no-table", "--chart", "-"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.out.find("<title>Sun and Moon at Tromsø, Troms og Finnmark, Norway (69.6489° N, 18.95508° E), "
                         "March 2027</title>"),
              std::string::npos);
    EXPECT_NE(r.out.find("Local clock time (Europe/Oslo, daylight saving included)"), std::string::npos);
}

}  // namespace velnor
