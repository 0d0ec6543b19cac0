#include "cli/sites_file.h"

#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

#include "cli/site_batch.h"

namespace velnor {

TEST(SitesFile, TurnsSignedCoordinatesIntoHemispheres)
{
    struct Case {
        const char* text;
        const char* latitude;
        const char* longitude;  // signed east positive, as maps give it
    };
    const Case cases[] = {
        {"52.52", "52.52N", "52.52E"}, {"-33.86", "33.86S", "33.86W"},   {"+10", "10N", "10E"},
        {"38.3N", "38.3N", "38.3N"},   {" 122.7W ", "122.7W", "122.7W"}, {"0", "0N", "0E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(latitude_argument(c.text), c.latitude) << c.text;
        EXPECT_EQ(longitude_argument(c.text), c.longitude) << c.text;
    }
}

TEST(SitesFile, ReadsQuotedFieldsAndCrLf)
{
    EXPECT_EQ(csv_fields("\"Portsmouth, NH\",,\"say \"\"hi\"\"\"\r"),
              (std::vector<std::string>{"Portsmouth, NH", "", "say \"hi\""}));
}

TEST(SitesFile, GivesEachLineItsOptionsOrItsFault)
{
    std::string fault;
    const std::vector<SiteLine> sites = read_sites("Zone,Longitude,Latitude,Name,TZ,Place\n"
                                                   "1,13.4,52.5,Berlin,,\n"
                                                   "\n"
                                                   ",,,Tromso,,Tromso\n"
                                                   ",,,,Europe/Oslo,Oslo\n"
                                                   ",,52.5,Half,Europe/Berlin,\n"
                                                   ",13.4,52.5,Zoneless,,\n",
                                                   fault);
    EXPECT_EQ(fault, "");
    ASSERT_EQ(sites.size(), 5U);
    EXPECT_EQ(sites[0].line_number, 2);
    EXPECT_EQ(sites[0].site, (SiteValues{.latitude = "52.5N", .longitude = "13.4E", .zone = "1"}));
    EXPECT_EQ(sites[1].line_number, 4);
    EXPECT_EQ(sites[1].site, (SiteValues{.place = "Tromso"}));
    EXPECT_EQ(sites[2].fault, "no name");
    EXPECT_EQ(sites[3].fault, "no place, nor latitude and longitude");
    EXPECT_EQ(sites[4].fault, "no tz nor zone");
    EXPECT_EQ(sites[4].site, SiteValues{});
}

TEST(SitesFile, RefusesAHeaderWithoutTheSite)
{
    for (const char* text : {"", "name,latitude\nBerlin,52\n", "place,zone\nBerlin,1\n"}) {
        std::string fault;
        EXPECT_TRUE(read_sites(text, fault).empty()) << text;
        EXPECT_NE(fault, "") << text;
    }
}

TEST(SitesFile, MakesNamesSafeAndTellsClashesApart)
{
    EXPECT_EQ(safe_file_names({"Berlin", "São Paulo", "berlin", "../etc/passwd", "", "Berlin", "a b"}, "csv"),
              (std::vector<std::string>{"Berlin.csv", "S_o_Paulo.csv", "berlin-2.csv", "_etc_passwd.csv", "site.csv",
                                        "Berlin-3.csv", "a_b.csv"}));
}

TEST(SitesFile, NamesTheLargestBatchOfOneNameApart)
{
    // As many sites as a sites file may hold, all of one name ("東京", no
    // safe byte: "site"), one spelt in capitals, one that takes a number
    // first: each number is tried once, so that this takes a moment, not
    // half an hour.
    std::vector<std::string> names(kMaxSites, "\xe6\x9d\xb1\xe4\xba\xac");
    names[1] = "site-3";
    names[kMaxSites / 2] = "SITE";
    const std::vector<std::string> files = safe_file_names(names, "csv");
    ASSERT_EQ(files.size(), kMaxSites);
    EXPECT_EQ(files[0], "site.csv");
    EXPECT_EQ(files[1], "site-3.csv");
    EXPECT_EQ(files[2], "site-2.csv");
    EXPECT_EQ(files[3], "site-4.csv");
    EXPECT_EQ(files[kMaxSites / 2], "SITE-" + std::to_string(kMaxSites / 2 + 1) + ".csv");
    EXPECT_EQ(files.back(), "site-" + std::to_string(kMaxSites) + ".csv");
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), kMaxSites);
}

TEST(BatchProgress, ShowsSitesDoneTheCurrentOneAndTheTimeLeft)
{
    struct Case {
        std::size_t done;
        std::size_t total;
        double elapsed_seconds;
        const char* line;
    };
    const Case cases[] = {
        // Nothing done yet: no rate, so no time left.
        {0, 100, 5.0, "0/100 sites, Berlin"},
        // 2 s a site, 75 to go.
        {25, 100, 50.0, "25/100 sites, Berlin, about 2:30 left"},
        // A part of a second left counts as a whole one.
        {3, 4, 0.3, "3/4 sites, Berlin, about 0:01 left"},
        {4, 4, 9.0, "4/4 sites, Berlin, about 0:00 left"},
        {1, 2, 3599.5, "1/2 sites, Berlin, about 60:00 left"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progress_line(c.done, c.total, "Berlin", c.elapsed_seconds), c.line);
    }
    // A site's name cannot move the cursor about.
    EXPECT_EQ(progress_line(0, 1, "a\rb", 0), "0/1 sites, a\\rb");
}

TEST(SitesFile, ReadsCsvAsSpreadsheetsWriteIt)
{
    std::string fault;
    // Excel's byte-order mark, CR LF, and a quoted field holding a line
    // break, a comma and doubled quotes (RFC 4180).
    const std::vector<SiteLine> sites = read_sites("\xef\xbb\xbfname,latitude,longitude,zone\r\n"
                                                   "\"Santa\nRosa, CA\",38.3,-122.7,-8\r\n"
                                                   "\"Say \"\"hi\"\"\",52.5,13.4,1\r\n"
                                                   "\"Two\r\n"
                                                   "\r\n"
                                                   "breaks\",1,2,3\r\n"
                                                   "Last,1,2,3",
                                                   fault);
    EXPECT_EQ(fault, "");
    ASSERT_EQ(sites.size(), 4U);
    EXPECT_EQ(sites[0].name, "Santa\nRosa, CA");
    EXPECT_EQ(sites[0].line_number, 2);
    EXPECT_EQ(sites[0].site, (SiteValues{.latitude = "38.3N", .longitude = "122.7W", .zone = "-8"}));
    EXPECT_EQ(sites[1].name, "Say \"hi\"");
    EXPECT_EQ(sites[1].line_number, 4);
    EXPECT_EQ(sites[2].name, "Two\r\n\r\nbreaks");
    EXPECT_EQ(sites[2].line_number, 5);
    EXPECT_EQ(sites[3].name, "Last");
    EXPECT_EQ(sites[3].line_number, 8);
}

TEST(SitesFile, RefusesAWholeFileItCannotReadRight)
{
    const std::string header = "name,place\n";
    struct Case {
        const char* name;
        std::string text;
        std::string fault;
    };
    const Case cases[] = {
        {"Latin-1 on line 3", header + "Berlin,Berlin\nK\xf6ln,K\xf6ln\n",
         "line 3 is not UTF-8: \"K\\xf6ln,K\\xf6ln\"; save the file as UTF-8"},
        {"a byte-order mark that is not UTF-8's", "\xff\xfe" + header,
         "line 1 is not UTF-8: \"\\xff\\xfename,place\"; "
         "save the file as UTF-8"},
        {"a record too long", header + "Berlin," + std::string(kMaxSiteRecordBytes, 'B') + "\n",
         "line 2 holds more than 4096 bytes: give each site on a shorter line"},
        {"a quote never closed", header + "Berlin,Berlin\n\"Oslo,Oslo\nRome,Rome\n",
         "line 3: a quoted field is never closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string fault;
        EXPECT_TRUE(read_sites(c.text, fault).empty());
        EXPECT_EQ(fault, c.fault);
    }
}

TEST(SitesFile, TakesAsManySitesAsAllowedAndNoMore)
{
    std::string text = "name,place\n";
    for (std::size_t i = 0; i < kMaxSites; ++i) {
        text += "a,b\n";
    }
    std::string fault;
    EXPECT_EQ(read_sites(text, fault).size(), kMaxSites);
    EXPECT_EQ(fault, "");
    text += "a,b\n";
    EXPECT_TRUE(read_sites(text, fault).empty());
    EXPECT_EQ(fault, "more than 200000 sites: give at most 200000 in one file");
}

TEST(SitesFile, CutsLongNamesKeepingThemApartAndLeavesReservedNames)
{
    const std::string long_name(300, 'a');
    const std::string cut(kMaxFileStemBytes, 'a');
    EXPECT_EQ(safe_file_names({long_name + "1", long_name + "2", "index", "Index", "x"}, "csv", {"index.csv"}),
              (std::vector<std::string>{cut + ".csv", cut + "-2.csv", "index-2.csv", "Index-3.csv", "x.csv"}));
    // Another extension does not clash with it.
    EXPECT_EQ(safe_file_names({"index"}, "txt", {"index.csv"}), (std::vector<std::string>{"index.txt"}));
}

TEST(BatchProgress, KeepsTheLineNarrowerThanTheTerminal)
{
    struct Case {
        std::size_t columns;
        const char* current;
        const char* line;
    };
    const Case cases[] = {
        {0, "Santa Rosa", "1/4 sites, Santa Rosa, about 0:03 left"},
        {80, "Santa Rosa", "1/4 sites, Santa Rosa, about 0:03 left"},
        // 38 characters fit in 39 columns, not in 38: the name gives way.
        {39, "Santa Rosa", "1/4 sites, Santa Rosa, about 0:03 left"},
        {38, "Santa Rosa", "1/4 sites, Santa Ros, about 0:03 left"},
        {30, "Santa Rosa", "1/4 sites, S, about 0:03 left"},
        // Characters, not bytes: each of these is one column.
        {34, "S\xc3\xa3o Paulo", "1/4 sites, S\xc3\xa3o P, about 0:03 left"},
        {20, "Santa Rosa", "1/4 sites, , about "},
        // Display columns: each of these is two wide, and none is cut in half.
        {34, "\xe6\x9d\xb1\xe4\xba\xac\xe9\x83\xbd\xe5\xba\x81",
         "1/4 sites, \xe6\x9d\xb1\xe4\xba\xac, about 0:03 left"},
        {33, "\xe6\x9d\xb1\xe4\xba\xac\xe9\x83\xbd\xe5\xba\x81",
         "1/4 sites, \xe6\x9d\xb1\xe4\xba\xac, about 0:03 left"},
        {32, "\xe6\x9d\xb1\xe4\xba\xac\xe9\x83\xbd\xe5\xba\x81", "1/4 sites, \xe6\x9d\xb1, about 0:03 left"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progress_line(1, 4, c.current, 1.0, c.columns), c.line) << c.columns;
    }
}

}  // namespace velnor
