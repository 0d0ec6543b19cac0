// Tables at offsets the observer cannot take and in a named zone's clock
// time: the rows made from the observer's days at another offset, the
// offsets each event gets, and how the text table shows a moved time.

#include "tables/table_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "formats/data_table.h"
#include "tables/almanac_run.h"
#include "tables/period_walk.h"
#include "tables/table_text.h"
#include "tests/support/civil.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

#include <fcntl.h>
#include <unistd.h>

namespace velnor {

namespace {

constexpr std::int32_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

OleDate date_of(int y, unsigned m, unsigned d)
{
    OleDate date;
    date.value = civil::ole_days(y, m, d);
    return date;
}

std::int64_t unix_midnight(int y, unsigned m, unsigned d)
{
    return civil::days_from_civil(y, m, d) * kDay;
}

// A row as the text table prints it, without its date.
std::string printed_cells(const PeriodRow& row, bool by_night)
{
    const std::string text = format_row(row.date, by_night, row.values);
    return text.substr(text.find('\t') + 1);
}

// The rows of `params` walked plainly for the month and the date before it.
std::vector<PeriodRow> plain_rows_with_date_before(RunParameters params)
{
    astro observer;
    std::vector<PeriodRow> rows;
    RunParameters before = params;
    before.month = params.month == 1 ? 12 : params.month - 1;
    before.year = params.month == 1 ? params.year - 1 : params.year;
    rows.push_back(walk_period(before, observer).back());
    for (const PeriodRow& row : walk_period(params, observer)) {
        rows.push_back(row);
    }
    return rows;
}

// Every event instant (Unix seconds) of `rows` of the given offset, as
// (kind, instant).
std::vector<std::pair<int, std::int64_t>> instants(const std::vector<PeriodRow>& rows, bool by_night,
                                                   std::int32_t offset)
{
    std::vector<std::pair<int, std::int64_t>> out;
    for (const PeriodRow& row : rows) {
        for (std::size_t k = 0; k < kEventKinds; ++k) {
            const double value = event_value(row.values, static_cast<EventKind>(k));
            if (value >= 0) {
                out.emplace_back(static_cast<int>(k), row_value_instant(row.date, by_night, offset, value));
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string written_zone_table(const TableRun& run)
{
    ScratchDir dir;
    const std::string path = dir.file("zone.txt");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write_table_text(run, fd).outcome, RunOutcome::done);
    ::close(fd);
    return read_bytes(path);
}

// Berlin's clocks in 2027: CET, CEST from 28 March 01:00 UT to 31 October
// 01:00 UT (the EU rule: last Sundays of March and October at 01:00 UT).
ZoneClock berlin_2027()
{
    return {"Europe/Berlin",
            {{unix_midnight(2026, 12, 29), kHour, 0},
             {unix_midnight(2027, 3, 28) + kHour, 2 * kHour, kHour},
             {unix_midnight(2027, 10, 31) + kHour, kHour, 0}}};
}

}  // namespace

// Local date D at +13 h is date D - 1 at -11 h: the same instants. So the
// +13 table is the -11 table moved on by one date, cell for cell.
TEST(TableRun, BeyondTwelveHoursIsTheTableTwentyFourHoursBackOneDateLater)
{
    struct Case {
        double zone;
        double latitude, longitude;
        int month;
    };
    const Case cases[] = {
        {13, -21.14, 175.2, 3},      // Tonga
        {13.75, -43.95, 176.55, 1},  // the Chatham Islands in summer, from January 1st
        {14, 1.87, 157.43, 12},      // Kiritimati
    };
    for (const Case& c : cases) {
        for (const bool by_night : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.zone << (by_night ? " night" : " day"));
            const RunParameters params{c.latitude, c.longitude, c.zone, 2027, c.month, false, by_night};
            astro observer;
            const TableRun run = table_run(params, nullptr, RowEvents::as_printed, observer);
            RunParameters back = params;
            back.time_zone = c.zone - 24;
            const std::vector<PeriodRow> from = plain_rows_with_date_before(back);
            ASSERT_EQ(run.rows.size() + 1, from.size());
            for (std::size_t i = 0; i < run.rows.size(); ++i) {
                OleDate next = from[i].date;
                next.add_days(1.0);
                EXPECT_EQ(run.rows[i].date.value, next.value) << i;
                EXPECT_EQ(printed_cells(run.rows[i], by_night), printed_cells(from[i], by_night)) << i;
            }
        }
    }
}

// Rows at the observer's own offset are its rows, whatever way they are
// made: the named zone UTC, asked on Universal Time's days.
TEST(TableRun, AZoneOfUniversalTimeHasThePlainRows)
{
    const ZoneClock utc{"Etc/UTC", {{0, 0}}};
    for (const bool by_night : {false, true}) {
        const RunParameters params{52.52, -13.405, 0, 2027, 3, false, by_night};
        astro observer;
        const TableRun run = table_run(params, &utc, RowEvents::as_printed, observer);
        const std::vector<PeriodRow> plain = walk_period(params, observer);
        ASSERT_EQ(run.rows.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(printed_cells(run.rows[i], by_night), printed_cells(plain[i], by_night)) << i;
        }
    }
}

// A named zone is asked on its own dates at the offset in force: a zone
// of one offset all year has exactly the per-date search's rows at that
// offset, bit for bit, whatever the offset (an odd hour, a half, past
// twelve hours).
TEST(TableRun, AZoneOfOneOffsetHasThePerDateSearchsRowsAtThatOffset)
{
    for (const std::int32_t offset : {kHour, -5 * kHour, 21 * kHour / 2, 13 * kHour}) {
        SCOPED_TRACE(offset);
        const ZoneClock fixed{"fixed", {{0, offset}}};
        const RunParameters params{40.71, 74.006, 0, 2027, 1, true, false};
        astro observer;
        const TableRun run = table_run(params, &fixed, RowEvents::by_instant, observer);
        ASSERT_EQ(run.rows.size(), 365u);
        RunParameters at_offset = params;
        at_offset.time_zone = static_cast<double>(offset) / kHour;
        const TableRun plain = table_run(at_offset, nullptr, RowEvents::as_printed, observer);
        ASSERT_EQ(plain.rows.size(), 365u);
        for (std::size_t r = 0; r < run.rows.size(); ++r) {
            EXPECT_EQ(printed_cells(run.rows[r], false), printed_cells(plain.rows[r], false)) << r;
        }
    }
}

// Where one date holds two events of a kind, the per-date search keeps
// one; the pass finds the other by its instant, on a day half a day later
// at an offset east of Greenwich and half a day earlier west of it.
TEST(TableRun, FindsTheSecondEventOfAKindThatOneDateHolds)
{
    const struct {
        const char* name;
        double latitude, longitude_west;
        int offset_hours;
        unsigned day;  // of May or June 2027
        int month;
        std::int64_t kept, second;  // seconds of the day, at the offset
    } cases[] = {
        // The Moon sets at 00:29:51 and again at 23:26:44.
        {"Tromso at +1", 69.65, -18.96, 1, 18, 5, 29 * 60 + 51, 23 * kHour + 26 * 60 + 44},
        // The Moon sets at 00:01:32 and again at 23:07:27, then stays down for days.
        {"Cambridge Bay at -6", 69.1139, 105.0528, -6, 14, 6, 60 + 32, 23 * kHour + 7 * 60 + 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunParameters params{
            c.latitude, c.longitude_west, static_cast<double>(c.offset_hours), 2027, c.month, false, false};
        astro observer;
        const TableRun printed = table_run(params, nullptr, RowEvents::as_printed, observer);
        const TableRun run = table_run(params, nullptr, RowEvents::by_instant, observer);
        const std::int64_t midnight =
            unix_midnight(2027, static_cast<unsigned>(c.month), c.day) - c.offset_hours * kHour;
        const auto has = [](const std::vector<std::pair<int, std::int64_t>>& events, std::int64_t at) {
            return std::find(events.begin(), events.end(), std::pair<int, std::int64_t>{1, at}) != events.end();
        };
        const auto printed_events = instants(printed.rows, false, c.offset_hours * kHour);
        EXPECT_TRUE(has(printed_events, midnight + c.kept));
        EXPECT_FALSE(has(printed_events, midnight + c.second));
        // The row keeps the per-date search's answer; the pass holds both.
        EXPECT_EQ(printed_cells(run.rows[c.day - 1], false), printed_cells(printed.rows[c.day - 1], false));
        std::vector<std::pair<int, std::int64_t>> found;
        for (const SkyInstant& e : run.events.kinds[1]) {
            found.emplace_back(1, e.unix_seconds);
        }
        EXPECT_TRUE(has(found, midnight + c.kept));
        EXPECT_TRUE(has(found, midnight + c.second));
    }
}

// By instant every event stands in the row whose stretch holds it, by
// day and by night alike, and the two layouts hold the same events: an
// answer that rounds onto a row's first second (Davis's moonset at
// 12:00:00 on 2027-08-29 opens that night) or onto the next row's (Kanton's
// at 00:00:00 on 2027-07-11 begins that date) is on the row it reads as.
TEST(TableRun, ByInstantEachEventStandsInTheRowThatHoldsIt)
{
    const struct {
        const char* name;
        double latitude, longitude_west;
        int offset_hours;
        int month;
    } cases[] = {
        {"Davis at +7", -68.5833, -77.9667, 7, 8},
        {"Kanton at +13", -2.7833, 171.7167, 13, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, std::int64_t>> by_layout[2];
        std::int64_t first = 0, last = 0;
        for (const bool by_night : {false, true}) {
            const RunParameters params{c.latitude, c.longitude_west, static_cast<double>(c.offset_hours), 2027, c.month,
                                       false,      by_night};
            astro observer;
            const TableRun run = table_run(params, nullptr, RowEvents::by_instant, observer);
            for (const PeriodRow& row : run.rows) {
                const std::int64_t end = row.start_unix + std::llround(row.length_days * kDay);
                for (std::size_t k = 0; k < kEventKinds; ++k) {
                    const double value = event_value(row.values, static_cast<EventKind>(k));
                    if (value < 0) {
                        continue;
                    }
                    const std::int64_t at = row_value_instant(row.date, by_night, c.offset_hours * kHour, value);
                    EXPECT_GE(at, row.start_unix) << event_name(static_cast<EventKind>(k));
                    EXPECT_LT(at, end) << event_name(static_cast<EventKind>(k));
                    by_layout[by_night].emplace_back(static_cast<int>(k), at);
                }
            }
            if (by_night) {
                first = run.rows.front().start_unix;
                last = run.rows.back().start_unix - kDay / 2;
            }
        }
        // Within the stretch both layouts cover, the same events.
        for (auto& events : by_layout) {
            std::erase_if(events, [&](const auto& e) { return e.second < first || e.second >= last; });
            std::sort(events.begin(), events.end());
        }
        EXPECT_EQ(by_layout[0], by_layout[1]);
    }
}

TEST(TableRun, GivesEachEventTheOffsetInForceAtItsInstant)
{
    const ZoneClock clock = berlin_2027();
    const RunParameters params{52.52, -13.405, 0, 2027, 3, false, false};
    astro observer;
    const TableRun run = table_run(params, &clock, RowEvents::by_instant, observer);
    EXPECT_EQ(run.params.time_zone, 1.0);
    const DataTable table = data_table(run, {}, run_figures(run, {}), "Berlin");
    ASSERT_EQ(table.rows.size(), 31u);
    EXPECT_EQ(table.clock.name(), "Europe/Berlin");
    EXPECT_EQ(table.place_name, "Berlin");
    const std::int64_t change = unix_midnight(2027, 3, 28) + kHour;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (std::size_t k = 0; k < kEventKinds; ++k) {
            const auto& time = table.rows[r].record.events[k];
            if (!time) {
                continue;
            }
            // The instant from the clock time and its offset.
            const std::int64_t clock_seconds =
                (static_cast<std::int64_t>(time->date.value) - 25569) * kDay + time->second_of_day;
            const std::int64_t instant = clock_seconds - table.rows[r].utc_offsets[k];
            EXPECT_EQ(table.rows[r].utc_offsets[k], instant < change ? kHour : 2 * kHour);
        }
    }
    // Sunrise on the day of the change: after it, at +02:00, an hour later
    // on the clock than the day before.
    const auto sunrise = static_cast<std::size_t>(EventKind::sunrise);
    EXPECT_EQ(table.rows[27].utc_offsets[sunrise], 2 * kHour);
    EXPECT_EQ(table.rows[26].utc_offsets[sunrise], kHour);
    const auto& before_change = table.rows[26].record.events[sunrise];
    const auto& after_change = table.rows[27].record.events[sunrise];
    EXPECT_NEAR(after_change->second_of_day - before_change->second_of_day, kHour, 5 * 60);
    // Solar noon, a figure, is on the clock too: after 13:00 in summer time.
    const auto noon = std::find(table.figure_names.begin(), table.figure_names.end(), "solar_noon_time");
    ASSERT_NE(noon, table.figure_names.end());
    const auto noon_field = static_cast<std::size_t>(noon - table.figure_names.begin());
    EXPECT_EQ(table.rows[26].figure_values[noon_field].text.substr(0, 3), "12:");
    EXPECT_EQ(table.rows[27].figure_values[noon_field].text.substr(0, 3), "13:");
}

// Apia's clocks in 2011 and 2012, as Python's zoneinfo gives them: -11 h
// with daylight saving, then 30 December 2011 skipped to +14 h, +13 h
// from April 2012.
ZoneClock apia_2011_2012()
{
    return {"Pacific/Apia",
            {{1293840000, -10 * kHour, kHour},
             {1301752800, -11 * kHour, 0},
             {1316872800, -10 * kHour, kHour},
             {1325239200, 14 * kHour, kHour},
             {1333202400, 13 * kHour, 0},
             {1348927200, 14 * kHour, kHour}}};
}

// The text table's rows are the clock's dates: no time reaches 24:00:00 by
// day, the site line gives the standard offset in force at the period's
// start, and the words on daylight saving come only when it is in force.
TEST(ZoneText, RowsAreTheClocksDatesAndSayWhenDaylightIsSaved)
{
    struct Case {
        const char* what;
        ZoneClock clock;
        double latitude, longitude_west;
        int year, month;
        const char* zone_lines;
    };
    const ZoneClock phoenix{"America/Phoenix", {{0, -7 * kHour, 0}}};
    const Case cases[] = {
        {"Berlin in January", berlin_2027(), 52.52, -13.405, 2027, 1, "Timezone 1.0\r\nTime zone Europe/Berlin\r\n"},
        {"Berlin in March", berlin_2027(), 52.52, -13.405, 2027, 3,
         "Timezone 1.0\r\nTime zone Europe/Berlin, daylight saving time included\r\n"},
        {"Berlin in July", berlin_2027(), 52.52, -13.405, 2027, 7,
         "Timezone 1.0\r\nTime zone Europe/Berlin, daylight saving time included\r\n"},
        {"Phoenix", phoenix, 33.4484, 112.074, 2027, 3, "Timezone -7.0\r\nTime zone America/Phoenix\r\n"},
        {"Apia after the skipped day", apia_2011_2012(), -13.8333, 171.75, 2012, 7,
         "Timezone 13.0\r\nTime zone Pacific/Apia\r\n"},
        {"Apia across the skipped day", apia_2011_2012(), -13.8333, 171.75, 2011, 12,
         "Timezone -11.0\r\nTime zone Pacific/Apia, daylight saving time included\r\n"},
    };
    for (const Case& c : cases) {
        for (const bool by_night : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (by_night ? " by night" : " by day"));
            const RunParameters params{c.latitude, c.longitude_west, 0, c.year, c.month, false, by_night};
            astro observer;
            const TableRun run = table_run(params, &c.clock, RowEvents::as_printed, observer);
            const std::string text = written_zone_table(run);
            EXPECT_NE(text.find(c.zone_lines), std::string::npos) << text;
            // Every cell is a time of day (by night, of the clock from noon).
            std::size_t cells = 0;
            for (std::size_t at = text.find(":"); at != std::string::npos; at = text.find(":", at + 6)) {
                if (at >= 2 && std::isdigit(static_cast<unsigned char>(text[at - 1])) != 0 && text[at + 3] == ':') {
                    EXPECT_LT(std::stoi(text.substr(at - 2, 2)), 24) << text.substr(at - 2, 8);
                    ++cells;
                }
            }
            EXPECT_GT(cells, 100u);
        }
    }
}

// Apia's rows in the clock's dates: July 2012's sunrises near half past six
// in the morning (+13 h at 171.75 W in winter), and 30 December 2011, a
// date its clocks never showed, without an event.
TEST(TableRun, ApiasRowsFollowItsClockAcrossTheSkippedDay)
{
    const ZoneClock apia = apia_2011_2012();
    astro observer;
    const TableRun july =
        table_run({-13.8333, 171.75, 0, 2012, 7, false, false}, &apia, RowEvents::as_printed, observer);
    ASSERT_EQ(july.clock_rows.size(), 31u);
    for (const ClockRow& row : july.clock_rows) {
        EXPECT_GT(row.values.sunrise, 6.0 / 24);
        EXPECT_LT(row.values.sunrise, 7.0 / 24);
        EXPECT_EQ(row.utc_offsets[static_cast<std::size_t>(EventKind::sunrise)], 13 * kHour);
    }
    const TableRun december =
        table_run({-13.8333, 171.75, 0, 2011, 12, false, false}, &apia, RowEvents::as_printed, observer);
    ASSERT_EQ(december.clock_rows.size(), 31u);
    for (std::size_t k = 0; k < kEventKinds; ++k) {
        EXPECT_LT(event_value(december.clock_rows[29].values, static_cast<EventKind>(k)), 0) << k;
    }
    EXPECT_GT(december.clock_rows[28].values.sunrise, 0);
    EXPECT_GT(december.clock_rows[30].values.sunrise, 0);
    EXPECT_EQ(december.clock_rows[28].utc_offsets[static_cast<std::size_t>(EventKind::sunrise)], -10 * kHour);
    EXPECT_EQ(december.clock_rows[30].utc_offsets[static_cast<std::size_t>(EventKind::sunrise)], 14 * kHour);
}

// Before 1970 too (instants below zero): Berlin's local mean time of 1890,
// +00:53:28, its June sunrises near 03:45 on the clock.
TEST(TableRun, RowsBefore1970HoldTheirEvents)
{
    const ZoneClock berlin_1890{"Europe/Berlin", {{-2524521600, 3208, 0}}};
    astro observer;
    const TableRun june =
        table_run({52.52, -13.405, 0, 1890, 6, false, false}, &berlin_1890, RowEvents::as_printed, observer);
    ASSERT_EQ(june.clock_rows.size(), 30u);
    for (const ClockRow& row : june.clock_rows) {
        EXPECT_GT(row.values.sunrise, 3.5 / 24);
        EXPECT_LT(row.values.sunrise, 4.0 / 24);
        EXPECT_EQ(row.utc_offsets[static_cast<std::size_t>(EventKind::sunrise)], 3208);
    }
}

TEST(ZonedFormats, AddTheOffsetToEachEventAndATimestampInJson)
{
    EventRecord record{date_of(2027, 3, 28), {}};
    std::array<std::int32_t, kEventKinds> offsets{};
    offsets.fill(kHour);
    const auto sunrise = static_cast<std::size_t>(EventKind::sunrise);
    record.events[sunrise] = ClockTime{date_of(2027, 3, 28), 7 * kHour + 72};
    offsets[sunrise] = 2 * kHour;
    const auto names = record_field_names(false, {true, true});
    const auto texts = record_field_texts(record, false, {true, true}, offsets);
    ASSERT_EQ(names.size(), texts.size());
    ASSERT_EQ(names.size(), 1 + 4 * kEventKinds);
    std::map<std::string, std::optional<std::string>> fields;
    for (std::size_t i = 0; i < names.size(); ++i) {
        fields[names[i]] = texts[i];
    }
    EXPECT_EQ(fields["date"], "2027-03-28");
    EXPECT_EQ(fields["sunrise_date"], "2027-03-28");
    EXPECT_EQ(fields["sunrise_time"], "07:01:12");
    EXPECT_EQ(fields["sunrise_utc_offset"], "+02:00");
    EXPECT_EQ(fields["sunrise_timestamp"], "2027-03-28T07:01:12+02:00");
    EXPECT_EQ(fields["moonrise_utc_offset"], std::nullopt);
    EXPECT_EQ(fields["moonrise_timestamp"], std::nullopt);
    // CSV has no timestamps: three fields an event.
    EXPECT_EQ(record_field_names(true, {true, false}).size(), 1 + 3 * kEventKinds);
    EXPECT_EQ(record_field_names(true, {true, false})[3], "moonrise_utc_offset");
}

}  // namespace velnor
