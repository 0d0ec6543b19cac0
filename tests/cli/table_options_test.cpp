#include "cli/run_table_command.h"
#include "cli/table_options.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/cli/refused_input.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace velnor {

namespace {

ParsedCommandLine parse(const std::vector<const char*>& args)
{
    std::vector<const char*> argv{"velnor-table"};
    argv.insert(argv.end(), args.begin(), args.end());
    return parse_table_command_line(static_cast<int>(argv.size()), argv.data());
}

ParsedCommandLine parse(std::initializer_list<const char*> args)
{
    return parse(std::vector<const char*>(args));
}

// The example site, May 2001: a case adds an option to it or replaces one.
std::vector<const char*> example_args()
{
    return {"--latitude", "38.34416N", "--longitude", "122.70638W", "--zone", "-8", "--year", "2001", "--month", "5"};
}

std::vector<const char*> replace(std::vector<const char*> args, const char* option, const char* value)
{
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (std::strcmp(args[i], option) == 0) {
            args[i + 1] = value;
            return args;
        }
    }
    args.push_back(option);
    args.push_back(value);
    return args;
}

std::vector<const char*> without(std::vector<const char*> args, const char* option)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (std::strcmp(args[i], option) == 0) {
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            break;
        }
    }
    return args;
}

std::vector<const char*> plus(std::vector<const char*> args, std::initializer_list<const char*> more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

bool same_double(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

TEST(TableCommandLine, ReadsTheSiteWithItsSigns)
{
    struct Case {
        const char* latitude;
        const char* longitude;
        const char* zone;
        double expected_latitude, expected_longitude, expected_zone;
    };
    const Case cases[] = {
        {"38.34416N", "122.70638W", "-8", 38.34416, 122.70638, -8},
        {"33.86S", "151.21E", "+10", -33.86, -151.21, 10},
        {"33.86s", "151.21e", "10", -33.86, -151.21, 10},
        {"38.34416n", "122.70638w", "5.5", 38.34416, 122.70638, 5.5},
        {"38.34416", "0W", "0", 38.34416, 0.0, 0.0},
        {"-33.86", "180E", "-12", -33.86, -180, -12},
        {"+12", "180W", "12", 12, 180, 12},
        {"90N", "0.5e2W", "1e1", 90, 50, 10},
        // Zero magnitudes with the southern, eastern or minus choice.
        {"0S", "0E", "-0", -0.0, -0.0, -0.0},
        {"-0", "0E", "-0.0", -0.0, -0.0, -0.0},
        {"0N", "0W", "+0", 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << ' ' << c.longitude << ' ' << c.zone);
        auto args = replace(replace(replace(example_args(), "--latitude", c.latitude), "--longitude", c.longitude),
                            "--zone", c.zone);
        const ParsedCommandLine parsed = parse(args);
        ASSERT_TRUE(parsed.command.has_value()) << parsed.error_text;
        EXPECT_EQ(parsed.error_text, "");
        const RunParameters& p = parsed.command->params;
        EXPECT_TRUE(same_double(p.latitude, c.expected_latitude)) << p.latitude;
        EXPECT_TRUE(same_double(p.longitude, c.expected_longitude)) << p.longitude;
        EXPECT_TRUE(same_double(p.time_zone, c.expected_zone)) << p.time_zone;
    }
}

TEST(TableCommandLine, ReadsThePeriodLayoutAndOutput)
{
    struct Case {
        std::vector<const char*> args;
        int year, month;
        bool whole_year, by_night;
        const char* output;
    };
    const auto base = example_args();
    const Case cases[] = {
        {base, 2001, 5, false, false, ""},
        {replace(base, "--month", "May"), 2001, 5, false, false, ""},
        {replace(base, "--month", "dec"), 2001, 12, false, false, ""},
        {replace(base, "--month", "JAN"), 2001, 1, false, false, ""},
        {replace(base, "--month", "January"), 2001, 1, false, false, ""},
        {replace(base, "--month", "SEPT"), 2001, 9, false, false, ""},
        {replace(base, "--month", "december"), 2001, 12, false, false, ""},
        {replace(base, "--month", "09"), 2001, 9, false, false, ""},
        {replace(replace(base, "--year", "1000"), "--month", "12"), 1000, 12, false, false, ""},
        {plus(without(replace(base, "--year", "3000"), "--month"), {"--whole-year"}), 3000, 1, true, false, ""},
        {plus(base, {"--layout", "night"}), 2001, 5, false, true, ""},
        {plus(base, {"--layout", "NIGHT", "-o", "out.txt"}), 2001, 5, false, true, "out.txt"},
        {plus(base, {"--layout", "day", "--output", "-"}), 2001, 5, false, false, ""},
        {plus(base, {"--output=table.txt"}), 2001, 5, false, false, "table.txt"},
        {plus(base, {"-o", "--weird name"}), 2001, 5, false, false, "--weird name"},
        {{"--zone=-8", "--year=2024", "--whole-year", "--latitude=-33.86", "--longitude=151.21E", "--layout=night"},
         2024,
         1,
         true,
         true,
         ""},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const char* a : c.args) {
            joined += std::string(a) + ' ';
        }
        SCOPED_TRACE(joined);
        const ParsedCommandLine parsed = parse(c.args);
        ASSERT_TRUE(parsed.command.has_value()) << parsed.error_text;
        const RunParameters& p = parsed.command->params;
        EXPECT_EQ(p.year, c.year);
        EXPECT_EQ(p.month, c.month);
        EXPECT_EQ(p.whole_year, c.whole_year);
        EXPECT_EQ(p.by_night, c.by_night);
        EXPECT_EQ(parsed.command->output, c.output);
    }
}

TEST(TableCommandLine, RefusesBadInputWithOneLineNamingOptionValueAndWhatIsAllowed)
{
    struct Case {
        std::vector<const char*> args;
        std::vector<const char*> must_mention;
    };
    const auto base = example_args();
    const Case cases[] = {
        // Missing.
        {without(base, "--latitude"), {"--latitude", "required", "0 to 90"}},
        {without(base, "--longitude"), {"--longitude", "required", "W or E"}},
        {without(base, "--zone"), {"--zone", "required", "--tz"}},
        {without(base, "--year"), {"--year", "required", "1000 to 3000"}},
        {without(base, "--month"), {"--month", "--whole-year", "required"}},
        {{}, {"required"}},
        {plus(base, {"--month"}), {"--month"}},
        // Repeated.
        {plus(base, {"--year", "2002"}), {"--year", "once"}},
        {plus(base, {"--latitude", "38.34416N"}), {"--latitude", "once"}},
        {plus(base, {"--layout", "day", "--layout", "night"}), {"--layout", "once"}},
        {plus(base, {"-o", "a.txt", "--output", "b.txt"}), {"--output", "once"}},
        {plus(without(base, "--month"), {"--whole-year", "--whole-year"}), {"--whole-year", "once"}},
        // Trailing junk, not numbers, NaN and infinities.
        {replace(base, "--latitude", "38.3x4N"), {"--latitude", "38.3x4N", "0 to 90"}},
        {replace(base, "--latitude", "38.34416 N"), {"--latitude", "38.34416 N"}},
        {replace(base, "--latitude", "N"), {"--latitude", "\"N\""}},
        {replace(base, "--latitude", ""), {"--latitude", "\"\""}},
        {replace(base, "--latitude", "38,34416N"), {"--latitude", "38,34416N"}},
        {replace(base, "--latitude", "nanN"), {"--latitude", "nanN"}},
        {replace(base, "--latitude", "-33.86S"), {"--latitude", "-33.86S"}},
        {replace(base, "--latitude", "0x10N"), {"--latitude", "0x10N"}},
        {replace(base, "--longitude", "infW"), {"--longitude", "infW", "0 to 180"}},
        {replace(base, "--longitude", "122.70638WE"), {"--longitude", "122.70638WE"}},
        {replace(base, "--longitude", "-122.70638W"), {"--longitude", "-122.70638W"}},
        {replace(base, "--zone", "nan"), {"--zone", "nan", "-12 to +14"}},
        {replace(base, "--zone", "-inf"), {"--zone", "-inf"}},
        {replace(base, "--zone", "infinity"), {"--zone", "infinity"}},
        {replace(base, "--zone", "8h"), {"--zone", "8h"}},
        {replace(base, "--zone", "++8"), {"--zone", "++8"}},
        {replace(base, "--zone", "+-8"), {"--zone", "+-8"}},
        {replace(base, "--year", "2001.0"), {"--year", "2001.0", "1000 to 3000"}},
        {replace(base, "--year", "+2001"), {"--year", "+2001"}},
        {replace(base, "--year", "two"), {"--year", "two"}},
        {replace(base, "--month", "5th"), {"--month", "5th", "Jan, January"}},
        {replace(base, "--month", "Ju"), {"--month", "Ju", "Jan, January"}},
        {replace(base, "--month", "Janvier"), {"--month", "Janvier", "Jan, January"}},
        // Magnitudes out of range.
        {replace(base, "--latitude", "90.0001N"), {"--latitude", "90.0001N", "0 to 90"}},
        {replace(base, "--latitude", "-95"), {"--latitude", "-95"}},
        {replace(base, "--longitude", "180.5E"), {"--longitude", "180.5E", "0 to 180"}},
        {replace(base, "--zone", "14.5"), {"--zone", "14.5", "-12 to +14"}},
        {replace(base, "--zone", "-13"), {"--zone", "-13"}},
        {replace(base, "--year", "999"), {"--year", "999", "1000 to 3000"}},
        {replace(base, "--year", "3001"), {"--year", "3001"}},
        {replace(base, "--month", "0"), {"--month", "\"0\"", "1 to 12"}},
        {replace(base, "--month", "13"), {"--month", "13"}},
        // A longitude without its hemisphere: both forms are shown.
        {replace(base, "--longitude", "122.70638"), {"--longitude", "122.70638", "122.70638W", "122.70638E"}},
        {replace(base, "--longitude", "-122.70638"), {"--longitude", "-122.70638", "122.70638W", "122.70638E"}},
        // Conflicts, layouts, unknown options, stray words.
        {plus(base, {"--whole-year"}), {"--month", "\"5\"", "--whole-year"}},
        {plus(base, {"--layout", "week"}), {"--layout", "week", "day or night"}},
        {plus(base, {"--colour", "red"}), {"--colour"}},
        {plus(base, {"stray"}), {"stray"}},
        // Stray words in the order typed, not the parser's reverse.
        {plus(base, {"one", "two", "three"}), {"one two three", "after its option"}},
        {plus(base, {"-o", ""}), {"-o", "\"\"", "standard output"}},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const char* a : c.args) {
            joined += std::string("[") + a + "] ";
        }
        SCOPED_TRACE(joined);
        expect_refused(parse(c.args), c.must_mention);
    }
}

TEST(TableCommandLine, ShowsControlCharactersOfTheInputEscaped)
{
    struct Case {
        std::vector<const char*> args;
        const char* shown;
    };
    const auto base = example_args();
    const Case cases[] = {
        {replace(base, "--latitude", "38.3\n4N"), "--latitude \"38.3\\n4N\""},
        {replace(base, "--zone", "\x1b[2J-8"), "--zone \"\\x1b[2J-8\""},
        {plus(base, {"--layout", "night\r"}), "--layout \"night\\r\""},
        {plus(base, {"--colour\tred"}), "--colour\\tred"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const ParsedCommandLine parsed = parse(c.args);
        expect_refused(parsed, std::vector<const char*>{c.shown});
        EXPECT_EQ(parsed.error_text.find_first_of("\r\t\x1b"), std::string::npos) << parsed.error_text;
    }
}

TEST(TableCommandLine, ShowsHelpAndVersionOnStandardOutput)
{
    const ParsedCommandLine help = parse({"--help"});
    EXPECT_FALSE(help.command.has_value());
    EXPECT_EQ(help.exit_code, kExitSuccess);
    EXPECT_EQ(help.error_text, "");
    for (const char* word : {"--latitude", "--longitude", "--zone", "--year", "--month", "--whole-year", "--layout",
                             "--output", "--version", "38.34416N", "122.70638W", "--zone -8", "151.21E"}) {
        EXPECT_NE(help.out_text.find(word), std::string::npos) << "help lacks " << word;
    }
    // Help wins even over bad input elsewhere on the line.
    EXPECT_EQ(parse({"--year", "5", "-h"}).exit_code, kExitSuccess);

    const ParsedCommandLine version = parse({"--version"});
    EXPECT_FALSE(version.command.has_value());
    EXPECT_EQ(version.exit_code, kExitSuccess);
    EXPECT_EQ(version.out_text, std::string("velnor-table ") + VELNOR_VERSION + "\n");
    EXPECT_EQ(version.error_text, "");
}

TEST(TableCommandRun, ReportsFileErrorsWithThePathAndTheSystemsReason)
{
    ScratchDir dir;
    const std::string locked = dir.file("locked.txt");
    write_bytes(locked, "kept");
    const int holder = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const std::string missing = dir.file("no-such-folder/t.txt");

    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {missing, "velnor-table: Couldn't open outfile: " + missing + ": " + std::strerror(ENOENT) + "\n"},
        {dir.file(""), "velnor-table: Couldn't open outfile: " + dir.file("") + ": " + std::strerror(EISDIR) + "\n"},
        {locked, "velnor-table: Couldn't open outfile: " + locked + ": the file is locked by another program\n"},
        {dir.file("new\nline/t.txt"),
         "velnor-table: Couldn't open outfile: " + dir.file("new\\nline/t.txt") + ": " + std::strerror(ENOENT) + "\n"},
        {"/dev/full", std::string("velnor-table: File write error: /dev/full: ") + std::strerror(ENOSPC) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TableRequest command;
        command.params = {38.34416, 122.70638, -8, 2001, 5, false, false};
        command.output = c.path;
        std::string error_text;
        EXPECT_EQ(run_table_command(command, -1, error_text), kExitFileError);
        EXPECT_EQ(error_text, c.expected);
    }
    EXPECT_EQ(read_bytes(locked), "kept");
    ::close(holder);
}

TEST(TableCommandRun, WritesToTheGivenDescriptorWhenNoFileIsNamed)
{
    ScratchDir dir;
    TableRequest command;
    command.params = {38.34416, 122.70638, -8, 2001, 5, false, true};
    command.output = dir.file("named.txt");
    std::string error_text;
    ASSERT_EQ(run_table_command(command, -1, error_text), kExitSuccess);
    EXPECT_EQ(error_text, "");

    const std::string unnamed = dir.file("unnamed.txt");
    const int fd = ::open(unnamed.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    command.output.clear();
    EXPECT_EQ(run_table_command(command, fd, error_text), kExitSuccess);
    ::close(fd);
    EXPECT_EQ(error_text, "");
    EXPECT_EQ(read_bytes(unnamed), read_bytes(dir.file("named.txt")));

    // A descriptor that cannot be written: "File write error" on standard output.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_EQ(run_table_command(command, full, error_text), kExitFileError);
    ::close(full);
    EXPECT_EQ(error_text,
              std::string("velnor-table: File write error: standard output: ") + std::strerror(ENOSPC) + "\n");
}

// The chart and the phases alone, without a table: the same bytes as
// beside one, and no table file; for a plain offset and for one beyond
// +12, which runs on the zone's clock.
TEST(TableCommandRun, MakesTheChartAndThePhasesWithoutATable)
{
    for (const double zone : {-8.0, 13.0}) {
        SCOPED_TRACE(zone);
        ScratchDir dir;
        TableRequest request;
        request.params = {38.34416, 122.70638, zone, 2001, 5, false, true};
        request.format = TableFormat::csv;
        request.output = dir.file("table.csv");
        request.chart = dir.file("beside.svg");
        request.phases = dir.file("beside-phases.csv");
        ASSERT_FALSE(run_table(request, -1).has_value());

        request.table = false;
        request.output = dir.file("none.csv");
        request.chart = dir.file("alone.svg");
        request.phases = dir.file("alone-phases.csv");
        ASSERT_FALSE(run_table(request, -1).has_value());
        EXPECT_FALSE(std::filesystem::exists(dir.file("none.csv")));
        EXPECT_NE(read_bytes(dir.file("alone.svg")).find("<svg"), std::string::npos);
        EXPECT_EQ(read_bytes(dir.file("alone.svg")), read_bytes(dir.file("beside.svg")));
        EXPECT_EQ(read_bytes(dir.file("alone-phases.csv")), read_bytes(dir.file("beside-phases.csv")));
    }
}

TEST(TableOptions, RefusesTextThatIsNotUtf8ShowingTheBadBytes)
{
    struct Case {
        std::vector<const char*> args;
        std::vector<std::string> must_mention;
    };
    // Latin-1 spellings a terminal set to it sends.
    const std::vector<Case> cases = {
        {{"--place", "K\xf6ln", "--year", "2027", "--month", "1"}, {"--place \"K\\xf6ln\"", "UTF-8"}},
        {{"--place=M\xfcnchen", "--year", "2027", "--month", "1"}, {"--place \"M\\xfcnchen\"", "UTF-8"}},
        {{"--find-place", "Z\xfcrich"}, {"--find-place \"Z\\xfcrich\"", "UTF-8"}},
        {{"--latitude", "52N", "--longitude", "13E", "--tz", "Europe/Z\xfcrich", "--year", "2027", "--month", "1"},
         {"--tz \"Europe/Z\\xfcrich\""}},
        {{"--latitude", "52N", "--longitude", "13E", "--zone", "1", "--year", "2027", "--month", "1", "-o",
          "t\xe9.txt"},
         {"-o \"t\\xe9.txt\""}},
        {{"--sites", "s\xe9.csv", "-o", "."}, {"--sites \"s\\xe9.csv\""}},
        // A sequence cut short, and a stray continuation byte as an argument
        // of its own.
        {{"--place", "\xc3", "--year", "2027", "--month", "1"}, {"--place \"\\xc3\""}},
        {{"\x80"}, {"argument 1 \"\\x80\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.must_mention.front());
        expect_refused(parse(c.args), c.must_mention);
    }
}

TEST(TableOptions, RefusesAHugeValueShowingOnlyItsStart)
{
    const std::string huge(10'485'760, 'x');
    const std::string beyond(kMaxArgumentBytes + 1, 'y');
    const std::string allowed(kMaxArgumentBytes, 'z');
    for (const std::string* value : {&huge, &beyond}) {
        const ParsedCommandLine parsed = parse({"--place", value->c_str(), "--year", "2027", "--month", "1"});
        expect_refused(parsed, std::vector<std::string>{"--place", "too long", "4096", "bytes in all]",
                                                        std::to_string(value->size())});
        EXPECT_LT(parsed.error_text.size(), 400U);
    }
    // At the limit the value is read (and refused as a place's name would be
    // only when looked up).
    EXPECT_TRUE(parse({"--place", allowed.c_str(), "--year", "2027", "--month", "1"}).command.has_value());
}

TEST(TableCommandLine, TakesTheShortNamesOfTheCoordinatesAndQuiet)
{
    const ParsedCommandLine parsed =
        parse({"--lat", "38.34416N", "--lng", "122.70638W", "--zone", "-8", "--year", "2001", "--month", "5", "-q"});
    ASSERT_TRUE(parsed.command.has_value()) << parsed.error_text;
    EXPECT_DOUBLE_EQ(parsed.command->params.latitude, 38.34416);
    EXPECT_DOUBLE_EQ(parsed.command->params.longitude, 122.70638);
    EXPECT_TRUE(parsed.quiet);
    // One option by two of its names is still given twice.
    expect_refused(parse({"--lat", "38N", "--latitude", "39N", "--longitude", "122W", "--zone", "-8", "--year", "2001",
                          "--month", "5"}),
                   std::vector<std::string>{"--latitude", "once"});
    EXPECT_FALSE(parse(example_args()).quiet);
}

}  // namespace velnor
