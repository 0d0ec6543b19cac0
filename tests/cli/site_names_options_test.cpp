// The site by zone name and by place on velnor-table's command line: the
// wider --zone forms, --tz, --place and --find-place, and what their
// lookups make of them (with lookups of the test's own).

#include "cli/failure_line.h"
#include "cli/place_lines.h"
#include "cli/table_options.h"
#include "cli/zone_hours.h"
#include "run/closest_names.h"
#include "run/site_resolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/refused_input.h"

namespace velnor {

namespace {

ParsedCommandLine parse(const std::vector<std::string>& args)
{
    std::vector<const char*> argv{"velnor-table"};
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    return parse_table_command_line(static_cast<int>(argv.size()), argv.data());
}

const std::vector<std::string> kPeriod = {"--year", "2027", "--month", "3"};

std::vector<std::string> with_period(std::vector<std::string> args)
{
    args.insert(args.end(), kPeriod.begin(), kPeriod.end());
    return args;
}

bool same_double(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

// Lookups answering from a fixed list, and counting what is asked; each
// lookup fails with its own failure when one is set.
class FakeLookups : public SiteLookups {
public:
    std::vector<Place> places;
    std::vector<std::string> names = {"America/New_York", "Europe/Berlin", "Europe/Bern",       "Europe/London",
                                      "Europe/Oslo",      "Europe/Vienna", "Pacific/Kiritimati"};
    std::optional<LookupFailure> clock_failure;
    std::optional<LookupFailure> names_failure;
    std::optional<LookupFailure> places_failure;
    std::vector<std::string> clocks_asked;

    Lookup<std::optional<ZoneClock>> zone_clock(const std::string& name, std::int64_t from, std::int64_t) override
    {
        if (clock_failure) {
            return *clock_failure;
        }
        clocks_asked.push_back(name);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            return std::optional<ZoneClock>();
        }
        // Berlin and London change; the others keep one offset.
        if (name == "Europe/Berlin") {
            return std::optional<ZoneClock>(
                ZoneClock{name, {{from, 3600}, {from + 86400 * 90, 7200}, {from + 86400 * 300, 3600}}});
        }
        return std::optional<ZoneClock>(ZoneClock{name, {{from, name == "Pacific/Kiritimati" ? 50400 : 0}}});
    }
    Lookup<std::vector<std::string>> zone_names() override
    {
        if (names_failure) {
            return *names_failure;
        }
        return names;
    }
    Lookup<std::vector<Place>> find_places(const std::string&) override
    {
        if (places_failure) {
            return *places_failure;
        }
        return places;
    }
};

// The gazetteer's Portsmouths as the index answers them: those of the
// whole name most populous first, then one that only begins with it.
std::vector<Place> portsmouths()
{
    return {
        {"Portsmouth", "England", "United Kingdom", "GB", "Europe/London", 50.79899, -1.09125, 194150, PlaceMatch::name,
         ""},
        {"Portsmouth", "Virginia", "United States", "US", "America/New_York", 36.83543, -76.29827, 96201,
         PlaceMatch::name, ""},
        {"Portsmouth Heights", "Virginia", "United States", "US", "America/New_York", 36.82098, -76.36883, 99049,
         PlaceMatch::prefix, ""},
    };
}

TableRequest parsed_command(const std::vector<std::string>& args)
{
    const ParsedCommandLine parsed = parse(args);
    EXPECT_TRUE(parsed.command.has_value()) << parsed.error_text;
    return parsed.command.value_or(TableRequest{});
}

// What velnor-table makes of a resolution: its exit code, its line for a
// failure and its note for a place taken among several.
int exit_code_of(const SiteResolution& resolution)
{
    return resolution.failure ? failure_exit_code(*resolution.failure) : kExitSuccess;
}

std::string error_line_of(const SiteResolution& resolution)
{
    return resolution.failure ? failure_line(*resolution.failure) : "";
}

std::string note_line_of(const SiteResolution& resolution)
{
    return resolution.taken ? place_taken_line(*resolution.taken) : "";
}

}  // namespace

TEST(ZoneHours, ReadsDecimalsHoursAndMinutesAndUtcForms)
{
    const std::pair<const char*, double> cases[] = {
        {"-8", -8},     {"5.5", 5.5},       {"+5:30", 5.5},  {"-3:30", -3.5}, {"+13:45", 13.75}, {"5:45", 5.75},
        {"UTC+1", 1},   {"utc-3:30", -3.5}, {"UTC", 0},      {"UTC+14", 14},  {"+14", 14},       {"-12", -12},
        {"12.5", 12.5}, {"-0", -0.0},       {"-0:00", -0.0}, {"+00:00", 0.0},
    };
    for (const auto& [text, hours] : cases) {
        const auto read = parse_zone_hours(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_TRUE(same_double(*read, hours)) << text << " gave " << *read;
    }
}

TEST(ZoneHours, RefusesOtherTextAndHoursOutOfRange)
{
    for (const char* text :
         {"14.5", "+14:01", "-12:30", "-13", "+5:60", "+5:3", "+5:300", "5:",   ":30",   "+123:00", "UTC5",
          "UTC+", "GMT+1",  "5h",     "nan", "inf",   "",     "+",      "5:3a", "1:2:3", "UTC+15"}) {
        EXPECT_FALSE(parse_zone_hours(text).has_value()) << text;
    }
}

TEST(ClosestNames, SuggestsByEditDistanceIgnoringCaseAndByTheLastPart)
{
    const std::vector<std::string> names = {"America/New_York", "Europe/Berlin", "Europe/Bern",
                                            "Europe/London",    "Europe/Oslo",   "Pacific/Kiritimati"};
    EXPECT_EQ(edit_distance("kitten", "sitting"), 3u);
    EXPECT_EQ(edit_distance("EUROPE/berlin", "Europe/Berlin"), 0u);
    EXPECT_EQ(edit_distance("", "abc"), 3u);
    EXPECT_EQ(closest_names("Europe/Berln", names, 2), (std::vector<std::string>{"Europe/Berlin", "Europe/Bern"}));
    EXPECT_EQ(closest_names("berlin", names, 1), (std::vector<std::string>{"Europe/Berlin"}));
    EXPECT_EQ(closest_names("New York", names, 1), (std::vector<std::string>{"America/New_York"}));
    EXPECT_EQ(closest_names("Kiritimati", names, 3), (std::vector<std::string>{"Pacific/Kiritimati"}));
    EXPECT_TRUE(closest_names("Xyzzy/Plugh", names, 3).empty());
}

TEST(SiteNameOptions, ReadTzPlaceAndTheirCombinations)
{
    const TableRequest tz =
        parsed_command(with_period({"--latitude", "52.52N", "--longitude", "13.405E", "--tz", "Europe/Berlin"}));
    EXPECT_EQ(tz.zone_name, "Europe/Berlin");
    EXPECT_FALSE(tz.zone_given);
    EXPECT_FALSE(tz.place_query.has_value());

    const TableRequest place = parsed_command(with_period({"--place", "Portsmouth, England"}));
    EXPECT_EQ(place.place_query, "Portsmouth, England");
    EXPECT_FALSE(place.zone_name.has_value());

    const TableRequest place_zone = parsed_command(with_period({"--place", "Tromso", "--zone", "+1"}));
    EXPECT_TRUE(place_zone.zone_given);
    EXPECT_EQ(place_zone.params.time_zone, 1.0);

    const TableRequest wide =
        parsed_command(with_period({"--latitude", "1N", "--longitude", "1W", "--zone", "UTC+13:45"}));
    EXPECT_EQ(wide.params.time_zone, 13.75);
}

TEST(SiteNameOptions, RefuseConflictsAndMissingParts)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> must_mention;
    };
    const Case cases[] = {
        {{"--place", "Berlin", "--latitude", "52N"}, {"--latitude", "--place"}},
        {{"--place", "Berlin", "--longitude", "13E"}, {"--longitude", "--place"}},
        {{"--latitude", "52N", "--longitude", "13E", "--zone", "1", "--tz", "Europe/Berlin"},
         {"--tz", "Europe/Berlin", "--zone"}},
        {{"--latitude", "52N", "--longitude", "13E"}, {"--zone", "required", "--tz"}},
        {{"--longitude", "13E", "--tz", "Europe/Berlin"}, {"--latitude", "required", "--place"}},
        {{"--place", ""}, {"--place", "\"\""}},
        {{"--place", " , "}, {"--place"}},
        {{"--latitude", "52N", "--longitude", "13E", "--tz", ""}, {"--tz", "\"\""}},
        {{"--place", "Berlin", "--place", "Oslo"}, {"--place", "2 times"}},
        {{"--latitude", "52N", "--longitude", "13E", "--zone", "+14:30"}, {"--zone", "+14:30", "-12 to +14"}},
    };
    for (const Case& c : cases) {
        std::ostringstream joined;
        for (const std::string& a : c.args) {
            joined << '[' << a << "] ";
        }
        SCOPED_TRACE(joined.str());
        expect_refused(parse(with_period(c.args)), c.must_mention);
    }
}

TEST(SiteNameOptions, FindPlaceStandsAlone)
{
    const ParsedCommandLine alone = parse({"--find-place", "Portsmouth"});
    EXPECT_EQ(alone.find_place, "Portsmouth");
    EXPECT_FALSE(alone.command.has_value());
    EXPECT_EQ(alone.error_text, "");
    const std::vector<std::string> must_mention = {"--find-place", "alone"};
    expect_refused(parse({"--find-place", "Portsmouth", "--year", "2027"}), must_mention);
    expect_refused(parse({"--find-place", "Portsmouth", "--find-place", "Oslo"}), must_mention);
}

TEST(SiteNameOptions, HelpFitsEightyColumnsAndListsTheNewOptions)
{
    const ParsedCommandLine help = parse({"--help"});
    std::istringstream lines(help.out_text);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 80u) << line;
    }
    for (const char* word : {"--tz", "--place", "--find-place", "+5:30", "Europe/Berlin", "Tromso"}) {
        EXPECT_NE(help.out_text.find(word), std::string::npos) << "help lacks " << word;
    }
}

TEST(ResolveSite, TakesTheMostPopulousPlaceOfTheNameAndSaysOthersExist)
{
    FakeLookups lookups;
    lookups.places = portsmouths();
    TableRequest command = parsed_command(with_period({"--place", "Portsmouth"}));
    const SiteResolution resolution = resolve_site(command, lookups);
    EXPECT_EQ(exit_code_of(resolution), kExitSuccess) << error_line_of(resolution);
    EXPECT_EQ(command.place_name, "Portsmouth, England, United Kingdom");
    EXPECT_TRUE(same_double(command.params.latitude, 50.79899));
    EXPECT_TRUE(same_double(command.params.longitude, 1.09125));  // west positive
    ASSERT_TRUE(command.zone_clock.has_value());
    EXPECT_EQ(command.zone_clock->name, "Europe/London");
    EXPECT_EQ(command.params.time_zone, 0.0);
    // Two places have the whole name; the one that only begins with it does not count.
    EXPECT_EQ(note_line_of(resolution),
              "velnor-table: --place \"Portsmouth\": took Portsmouth, England, United Kingdom (50.79899N 1.09125W, "
              "Europe/London), the likeliest of 2 places of that name; the next is Portsmouth, Virginia, "
              "United States (36.83543N 76.29827W, America/New_York); --find-place \"Portsmouth\" lists them\n");
}

TEST(ResolveSite, TakesANameInAnotherLanguageAndRefusesOneThatOnlyBeginsNames)
{
    FakeLookups lookups;
    lookups.places = {{"Vienna", "Vienna", "Austria", "AT", "Europe/Vienna", 48.20849, 16.37208, 1691468,
                       PlaceMatch::other_name, "Wien"},
                      {"Wiener Neustadt", "Lower Austria", "Austria", "AT", "Europe/Vienna", 47.80485, 16.23196, 44820,
                       PlaceMatch::prefix, ""}};
    TableRequest wien = parsed_command(with_period({"--place", "Wien"}));
    const SiteResolution taken = resolve_site(wien, lookups);
    EXPECT_EQ(exit_code_of(taken), kExitSuccess) << error_line_of(taken);
    EXPECT_EQ(wien.place_name, "Vienna, Austria");
    EXPECT_EQ(note_line_of(taken), "");  // one place of that name

    // Only names that begin with it: none is taken, the first few are named.
    lookups.clocks_asked.clear();
    lookups.places = {
        {"Tromsø", "Troms og Finnmark", "Norway", "NO", "Europe/Oslo", 69.6489, 18.95508, 52436, PlaceMatch::prefix,
         ""},
        {"Tromsdalen", "Troms og Finnmark", "Norway", "NO", "Europe/Oslo", 69.64, 19.0, 0, PlaceMatch::prefix, ""}};
    TableRequest troms = parsed_command(with_period({"--place", "Troms"}));
    const SiteResolution refused = resolve_site(troms, lookups);
    EXPECT_EQ(exit_code_of(refused), kExitBadInput);
    EXPECT_EQ(error_line_of(refused),
              "velnor-table: --place \"Troms\" only begins the names of places: did you mean Tromsø, Troms og "
              "Finnmark, Norway or Tromsdalen, Troms og Finnmark, Norway? Give the whole name; --find-place "
              "\"Troms\" lists them\n");
    EXPECT_EQ(troms.place_name, "");
    EXPECT_FALSE(troms.zone_name.has_value());
    EXPECT_TRUE(lookups.clocks_asked.empty());
}

TEST(ResolveSite, LetsZoneAndTzOverrideThePlacesZone)
{
    FakeLookups lookups;
    lookups.places = {portsmouths().front()};
    TableRequest fixed = parsed_command(with_period({"--place", "Portsmouth", "--zone", "+1"}));
    EXPECT_EQ(exit_code_of(resolve_site(fixed, lookups)), kExitSuccess);
    EXPECT_FALSE(fixed.zone_clock.has_value());
    EXPECT_EQ(fixed.params.time_zone, 1.0);
    EXPECT_TRUE(lookups.clocks_asked.empty());

    TableRequest named = parsed_command(with_period({"--place", "Portsmouth", "--tz", "Europe/Berlin"}));
    const SiteResolution resolution = resolve_site(named, lookups);
    EXPECT_EQ(exit_code_of(resolution), kExitSuccess);
    EXPECT_EQ(note_line_of(resolution), "");  // one place only
    ASSERT_TRUE(named.zone_clock.has_value());
    EXPECT_EQ(named.zone_clock->name, "Europe/Berlin");
    EXPECT_EQ(named.params.time_zone, 1.0);  // the standard offset
}

TEST(ResolveSite, RefusesUnknownNamesWithTheClosestOnes)
{
    FakeLookups lookups;
    TableRequest command =
        parsed_command(with_period({"--latitude", "52N", "--longitude", "13E", "--tz", "Europe/Berln"}));
    const SiteResolution unknown = resolve_site(command, lookups);
    EXPECT_EQ(exit_code_of(unknown), kExitBadInput);
    EXPECT_EQ(error_line_of(unknown),
              "velnor-table: --tz \"Europe/Berln\" is not a zone of the tz database: did you mean Europe/Berlin "
              "or Europe/Bern?\n");

    // Only the case differs: the database's spelling is taken.
    TableRequest lower =
        parsed_command(with_period({"--latitude", "52N", "--longitude", "13E", "--tz", "europe/berlin"}));
    EXPECT_EQ(exit_code_of(resolve_site(lower, lookups)), kExitSuccess);
    EXPECT_EQ(lower.zone_clock->name, "Europe/Berlin");

    // What the command line gave is shown with its control characters escaped.
    TableRequest control =
        parsed_command(with_period({"--latitude", "52N", "--longitude", "13E", "--tz", "Mars\n\x1b[31m"}));
    const SiteResolution escaped = resolve_site(control, lookups);
    EXPECT_EQ(exit_code_of(escaped), kExitBadInput);
    EXPECT_NE(error_line_of(escaped).find("\"Mars\\n\\x1b[31m\""), std::string::npos) << error_line_of(escaped);
    EXPECT_EQ(error_line_of(escaped).find('\n'), error_line_of(escaped).size() - 1);

    TableRequest nowhere = parsed_command(with_period({"--place", "Xyzzy"}));
    const SiteResolution none = resolve_site(nowhere, lookups);
    EXPECT_EQ(exit_code_of(none), kExitBadInput);
    EXPECT_NE(error_line_of(none).find("--place \"Xyzzy\""), std::string::npos) << error_line_of(none);
}

// Whichever lookup cannot be made, the run gets its failure as a value and
// velnor-table says in one line what could not be read, where and why.
TEST(ResolveSite, ReportsALookupThatCannotBeMadeAsAFileError)
{
    const LookupFailure no_index{LookupSource::place_index, "/x/lib/velnor/velnor-places.index",
                                 "No such file or directory"};
    const LookupFailure no_folder{LookupSource::zone_database, "/x/zoneinfo", "Permission denied"};
    const LookupFailure damaged{LookupSource::zone_database, "",
                                "the zone file /x/Europe/Berlin is damaged: cut short"};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<LookupFailure> FakeLookups::*fails;
        LookupFailure failure;
        std::string line;
    };
    const Case cases[] = {
        {"place index",
         {"--place", "Berlin"},
         &FakeLookups::places_failure,
         no_index,
         "velnor-table: cannot look the site up: the place index /x/lib/velnor/velnor-places.index: No such file or "
         "directory\n"},
        {"zone's clocks",
         {"--latitude", "52N", "--longitude", "13E", "--tz", "Europe/Berlin"},
         &FakeLookups::clock_failure,
         damaged,
         "velnor-table: cannot look the site up: the tz database: the zone file /x/Europe/Berlin is damaged: cut "
         "short\n"},
        // A name in other case is looked for among all the names.
        {"zone names",
         {"--latitude", "52N", "--longitude", "13E", "--tz", "europe/berlin"},
         &FakeLookups::names_failure,
         no_folder,
         "velnor-table: cannot look the site up: the tz database /x/zoneinfo: Permission denied\n"},
    };
    for (const Case& c : cases) {
        FakeLookups lookups;
        lookups.places = {
            {"Berlin", "Berlin", "Germany", "DE", "Europe/Berlin", 52.52, 13.4, 3426354, PlaceMatch::name, ""}};
        lookups.*c.fails = c.failure;
        TableRequest command = parsed_command(with_period(c.args));
        const SiteResolution resolution = resolve_site(command, lookups);
        ASSERT_TRUE(resolution.failure.has_value()) << c.name;
        EXPECT_EQ(resolution.failure->kind, RunFailureKind::lookup_failed) << c.name;
        EXPECT_EQ(exit_code_of(resolution), kExitFileError) << c.name;
        EXPECT_EQ(error_line_of(resolution), c.line) << c.name;
        EXPECT_FALSE(command.zone_clock.has_value()) << c.name;
    }

    FakeLookups lookups;
    lookups.places_failure = no_index;
    std::string out;
    std::string error;
    EXPECT_EQ(find_place_listing("Berlin", lookups, out, error), kExitFileError);
    EXPECT_EQ(out, "");
    EXPECT_EQ(error, "velnor-table: cannot look the place up: the place index /x/lib/velnor/velnor-places.index: No "
                     "such file or directory\n");
}

TEST(FindPlaceListing, ListsOneTabSeparatedLineAPlaceOrRefusesNone)
{
    FakeLookups lookups;
    lookups.places = portsmouths();
    std::string out;
    std::string error;
    EXPECT_EQ(find_place_listing("Portsmouth", lookups, out, error), kExitSuccess);
    EXPECT_EQ(error, "");
    EXPECT_EQ(out, "Portsmouth\tEngland\tUnited Kingdom\t50.79899N\t1.09125W\tEurope/London\t194150\n"
                   "Portsmouth\tVirginia\tUnited States\t36.83543N\t76.29827W\tAmerica/New_York\t96201\n"
                   "Portsmouth Heights\tVirginia\tUnited States\t36.82098N\t76.36883W\tAmerica/New_York\t99049\n");

    lookups.places.clear();
    out.clear();
    EXPECT_EQ(find_place_listing("Xyzzy", lookups, out, error), kExitBadInput);
    EXPECT_EQ(out, "");
    EXPECT_EQ(error, "velnor-table: --find-place \"Xyzzy\": no place of that name in the gazetteer\n");
}

}  // namespace velnor
