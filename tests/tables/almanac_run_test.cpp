#include "tables/almanac_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/civil.h"
#include "tests/support/file_bytes.h"
#include "tests/support/held_lock.h"
#include "tests/support/scratch_dir.h"

namespace velnor {

namespace {

constexpr double kExampleLatitude = 38.34416;
constexpr double kExampleLongitude = 122.70638;
constexpr double kExampleZone = -8;
constexpr std::size_t kRowLength = 124;
constexpr std::size_t kDateCellLength = 14;
constexpr std::size_t kTimeCellLength = 11;
// A printed time is the event rounded to the nearest second; the slack
// covers the rounding of x * 86400 in double precision.
constexpr double kRoundingSlackSeconds = 0.5 + 1e-6;

// The file's fixed texts as a user reads them, CR LF line ends included.
const std::string kTitle = "Velnor output - version 1.0a 14 Mar 2001 by Quarnby\r\n";
const std::string kTwilight = "Twilight times refer to sunrise then sunset and are bounded by\r\n"
                              " the sun being 18, 12 and 6 degrees below the horizon \r\n"
                              " for Astronomical, Nautical and Civil twilights respectively.\r\n"
                              "\r\n";
const std::string kNight = "Output is by night, so times are re midday prior to night of interest\r\n"
                           " eg 1100 is really 2300 on the same date as the night\r\n"
                           " while 2300 is really 1100 on the day after the night\r\n"
                           "\r\n";
const std::string kDayHeading =
    "Date         \tMoonrise  \tMoonset   \tAstro     \tNautical  \tCivil     \tSunrise   \tSunset    \t"
    "Civil     \tNautical  \tAstro     \r\n";
const std::string kNightHeading =
    "Night        \tMoonrise  \tMoonset   \tSunset    \tCivil     \tNautical  \tAstro     \tAstro     \t"
    "Nautical  \tCivil     \tSunrise   \r\n";

RunParameters example(int year, int month, bool whole_year, bool by_night)
{
    return {kExampleLatitude, kExampleLongitude, kExampleZone, year, month, whole_year, by_night};
}

// The site line by the C library's printf in the "C" locale.
std::string printf_site_line(const RunParameters& p)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "Latitude %lf   Longitude %lf   Timezone %2.1lf\r\n", p.latitude, p.longitude,
                  p.time_zone);
    return buffer;
}

std::string headings(const RunParameters& p)
{
    return kTitle + printf_site_line(p) + kTwilight + (p.by_night ? kNight + kNightHeading : kDayHeading);
}

// The file's lines without their ends; fails the test on a bare CR or LF
// or on bytes after the last line end.
std::vector<std::string> crlf_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "bytes after the last line end: " << bytes.substr(start);
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF in: " << line;
    }
    return lines;
}

// The engine's answers for one date, asked here directly.
struct Answers {
    double moonrise, moonset, sunrise, sunset, civil_dusk, civil_dawn, nautical_dusk, nautical_dawn, astro_dusk,
        astro_dawn;
};

Answers engine_answers(const RunParameters& p, std::int64_t ole_day)
{
    astro observer;
    EXPECT_EQ(observer.set_location(p.latitude, p.longitude, p.time_zone), 0);
    OleDate date;
    date.value = static_cast<double>(ole_day);
    EXPECT_EQ(observer.set_date(date), 0);
    Answers a{};
    observer.moon_rise_set(a.moonrise, a.moonset);
    observer.sun_rise_set(a.sunrise, a.sunset);
    observer.twilight(astro::kCivilTwilightAltitude, a.civil_dusk, a.civil_dawn);
    observer.twilight(astro::kNauticalTwilightAltitude, a.nautical_dusk, a.nautical_dawn);
    observer.twilight(astro::kAstronomicalTwilightAltitude, a.astro_dusk, a.astro_dawn);
    return a;
}

// A night's Moon event: today's from noon on, else tomorrow's before noon.
double night_moon(double today, double tomorrow)
{
    if (today >= 0.5) {
        return today - 0.5;
    }
    return (tomorrow >= 0 && tomorrow < 0.5) ? tomorrow + 0.5 : -1;
}

// The ten values under the columns of a layout, left to right.
std::array<double, 10> column_values(bool by_night, const Answers& t, const Answers& n)
{
    if (!by_night) {
        return {t.moonrise, t.moonset, t.astro_dawn, t.nautical_dawn, t.civil_dawn,
                t.sunrise,  t.sunset,  t.civil_dusk, t.nautical_dusk, t.astro_dusk};
    }
    return {night_moon(t.moonrise, n.moonrise),
            night_moon(t.moonset, n.moonset),
            t.sunset - 0.5,
            t.civil_dusk - 0.5,
            t.nautical_dusk - 0.5,
            t.astro_dusk - 0.5,
            n.astro_dawn + 0.5,
            n.nautical_dawn + 0.5,
            n.civil_dawn + 0.5,
            n.sunrise + 0.5};
}

void expect_cell(const std::string& cell, double value, int column)
{
    SCOPED_TRACE(testing::Message() << "column " << column + 2 << " '" << cell << "' for " << value);
    ASSERT_EQ(cell.size(), kTimeCellLength);
    EXPECT_EQ(cell.substr(8), "  \t");
    if (value < 0) {
        EXPECT_EQ(cell.substr(0, 8), "--:--:--");
        return;
    }
    ASSERT_EQ(cell[2], ':');
    ASSERT_EQ(cell[5], ':');
    const int h = std::stoi(cell.substr(0, 2));
    const int m = std::stoi(cell.substr(3, 2));
    const int s = std::stoi(cell.substr(6, 2));
    EXPECT_LT(h, 24);
    EXPECT_LT(m, 60);
    EXPECT_LT(s, 60);
    // Its time of day, compared around the clock (23:59:59.7 prints 00:00:00).
    const double printed = h * 3600 + m * 60 + s;
    const double exact = std::fmod(value * 86400, 86400);
    const double apart = std::fabs(printed - exact);
    EXPECT_LE(std::min(apart, 86400 - apart), kRoundingSlackSeconds);
}

std::string date_text(std::int64_t ole_day)
{
    const civil::Date d = civil::civil_from_days(ole_day - 25569);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld/%02u/%02u   \t", static_cast<long long>(d.year), d.month, d.day);
    return buffer;
}

// Checks a whole file: the heading lines byte for byte, then one row per
// date from `first_day` on, `rows` in all, each against the engine.
void check_table(const std::string& bytes, const RunParameters& p, std::int64_t first_day, std::size_t rows)
{
    const std::string expected_headings = headings(p);
    ASSERT_EQ(bytes.substr(0, expected_headings.size()), expected_headings);
    const std::vector<std::string> lines = crlf_lines(bytes);
    const std::size_t heading_lines = p.by_night ? 11 : 7;
    ASSERT_EQ(lines.size(), heading_lines + rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const std::int64_t day = first_day + static_cast<std::int64_t>(i);
        const std::string& row = lines[heading_lines + i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row);
        ASSERT_EQ(row.size(), kRowLength);
        EXPECT_EQ(row.substr(0, kDateCellLength), date_text(day));
        const Answers today = engine_answers(p, day);
        const Answers tomorrow = p.by_night ? engine_answers(p, day + 1) : today;
        const std::array<double, 10> values = column_values(p.by_night, today, tomorrow);
        for (int c = 0; c < 10; ++c) {
            expect_cell(row.substr(kDateCellLength + static_cast<std::size_t>(c) * kTimeCellLength, kTimeCellLength),
                        values[static_cast<std::size_t>(c)], c);
        }
    }
}

std::string run_to_string(const RunParameters& p, const ScratchDir& dir, const std::string& name = "table.txt")
{
    astro observer;
    const std::string path = dir.file(name);
    EXPECT_EQ(run_almanac(p, path, observer, [] {}), RunOutcome::done);
    return read_bytes(path);
}

std::int64_t ole_day(int y, unsigned m, unsigned d)
{
    return static_cast<std::int64_t>(civil::ole_days(y, m, d));
}

std::string column_of(const std::string& bytes, bool by_night, std::size_t row, int column)
{
    const std::vector<std::string> lines = crlf_lines(bytes);
    const std::string& line = lines.at((by_night ? 11 : 7) + row);
    return line.substr(kDateCellLength + static_cast<std::size_t>(column - 2) * kTimeCellLength, 8);
}

}  // namespace

TEST(AlmanacFile, ByDayMonthHoldsTheEngineAnswersInTheDayLayout)
{
    ScratchDir dir;
    const RunParameters p = example(2001, 5, false, false);
    const std::string bytes = run_to_string(p, dir);
    const std::string site = "Latitude 38.344160   Longitude 122.706380   Timezone -8.0\r\n";
    ASSERT_EQ(bytes.substr(0, kTitle.size() + site.size()), kTitle + site);
    EXPECT_EQ(bytes.substr(0, 3), "Vel");  // no byte-order mark
    check_table(bytes, p, ole_day(2001, 5, 1), 31);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(AlmanacFile, ByNightMonthHoldsTheNightsOfTheMonth)
{
    ScratchDir dir;
    const RunParameters p = example(2001, 5, false, true);
    // The last night, May 31 to June 1, takes its morning from June 1.
    check_table(run_to_string(p, dir), p, ole_day(2001, 5, 1), 31);
}

TEST(AlmanacFile, FebruaryHasTheDaysOfItsYear)
{
    struct Case {
        int year;
        std::size_t days;
    };
    const Case cases[] = {{1900, 28}, {2000, 29}, {2001, 28}, {2004, 29}, {2100, 28}};
    for (const Case& c : cases) {
        for (const bool by_night : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.year << (by_night ? " by night" : " by day"));
            ScratchDir dir;
            const RunParameters p = example(c.year, 2, false, by_night);
            check_table(run_to_string(p, dir), p, ole_day(c.year, 2, 1), c.days);
        }
    }
}

TEST(AlmanacFile, DecemberStopsAtTheEndOfTheYear)
{
    for (const bool by_night : {false, true}) {
        SCOPED_TRACE(by_night ? "by night" : "by day");
        ScratchDir dir;
        const RunParameters p = example(2001, 12, false, by_night);
        const std::string bytes = run_to_string(p, dir);
        // The last row is December 31; by night its morning is January 1, 2002.
        check_table(bytes, p, ole_day(2001, 12, 1), 31);
        EXPECT_EQ(crlf_lines(bytes).back().substr(0, kDateCellLength), "2001/12/31   \t");
    }
}

TEST(AlmanacFile, WholeYearHasOneRowPerDateInOrder)
{
    struct Case {
        RunParameters p;
        std::size_t days;
    };
    const Case cases[] = {
        {example(2000, 1, true, false), 366},
        {example(2001, 1, true, false), 365},
        {example(1900, 1, true, false), 365},
        // The month is not used for a whole year.
        {example(2001, 7, true, true), 365},
        {{-33.86, -151.21, 10, 2024, 1, true, true}, 366},
        {{-0.0, -0.0, -0.0, 3000, 1, true, false}, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.year << (c.p.by_night ? " by night" : " by day") << " at "
                                        << c.p.latitude);
        ScratchDir dir;
        check_table(run_to_string(c.p, dir), c.p, ole_day(c.p.year, 1, 1), c.days);
    }
}

TEST(AlmanacFile, MarksSunEventsOutsideTheNightAsMissing)
{
    // 69.65 N in June: the Sun does not set (midnight sun), so by day and
    // by night the sunset and the twilight columns are dashes.
    {
        ScratchDir dir;
        const RunParameters p{69.65, -18.96, 1, 2001, 6, false, true};
        const std::string bytes = run_to_string(p, dir);
        check_table(bytes, p, ole_day(2001, 6, 1), 30);
        EXPECT_EQ(column_of(bytes, true, 20, 4), "--:--:--");
    }
    // On the equator at 60 W with the clock 8 hours ahead of the Sun, the
    // Sun sets near 02:00 and rises near 14:00 local time: by night the
    // sunset falls before noon of D (missing) and the sunrise after noon of
    // D + 1, a day and two hours after noon of D, shown as 02:xx.
    {
        ScratchDir dir;
        const RunParameters p{0, 60, 4, 2001, 3, false, true};
        const std::string bytes = run_to_string(p, dir);
        check_table(bytes, p, ole_day(2001, 3, 1), 31);
        for (std::size_t row = 0; row < 31; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(column_of(bytes, true, row, 4), "--:--:--");
            EXPECT_EQ(column_of(bytes, true, row, 11).substr(0, 2), "02");
        }
    }
}

TEST(AlmanacFile, PrintsSignedZerosWithTheirMinusSign)
{
    ScratchDir dir;
    const RunParameters p{-0.0, -0.0, -0.0, 2001, 5, false, false};
    const std::string bytes = run_to_string(p, dir);
    EXPECT_EQ(crlf_lines(bytes).at(1), "Latitude -0.000000   Longitude -0.000000   Timezone -0.0");
}

TEST(AlmanacRun, WritesHeadingsOnlyWhenTheStartDateIsNotValid)
{
    const RunParameters cases[] = {
        example(2001, 13, false, false), example(2001, 0, false, true), example(2001, -1, false, false),
        example(10000, 5, false, false), example(99, 1, true, true),
    };
    for (const RunParameters& p : cases) {
        SCOPED_TRACE(testing::Message() << p.year << '-' << p.month);
        ScratchDir dir;
        EXPECT_EQ(run_to_string(p, dir), headings(p));
    }
}

TEST(AlmanacRun, RefreshesTheControlsOnceAfterTheTwilightParagraph)
{
    for (const bool by_night : {false, true}) {
        SCOPED_TRACE(by_night ? "by night" : "by day");
        ScratchDir dir;
        const std::string path = dir.file("t.txt");
        const RunParameters p = example(2001, 5, false, by_night);
        int calls = 0;
        std::string seen;
        astro observer;
        const RunOutcome outcome = run_almanac(p, path, observer, [&] {
            ++calls;
            // The run writes into a hidden file beside t.txt, renamed
            // over it once whole: by now the paragraph is in it.
            for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
                seen += read_bytes(entry.path().string());
            }
        });
        EXPECT_EQ(outcome, RunOutcome::done);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen, kTitle + printf_site_line(p) + kTwilight);
        // The observer keeps the site the run gave it.
        EXPECT_EQ(observer.get_latitude(), kExampleLatitude);
        EXPECT_EQ(observer.get_longitude(), kExampleLongitude);
    }
}

TEST(AlmanacRun, ReplacesAnExistingFileWhole)
{
    ScratchDir dir;
    const RunParameters p = example(2001, 2, false, false);
    const std::string fresh = run_to_string(p, dir, "fresh.txt");
    const std::string path = dir.file("old.txt");
    write_bytes(path, std::string(100000, 'x'));
    astro observer;
    EXPECT_EQ(run_almanac(p, path, observer, [] {}), RunOutcome::done);
    EXPECT_EQ(read_bytes(path), fresh);
}

TEST(AlmanacRun, TakesAnyCharacterAFileNameMayHold)
{
    const char* names[] = {"with space.txt",
                           "\xC3\xBCnic\xC3\xB6"
                           "de.txt",
                           "\xE6\x97\xA5\xE6\x9C\xAC.txt",
                           "new\nline",
                           "quotes\"'`",
                           "*?[glob]",
                           "-leading-dash",
                           "tab\there",
                           "back\\slash",
                           "...",
                           "percent%s%n"};
    ScratchDir dir;
    const RunParameters p = example(2001, 2, false, true);
    const std::string fresh = run_to_string(p, dir, "reference.txt");
    for (const char* name : names) {
        SCOPED_TRACE(name);
        astro observer;
        EXPECT_EQ(run_almanac(p, dir.file(name), observer, [] {}), RunOutcome::done);
        EXPECT_EQ(read_bytes(dir.file(name)), fresh);
    }
}

TEST(AlmanacRun, CannotOpenWhatIsNotAWritableFilePath)
{
    ScratchDir dir;
    // A named pipe that nobody reads must not hold the run.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    const std::string paths[] = {dir.file("missing-folder/table.txt"), dir.file(""), "", dir.file("a/../../x/y"),
                                 dir.file("pipe")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        astro observer;
        bool refreshed = false;
        const RunResult result =
            run_almanac_file(example(2001, 5, false, false), path, observer, [&] { refreshed = true; });
        EXPECT_EQ(result.outcome, RunOutcome::open_failed);
        EXPECT_TRUE(static_cast<bool>(result.error));
        EXPECT_FALSE(refreshed);
    }
}

TEST(AlmanacRun, LeavesAFileLockedByAnotherRunUntouched)
{
    ScratchDir dir;
    const std::string path = dir.file("busy.txt");
    const std::string content = "another run's table\r\n";
    write_bytes(path, content);
    const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    astro observer;
    const RunResult result = run_almanac_file(example(2001, 5, false, false), path, observer, [] {});
    EXPECT_EQ(result.outcome, RunOutcome::open_failed);
    EXPECT_EQ(result.error, std::errc::resource_unavailable_try_again);
    EXPECT_EQ(read_bytes(path), content);

    // Once the other run lets go, the file can be written.
    ::close(holder);
    EXPECT_EQ(run_almanac(example(2001, 5, false, false), path, observer, [] {}), RunOutcome::done);
    EXPECT_EQ(read_bytes(path).substr(0, kTitle.size()), kTitle);
}

// Another program's lock of any kind keeps the run out: a flock, or an
// fcntl or lockf record lock, exclusive or shared.
TEST(AlmanacRun, LeavesAFileAnotherProgramLockedUntouched)
{
    ScratchDir dir;
    const std::string path = dir.file("busy.txt");
    const std::string content = "another program's file\r\n";
    for (const OtherLock kind :
         {OtherLock::flock_shared, OtherLock::flock_exclusive, OtherLock::fcntl_shared, OtherLock::lockf}) {
        SCOPED_TRACE(name_of(kind));
        write_bytes(path, content);
        OtherProcessLock other(path, kind);
        astro observer;
        const RunResult result = run_almanac_file(example(2001, 5, false, false), path, observer, [] {});
        EXPECT_EQ(result.outcome, RunOutcome::open_failed);
        EXPECT_EQ(result.error, std::errc::resource_unavailable_try_again);
        EXPECT_EQ(read_bytes(path), content);
    }
}

TEST(AlmanacRun, ReportsAFullDeviceAsAWriteError)
{
    for (const bool by_night : {false, true}) {
        SCOPED_TRACE(by_night ? "by night" : "by day");
        astro observer;
        const RunResult result = run_almanac_file(example(2001, 5, false, by_night), "/dev/full", observer, [] {});
        EXPECT_EQ(result.outcome, RunOutcome::write_failed);
        EXPECT_EQ(result.error, std::errc::no_space_on_device);
        EXPECT_EQ(run_almanac(example(2001, 5, false, by_night), "/dev/full", observer, [] {}),
                  RunOutcome::write_failed);
    }
}

TEST(AlmanacRun, StopsAtTheFirstFailedWriteAndKeepsTheEarlierFile)
{
    ScratchDir dir;
    const RunParameters p = example(2001, 5, false, false);
    const std::string whole = run_to_string(p, dir, "whole.txt");
    write_bytes(dir.file("cut.txt"), "the earlier table\r\n");
    // A file size limit makes the writes fail part way through, as a disk
    // that fills would (EFBIG here, instead of the signal).
    constexpr rlim_t kLimitBytes = 1000;
    ASSERT_GT(whole.size(), kLimitBytes);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit limit = old_limit;
    limit.rlim_cur = kLimitBytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    astro observer;
    const RunResult result = run_almanac_file(p, dir.file("cut.txt"), observer, [] {});
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(result.outcome, RunOutcome::write_failed);
    EXPECT_EQ(result.error, std::errc::file_too_large);
    // As a disk that fills would leave it: the earlier file whole, and
    // nothing of the cut one beside it.
    EXPECT_EQ(read_bytes(dir.file("cut.txt")), "the earlier table\r\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"cut.txt", "whole.txt"}));
}

TEST(RunMessage, NamesEachOutcome)
{
    EXPECT_STREQ(run_message(RunOutcome::done), "Done");
    EXPECT_STREQ(run_message(RunOutcome::open_failed), "Couldn't open outfile");
    EXPECT_STREQ(run_message(RunOutcome::write_failed), "File write error");
}

TEST(NightEvents, TakesEachMoonEventFromTheHalfDayInsideTheNight)
{
    constexpr double kNone = -999;
    struct Case {
        const char* name;
        double today, tomorrow, expected;
    };
    const Case cases[] = {
        {"today at noon exactly", 0.5, 0.25, 0.0},
        {"today in the evening", 0.875, 0.25, 0.375},
        {"today at midnight", 1.0, 0.25, 0.5},
        {"today's morning event is not in the night", 0.25, 0.125, 0.625},
        {"tomorrow at midnight exactly", 0.25, 0.0, 0.5},
        {"tomorrow at noon exactly is not in the night", 0.25, 0.5, -1},
        {"tomorrow after noon", 0.25, 0.75, -1},
        {"none today, tomorrow morning", kNone, 0.375, 0.875},
        {"none today, tomorrow afternoon", kNone, 0.625, -1},
        {"none on either date", kNone, kNone, -1},
        {"today just below noon, none tomorrow", 0.4999999, kNone, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DayEvents today{};
        DayEvents tomorrow{};
        today.moonrise = today.moonset = c.today;
        tomorrow.moonrise = tomorrow.moonset = c.tomorrow;
        const DayEvents night = night_events(today, tomorrow);
        EXPECT_EQ(night.moonrise, c.expected);
        EXPECT_EQ(night.moonset, c.expected);
    }
}

TEST(NightEvents, ShiftsSunEventsByHalfADayWithoutATest)
{
    const DayEvents today{0.125, 0.25, 0.25, 0.8125, 0.375, 0.84375, 0.1875, 0.875, 0.15625, 0.90625};
    const DayEvents tomorrow{0.625, 0.75, 0.3125, 0.5, 0.25, 0.75, 0.1875, 0.875, 0.125, 0.96875};
    const DayEvents night = night_events(today, tomorrow);
    // Evening events of D from noon of D; morning events of D + 1 from noon of D.
    EXPECT_EQ(night.sunset, 0.3125);
    EXPECT_EQ(night.civil_dusk, 0.34375);
    EXPECT_EQ(night.nautical_dusk, 0.375);
    EXPECT_EQ(night.astronomical_dusk, 0.40625);
    EXPECT_EQ(night.astronomical_dawn, 0.625);
    EXPECT_EQ(night.nautical_dawn, 0.6875);
    EXPECT_EQ(night.civil_dawn, 0.75);
    EXPECT_EQ(night.sunrise, 0.8125);

    // Missing events stay negative; an evening event before noon turns
    // negative; a morning event after noon reaches a day or more.
    const DayEvents none{-999, -999, -999, -999, -999, -999, -999, -999, -999, -999};
    const DayEvents odd_today{0, 0, 0, 0.25, 0, 0.375, 0, 0.4375, 0, -999};
    const DayEvents odd_tomorrow{0, 0, 0.625, 0, 0.5625, 0, -999, 0, 0.5, 0};
    const DayEvents missing = night_events(none, none);
    EXPECT_EQ(missing.sunset, -999.5);
    EXPECT_EQ(missing.sunrise, -998.5);
    EXPECT_EQ(missing.moonrise, -1);
    const DayEvents odd = night_events(odd_today, odd_tomorrow);
    EXPECT_EQ(odd.sunset, -0.25);
    EXPECT_EQ(odd.civil_dusk, -0.125);
    EXPECT_EQ(odd.nautical_dusk, -0.0625);
    EXPECT_EQ(odd.astronomical_dusk, -999.5);
    EXPECT_EQ(odd.sunrise, 1.125);
    EXPECT_EQ(odd.civil_dawn, 1.0625);
    EXPECT_EQ(odd.nautical_dawn, -998.5);
    EXPECT_EQ(odd.astronomical_dawn, 1.0);
}

}  // namespace velnor
