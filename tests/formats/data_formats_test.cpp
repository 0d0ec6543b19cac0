// CSV and JSON: quoting and escaping, and the same times as the text table.

#include "formats/csv_table.h"
#include "formats/json_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/event_selection.h"
#include "formats/figure_fields.h"
#include "tables/almanac_run.h"
#include "tables/event_records.h"
#include "tests/support/civil.h"
#include "tests/support/file_bytes.h"
#include "tests/support/json_document.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/split_text.h"

namespace velnor {

namespace {

constexpr int kSecondsPerDay = 86400;
// The night layout of the text table counts its clock from noon, so this is added to a cell to get
// the real time: a cell of 11:00:00 means 23:00:00.
constexpr int kNoonSeconds = 43200;

// The text table's columns after the date, by layout, as its heading
// lines label them.
const std::vector<std::string> kDayColumns = {
    "moonrise", "moonset", "astronomical_dawn", "nautical_dawn", "civil_dawn",
    "sunrise",  "sunset",  "civil_dusk",        "nautical_dusk", "astronomical_dusk"};
// Cells are matched to these names by position, so the order must be that of the printed table:
// here the evening's events come before the following morning's.
const std::vector<std::string> kNightColumns = {
    "moonrise",          "moonset",           "sunset",        "civil_dusk", "nautical_dusk",
    "astronomical_dusk", "astronomical_dawn", "nautical_dawn", "civil_dawn", "sunrise"};

// One row of a machine-readable table: field name to text, nullopt for an
// empty CSV cell or a JSON null.
using Row = std::map<std::string, std::optional<std::string>>;

// Holds the cells as printed, with "--:--:--" for a missing event; expect_same_as_text_table
// interprets them.
struct TextRow {
    std::string date;                // "2001/05/01"
    std::vector<std::string> cells;  // the ten time cells, without padding
};

// Strips spaces alone, since tabs separate the cells. The test for a blank cell must come first:
// substr with npos as its start would throw.
std::string trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first, last - first + 1));
}

// The rows of a text table file: lines that begin with a date.
std::vector<TextRow> text_rows(const std::string& bytes)
{
    std::vector<TextRow> rows;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            // A last line without a line end still counts. The start then moves past the end of
            // the text, which ends the loop.
            end = bytes.size();
        }
        const std::string line = bytes.substr(start, end - start);
        start = end + 2;
        // Slashes at positions 4 and 7 tell a date row from headings and blank lines. The length
        // is tested first so that both positions exist.
        if (line.size() < 10 || line[4] != '/' || line[7] != '/') {
            continue;
        }
        TextRow row;
        std::size_t cell_start = 0;
        // A tab ends a cell rather than separating two, so whatever follows the last tab of a line
        // is not taken as a cell.
        for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', cell_start)) {
            const std::string cell = trim(std::string_view(line).substr(cell_start, tab - cell_start));
            // The first cell of a line is the date. Once that is filled, the cells after it go to
            // the event list.
            if (row.date.empty()) {
                row.date = cell;
            } else {
                row.cells.push_back(cell);
            }
            cell_start = tab + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

// Takes the expected times from a real run of the text output, written to a scratch file and read
// back, so the CSV and JSON tests compare two outputs of the program and need no stored times.
std::string text_table(const RunParameters& p)
{
    ScratchDir dir;
    const std::string path = dir.file("table.txt");
    astro observer;
    EXPECT_EQ(run_almanac(p, path, observer, [] {}), RunOutcome::done);
    return read_bytes(path);
}

// RFC 4180 fields of LF-ended lines; fails the test on a CR.
std::vector<std::vector<std::string>> csv_lines(const std::string& text)
{
    // A bare LF must end the lines; a CR would otherwise end up inside the last field of each
    // line.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> fields;
    std::string field;
    // True between an opening quote and its closing one. Meanwhile commas and line ends belong to
    // the field, so lines cannot simply be split at LF.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Two quotes within a quoted field stand for one. Looking ahead tells them from the
            // closing quote, and the extra step of i keeps the second from being read again as a
            // closing one.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else if (c == '\n') {
            fields.push_back(field);
            field.clear();
            lines.push_back(fields);
            fields.clear();
        } else {
            field += c;
        }
    }
    // Each LF empties both buffers, so anything left over here means an unfinished line or an
    // unclosed quote.
    EXPECT_TRUE(fields.empty() && field.empty() && !quoted) << "the last line has no line end";
    return lines;
}

// Keys each cell by its header name and turns an empty cell into nullopt, to match a JSON null.
// The map sorts its names, so column order is lost here; the tests check it on the header line.
std::vector<Row> csv_rows(const std::string& text)
{
    const auto lines = csv_lines(text);
    std::vector<Row> rows;
    if (lines.empty()) {
        // ASSERT macros return without a value and cannot be used in a function that returns one,
        // so the failure is added and an empty result returned.
        ADD_FAILURE() << "no header";
        return rows;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), lines[0].size()) << "line " << i;
        Row row;
        // Both sizes limit the loop because the length check above does not stop the test on a
        // short line.
        for (std::size_t f = 0; f < lines[0].size() && f < lines[i].size(); ++f) {
            row[lines[0][f]] = lines[i][f].empty() ? std::nullopt : std::optional<std::string>(lines[i][f]);
        }
        rows.push_back(row);
    }
    return rows;
}

// The figures' numbers come as JSON numbers and the dark windows as a
// list; every other field is a string or null. A number is kept as its
// shortest text, a list as "[n]" for its n elements.
std::vector<Row> json_rows(const Json& document)
{
    std::vector<Row> rows;
    // An absent or wrongly typed list is a failure, not zero rows, so that a caller does not take
    // it for an empty period.
    if (!document.contains("rows") || !document.at("rows").is_array()) {
        ADD_FAILURE() << "no rows array";
        return rows;
    }
    for (const Json& object : document.at("rows")) {
        EXPECT_TRUE(object.is_object());
        Row row;
        for (const auto& [name, value] : object.items()) {
            // Tells from the name whether a field must be numeric. The length test is needed: for
            // a three-letter name, size() - 4 wraps around to npos, which is also what rfind
            // returns when it finds nothing, and the name would wrongly count as ending in "_deg".
            const bool number =
                name.size() > 4 && (name.rfind("_deg") == name.size() - 4 || name == "moon_illuminated_percent");
            if (value.is_number()) {
                EXPECT_TRUE(number) << name;
                row[name] = json_number(value.get<double>());
            } else if (value.is_array()) {
                EXPECT_EQ(name, "dark_windows");
                row[name] = "[" + std::to_string(value.size()) + "]";
            } else {
                EXPECT_TRUE(value.is_string() || value.is_null()) << name;
                // A numeric field may be null when it has no value, but it may not arrive as a
                // string.
                EXPECT_TRUE(!number || value.is_null()) << name;
                row[name] = value.is_null() ? std::nullopt : std::optional<std::string>(value.get<std::string>());
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Writes a day count in the dashed form that CSV and JSON use, whereas the text table has slashes.
// Going through day counts lets callers add one or two days without thinking of month ends.
std::string iso(std::int64_t days_from_1970)
{
    const civil::Date d = civil::civil_from_days(days_from_1970);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", static_cast<long long>(d.year), d.month, d.day);
    return buffer;
}

// Expects 0 to 86399; callers take the remainder of a day first. 3661 gives "01:01:01".
std::string clock(int seconds)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

// Reads fixed positions, so the hours must have two digits: "05:31:07" gives 18000 + 1860 + 7 =
// 19867. stoi throws on the dashes of a missing event, so callers sort those out beforehand.
int seconds_of(const std::string& hh_mm_ss)
{
    return std::stoi(hh_mm_ss.substr(0, 2)) * 3600 + std::stoi(hh_mm_ss.substr(3, 2)) * 60 +
           std::stoi(hh_mm_ss.substr(6, 2));
}

struct DateTime {
    std::string date;
    std::string time;
};

// Where a cell of the text table really falls, read as a user of the table
// reads it. `day` counts days from 1970 of the row's date; several answers
// where the cell alone cannot tell (a carry into the next midnight).
std::vector<DateTime> meanings_of(const std::string& column, const std::string& cell, std::int64_t day, bool by_night)
{
    // Nothing but the layout and the column's name decides how the seconds are read; the cell
    // itself does not say which date it falls on.
    const int s = seconds_of(cell);
    if (!by_night) {
        // A fraction of the row's date; 00:00:00 may also be the midnight
        // at its end.
        std::vector<DateTime> m{{iso(day), cell}};
        // The other reading covers an event just before midnight that was rounded up to the next
        // one.
        if (s == 0) {
            m.push_back({iso(day + 1), cell});
        }
        return m;
    }
    // Counted from noon of the row's date D: "1100 is really 2300 on the
    // same date as the night, while 2300 is really 1100 on the day after".
    const bool evening =
        column == "sunset" || column == "civil_dusk" || column == "nautical_dusk" || column == "astronomical_dusk";
    const bool morning =
        column == "sunrise" || column == "civil_dawn" || column == "nautical_dawn" || column == "astronomical_dawn";
    // Dividing this by a day's length gives the days to add, and the remainder gives the time. A
    // cell of 07:30:00 is 27000 + 43200 = 70200, so 19:30 on D; one of 15:00:00 is 97200, one day
    // and 10800 over, so 03:00 on D + 1.
    const int after_noon = s + kNoonSeconds;
    if (evening) {
        // Evening events of D: at most twelve hours after its noon.
        return {{iso(day + after_noon / kSecondsPerDay), clock(after_noon % kSecondsPerDay)}};
    }
    // The date is fixed at D + 1 instead of coming from the carry, because a sunrise past the next
    // noon has lost its whole day in the cell. With the zone turned around, a cell of 01:00:00
    // means 13:00 on D + 1, although the carry alone would place it on D.
    if (morning) {
        // Morning events of D + 1, which may come after its noon (a value
        // of a day or more shows only its time of day).
        std::vector<DateTime> m{{iso(day + 1), clock(after_noon % kSecondsPerDay)}};
        // A cell of 12:00:00 is midnight, and it may be the one that begins D + 1 or the one that
        // ends it.
        if (s == kNoonSeconds) {
            m.push_back({iso(day + 2), clock(0)});
        }
        return m;
    }
    // The Moon: the night's paragraph rule.
    return {{iso(day + after_noon / kSecondsPerDay), clock(after_noon % kSecondsPerDay)}};
}

// Compares a machine-readable table with the text table, row by row and event by event. It serves
// CSV and JSON alike, since both are first brought into the form of Row. A failed ASSERT leaves
// this helper but not the test that called it.
void expect_same_as_text_table(const std::vector<Row>& rows, const std::vector<TextRow>& table, bool by_night)
{
    ASSERT_EQ(rows.size(), table.size());
    // The layout settles both the order of the cells and the name of the field that holds the
    // row's own date.
    const std::vector<std::string>& columns = by_night ? kNightColumns : kDayColumns;
    const std::string key = by_night ? "night" : "date";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const TextRow& text = table[r];
        SCOPED_TRACE(text.date);
        ASSERT_EQ(text.cells.size(), columns.size());
        const int y = std::stoi(text.date.substr(0, 4));
        const auto m = static_cast<unsigned>(std::stoi(text.date.substr(5, 2)));
        const auto d = static_cast<unsigned>(std::stoi(text.date.substr(8, 2)));
        const std::int64_t day = civil::days_from_civil(y, m, d);
        ASSERT_EQ(row.count(key), 1u);
        EXPECT_EQ(row.at(key), iso(day));
        // One field for the row's date, a date and a time for each event, and the figures that
        // come without a request. An extra field fails here even if the ones looked up below are
        // right.
        EXPECT_EQ(row.size(), 1 + 2 * columns.size() + figure_field_names(by_night, {}).size());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            SCOPED_TRACE(columns[c]);
            const std::optional<std::string>& date = row.at(columns[c] + "_date");
            const std::optional<std::string>& time = row.at(columns[c] + "_time");
            // A missing event must lack both its date and its time; half an entry fails too.
            if (text.cells[c] == "--:--:--") {
                EXPECT_EQ(date, std::nullopt);
                EXPECT_EQ(time, std::nullopt);
                continue;
            }
            ASSERT_TRUE(date && time) << "missing where the table shows " << text.cells[c];
            // A cell may have more than one reading. The row passes if one of them agrees in date
            // and time together, and the message lists them all.
            bool matched = false;
            std::string wanted;
            for (const DateTime& meaning : meanings_of(columns[c], text.cells[c], day, by_night)) {
                matched = matched || (meaning.date == *date && meaning.time == *time);
                wanted += meaning.date + " " + meaning.time + "; ";
            }
            EXPECT_TRUE(matched) << "got " << *date << " " << *time << ", the table's " << text.cells[c] << " means "
                                 << wanted;
        }
    }
}

// Months that take in the cases a reader could trip on: missing events
// (polar night and midnight sun), a night whose sunset falls before noon
// and whose sunrise comes after the next noon (the zone turned around), the
// end of a year.
const RunParameters kRoundTripCases[] = {
    {38.34416, 122.70638, -8, 2001, 5, false, false}, {38.34416, 122.70638, -8, 2001, 5, false, true},
    {38.34416, 122.70638, 8, 2001, 5, false, true},   {69.65, -18.96, 1, 2001, 12, false, false},
    {69.65, -18.96, 1, 2001, 12, false, true},        {69.65, -18.96, 1, 2001, 6, false, true},
    {-33.86, -151.21, 10, 2024, 2, false, true},
};

// Serves to name a case in failure messages and is not compared with anything.
std::string describe(const RunParameters& p)
{
    return std::to_string(p.latitude) + " " + std::to_string(p.longitude) + " zone " + std::to_string(p.time_zone) +
           " " + std::to_string(p.year) + "-" + std::to_string(p.month) + (p.by_night ? " by night" : " by day");
}

}  // namespace

// A field is quoted if it holds a comma, a quote, a CR or an LF, and is otherwise passed through
// as it stands, even with semicolons, tabs or nothing in it. Quotes inside are doubled, so a lone
// quote becomes four: the outer pair and the doubled one between.
TEST(CsvField, QuotesOnlyWhatRfc4180Requires)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"2001-05-01", "2001-05-01"},
        {"", ""},
        {"semi;colon and tab\t", "semi;colon and tab\t"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(csv_field(c.text), c.expected);
    }
}

TEST(JsonString, EscapesQuotesBackslashesAndControlCharacters)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"night", "\"night\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dir", "\"C:\\\\dir\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("nul\0", 4), "\"nul\\u0000\""},
        {"/", "\"/\""},
        {"38.34416\u00b0 N \u2212", "\"38.34416\u00b0 N \u2212\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(json_string(c.text), c.expected);
    }
    // Every ASCII character reads back as itself.
    std::string all;
    // Running through the codes 0 to 127 and parsing the result back covers the characters that
    // the table above leaves out.
    for (int c = 0; c < 128; ++c) {
        all += static_cast<char>(c);
    }
    std::string error;
    const auto value = parse_json(json_string(all), error);
    ASSERT_TRUE(value) << error;
    EXPECT_EQ(value->get<std::string>(), all);
}

// The text has just the digits needed to read back as the same double, so 0.1 stays "0.1" and
// whole numbers have no decimal point. Negative zero loses its sign, which would otherwise show up
// in a longitude that was negated.
TEST(JsonNumber, WritesTheShortestExactTextWithAFullStop)
{
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {38.34416, "38.34416"},
        {-122.70638, "-122.70638"},
        {-8, "-8"},
        {5.5, "5.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {90, "90"},
        {-12, "-12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(json_number(c.value), c.expected);
    }
}

TEST(CsvAndJson, WriteTheSameBytesUnderACommaLocale)
{
    // The window's toolkit may switch the C locale to the user's.
    const RunParameters p{38.34416, 122.70638, 5.5, 2001, 5, false, true};
    // A fractional altitude puts a decimal mark into a column's name, so the header depends on
    // number formatting as much as the values do.
    const FigureRequest request{{6, -4.5}};
    astro observer;
    const DataTable table = data_table(p, request, observer);
    const std::string csv = csv_table(table);
    const std::string json = json_table(table);
    VELNOR_SKIP_WITHOUT_COMMA_LOCALE(under_comma_locale([&] {
        // The table is worked out again under the other locale, so a dependence in the computing
        // step would show as well as one in the writers.
        EXPECT_EQ(csv_table(data_table(p, request, observer)), csv);
        EXPECT_EQ(json_table(data_table(p, request, observer)), json);
        // These two make sure that the reference texts do contain decimals; without any, equal
        // bytes would prove little about the locale.
        EXPECT_NE(json.find("\"utc_offset_hours\": 5.5"), std::string::npos);
        EXPECT_NE(csv.find("sun_altitude_-4.5_state"), std::string::npos);
    }));
}

TEST(CsvTable, GivesTheTextTablesTimesWithTheirDates)
{
    for (const RunParameters& p : kRoundTripCases) {
        SCOPED_TRACE(describe(p));
        const std::vector<TextRow> table = text_rows(text_table(p));
        astro observer;
        const std::string csv = csv_table(data_table(p, {}, observer));
        ASSERT_FALSE(csv.empty());
        EXPECT_EQ(csv.back(), '\n');
        const auto lines = csv_lines(csv);
        ASSERT_FALSE(lines.empty());
        // The expected header is the event fields followed by the figure fields. The rows are
        // compared by name further on, so this is where the order of the columns is checked.
        std::vector<std::string> header = record_field_names(p.by_night);
        const std::vector<std::string> figures = figure_field_names(p.by_night, {});
        header.insert(header.end(), figures.begin(), figures.end());
        EXPECT_EQ(lines[0], header);
        expect_same_as_text_table(csv_rows(csv), table, p.by_night);
    }
}

TEST(JsonTable, GivesTheTextTablesTimesWithTheirDates)
{
    for (const RunParameters& p : kRoundTripCases) {
        SCOPED_TRACE(describe(p));
        const std::vector<TextRow> table = text_rows(text_table(p));
        astro observer;
        const std::string json = json_table(data_table(p, {}, observer));
        EXPECT_EQ(json.find('\r'), std::string::npos);
        std::string error;
        const auto document = parse_json(json, error);
        ASSERT_TRUE(document) << error;
        // Asserted first because a lookup of a missing member would not give a readable failure.
        ASSERT_TRUE(document->contains("layout"));
        EXPECT_EQ(document->at("layout"), p.by_night ? "night" : "day");
        const std::vector<Row> rows = json_rows(*document);
        expect_same_as_text_table(rows, table, p.by_night);
        // The same fields in the same order as the CSV header.
        std::vector<std::string> names = record_field_names(p.by_night);
        const std::vector<std::string> figures = figure_field_names(p.by_night, {});
        names.insert(names.end(), figures.begin(), figures.end());
        // Done on the parsed objects because json_rows puts names into a sorted map. It depends on
        // Json keeping members in the order in which they were read.
        for (const Json& object : document->at("rows")) {
            std::vector<std::string> keys;
            for (const auto& member : object.items()) {
                keys.push_back(member.key());
            }
            EXPECT_EQ(keys, names);
        }
    }
}

// The parameters count longitude positive to the west, while the JSON gives it positive to the
// east, so the sign must turn around on the way out and the note must say which way it counts.
TEST(JsonTable, SpellsOutTheSiteSignsAndThePeriod)
{
    struct Case {
        RunParameters params;
        double north, east, offset;
        // Empty for a whole year, in which case the month must be null even though the parameters
        // still hold a number there.
        std::optional<int> month;
        const char* first;
        const char* last;
    };
    // The last dates test the length of the period: February 2000 has 29 days, since a century
    // year divisible by 400 is a leap year.
    const Case cases[] = {
        {{38.34416, 122.70638, -8, 2001, 5, false, false}, 38.34416, -122.70638, -8, 5, "2001-05-01", "2001-05-31"},
        {{-33.86, -151.21, 10, 2024, 1, true, true}, -33.86, 151.21, 10, std::nullopt, "2024-01-01", "2024-12-31"},
        {{-0.0, -0.0, 5.5, 2000, 2, false, false}, 0, 0, 5.5, 2, "2000-02-01", "2000-02-29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.params));
        astro observer;
        std::string error;
        const auto document = parse_json(json_table(data_table(c.params, {}, observer)), error);
        ASSERT_TRUE(document) << error;
        ASSERT_TRUE(document->contains("site") && document->contains("period"));
        const Json& site = document->at("site");
        const Json& period = document->at("period");
        EXPECT_EQ(site.at("latitude_deg_north").get<double>(), c.north);
        EXPECT_EQ(site.at("longitude_deg_east").get<double>(), c.east);
        EXPECT_EQ(site.at("utc_offset_hours").get<double>(), c.offset);
        const std::string note = site.at("note").get<std::string>();
        EXPECT_NE(note.find("north positive"), std::string::npos) << note;
        EXPECT_NE(note.find("east positive"), std::string::npos) << note;
        EXPECT_EQ(period.at("year").get<double>(), c.params.year);
        if (c.month) {
            EXPECT_EQ(period.at("month").get<double>(), *c.month);
        } else {
            EXPECT_TRUE(period.at("month").is_null());
        }
        EXPECT_EQ(period.at("first_date"), c.first);
        EXPECT_EQ(period.at("last_date"), c.last);
    }
    // A period without a row (a year the dates cannot hold).
    DataTable no_rows{};
    // The table is filled by hand with parameters and nothing else. The lists must come out as
    // empty arrays, not be left out, and the first date as null, since there is no row to take it
    // from.
    no_rows.params = {0, 0, 0, 99, 1, true, false};
    std::string error;
    const auto empty = parse_json(json_table(no_rows), error);
    ASSERT_TRUE(empty) << error;
    EXPECT_EQ(empty->at("rows"), Json::array());
    EXPECT_EQ(empty->at("principal_phases"), Json::array());
    EXPECT_TRUE(empty->at("period").at("first_date").is_null());
}

TEST(JsonDocument, RefusesWhatIsNotJsonAndAMemberNamedTwice)
{
    // The reading must be able to fail, or the checks built on it prove
    // nothing.
    const char* bad[] = {"{\"a\": 1,}",
                         "[1 2]",
                         "{'a': 1}",
                         "\"tab\there\"",
                         "01",
                         "{\"a\" 1}",
                         "[1]x",
                         "\"\\x\"",
                         "nul",
                         "\"\\ud800\"",
                         "",
                         "\"\xff\"",
                         "/* c */ 1",
                         "{\"a\": 1, \"a\": 1}",
                         "[{\"b\": {}, \"b\": 2}]"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(parse_json(text, error).has_value());
        // A refusal must also come with a reason, as the other tests print it when a document does
        // not parse.
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    const auto good =
        parse_json("{\"a\": [1, -0.5e3, true, null, \"\\u00e9\\ud83d\\ude00\"], \"b\": {\"a\": 2}}", error);
    ASSERT_TRUE(good.has_value()) << error;
    EXPECT_EQ(good->at("a").at(4), "\u00e9\U0001F600");
    EXPECT_EQ(good->at("b").at("a"), 2);
}

namespace {

// Seconds of a date and clock time from 1970-01-01 00:00.
std::int64_t seconds_at(const std::string& date, const std::string& time)
{
    // No zone enters into this: dates and times are taken as they are printed, so the difference
    // of two results is a length of time on one local clock. 1970-01-02 00:01:00 gives 86400 + 60
    // = 86460.
    const std::int64_t day =
        civil::days_from_civil(std::stoi(date.substr(0, 4)), static_cast<unsigned>(std::stoi(date.substr(5, 2))),
                               static_cast<unsigned>(std::stoi(date.substr(8, 2))));
    return day * kSecondsPerDay + seconds_of(time);
}

// A length of time HH:MM:SS, the hours perhaps above 23.
std::int64_t duration_seconds(const std::string& text)
{
    // The hours run up to the first colon and may have any width, unlike in seconds_of. "24:00:00"
    // gives 86400.
    const std::size_t colon = text.find(':');
    return std::stoll(text.substr(0, colon)) * 3600 + std::stoi(text.substr(colon + 1, 2)) * 60 +
           std::stoi(text.substr(colon + 4, 2));
}

// Gives nothing if either half of the event is missing. Comparing a number with an empty optional
// is false, so callers can test a time against an event that may not have taken place.
std::optional<std::int64_t> event_seconds(const Row& row, const std::string& event)
{
    const auto& date = row.at(event + "_date");
    const auto& time = row.at(event + "_time");
    if (!date || !time) {
        return std::nullopt;
    }
    return seconds_at(*date, *time);
}

// "YYYY-MM-DDTHH:MM:SS" of a CSV window's end.
std::int64_t iso_seconds(const std::string& text)
{
    EXPECT_EQ(text.size(), 19u) << text;
    EXPECT_EQ(text[10], 'T') << text;
    return seconds_at(text.substr(0, 10), text.substr(11));
}

// The names a row's moon_phase may take. They differ from those in principal_phases, where the
// same events are called "new moon" and "full moon".
const std::vector<std::string> kPhaseNames = {"new",  "waxing crescent", "first quarter", "waxing gibbous",
                                              "full", "waning gibbous",  "last quarter",  "waning crescent"};

// Every figure field of a CSV row against the same field of the JSON row:
// numbers to one decimal and equal, texts equal, none empty and null, the
// dark windows' cell the JSON list written out.
void expect_csv_matches_json(const Row& csv, const Json& json, const std::vector<std::string>& names)
{
    // The caller passes the figure names alone; the event fields of the row are checked elsewhere.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(json.contains(name));
        const Json& value = json.at(name);
        const std::optional<std::string>& cell = csv.at(name);
        if (value.is_null()) {
            EXPECT_EQ(cell, std::nullopt);
        } else if (value.is_number()) {
            ASSERT_TRUE(cell.has_value());
            // "0.0" is the shortest text with one decimal. This also makes sure that the position
            // read next exists.
            ASSERT_GE(cell->size(), 3u);
            EXPECT_EQ((*cell)[cell->size() - 2], '.') << *cell;
            // Exact equality requires JSON to hold the rounded number as well: 45.24 there against
            // "45.2" in the cell would fail.
            EXPECT_EQ(std::stod(*cell), value.get<double>());
        } else if (value.is_string()) {
            EXPECT_EQ(cell, value.get<std::string>());
        } else if (value.is_array()) {
            // Builds the cell as start/end pairs separated by semicolons, for example
            // 2027-03-01T19:45:00/2027-03-02T02:10:00;... with a T between date and time.
            std::string joined;
            for (const Json& window : value) {
                joined += joined.empty() ? "" : ";";
                joined += window.at("start_date").get<std::string>() + "T" +
                          window.at("start_time").get<std::string>() + "/" + window.at("end_date").get<std::string>() +
                          "T" + window.at("end_time").get<std::string>();
            }
            // A row without windows has an empty list in JSON and an empty cell in CSV. The cell
            // was read as nullopt, so it is turned back into an empty text for the comparison.
            EXPECT_EQ(cell.value_or(""), joined);
        } else {
            ADD_FAILURE() << "unexpected kind " << value.type_name();
        }
    }
}

}  // namespace

// The figures as a reader of the CSV sees them, checked against the row's
// own events: a state says why an event is missing and only then; the day
// lasts from sunrise to sunset, or all or nothing of 24 hours; by night
// each dark window runs from the printed dusk or moonset to the printed
// dawn or moonrise, and the hours add up; JSON carries the same values.
TEST(CsvAndJson, CarryTheObserversFiguresBesideTheEvents)
{
    struct Case {
        RunParameters params;
        FigureRequest request;
    };
    // A middle latitude in each hemisphere gives ordinary nights. 69.65 degrees north in January
    // gives dates without a sunrise, once in each layout. The requests range from no altitude to
    // two, so the number of figure columns varies too.
    const Case cases[] = {
        {{32.22, 110.97, -7, 2027, 3, false, true}, {{6, -4}}},
        {{69.65, -18.96, 1, 2027, 1, true, false}, {{6}}},
        {{69.65, -18.96, 1, 2027, 1, true, true}, {}},
        {{-33.86, -151.21, 10, 2024, 12, false, true}, {{-4}}},
    };
    for (const Case& c : cases) {
        const RunParameters& p = c.params;
        SCOPED_TRACE(describe(p));
        astro observer;
        const DataTable table = data_table(p, c.request, observer);
        const std::vector<Row> csv = csv_rows(csv_table(table));
        std::string error;
        const auto document = parse_json(json_table(table), error);
        ASSERT_TRUE(document) << error;
        const Json& json = document->at("rows");
        ASSERT_EQ(csv.size(), json.size());
        const std::vector<std::string> names = figure_field_names(p.by_night, c.request);
        for (const double altitude : c.request.sun_altitudes_deg) {
            // Each requested altitude adds these five fields, named after the altitude with its
            // sign.
            for (const char* part : {"_morning_date", "_morning_time", "_evening_date", "_evening_time", "_state"}) {
                const std::string name = "sun_altitude_" + sun_altitude_label(altitude) + part;
                EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
            }
        }
        for (std::size_t r = 0; r < csv.size(); ++r) {
            const Row& row = csv[r];
            SCOPED_TRACE(row.at(p.by_night ? "night" : "date").value_or("?"));
            expect_csv_matches_json(row, json[r], names);

            const double percent = std::stod(row.at("moon_illuminated_percent").value());
            EXPECT_GE(percent, 0);
            EXPECT_LE(percent, 100);
            EXPECT_NE(std::find(kPhaseNames.begin(), kPhaseNames.end(), row.at("moon_phase").value_or("")),
                      kPhaseNames.end());
            // Checks one state field against the two events it explains. It must be empty exactly
            // when both events have a time.
            const auto state_agrees = [&](const std::string& state, const std::string& first,
                                          const std::string& second) {
                SCOPED_TRACE(state);
                const std::optional<std::string>& text = row.at(state);
                const bool both = row.at(first + "_time").has_value() && row.at(second + "_time").has_value();
                EXPECT_EQ(!text.has_value(), both);
                if (text) {
                    EXPECT_TRUE(*text == "up" || *text == "down" || *text == "crosses") << *text;
                }
                const bool neither = !row.at(first + "_time").has_value() && !row.at(second + "_time").has_value();
                // Below 60 degrees a body that crosses the horizon or a twilight limit should show
                // at least one of its two events in the row. At the high latitude of these cases
                // both may fall outside it, so that is let through.
                if (text && *text == "crosses") {
                    EXPECT_FALSE(neither && p.latitude < 60);
                }
            };
            state_agrees("moon_state", "moonrise", "moonset");
            state_agrees("sun_state", "sunrise", "sunset");
            state_agrees("civil_twilight_state", "civil_dawn", "civil_dusk");
            state_agrees("nautical_twilight_state", "nautical_dawn", "nautical_dusk");
            state_agrees("astronomical_twilight_state", "astronomical_dawn", "astronomical_dusk");
            EXPECT_EQ(row.at("solar_noon_date"), row.at(p.by_night ? "night" : "date"));

            const std::int64_t day_length = duration_seconds(row.at("day_length").value());
            if (!p.by_night) {
                const auto rise = event_seconds(row, "sunrise");
                const auto set = event_seconds(row, "sunset");
                // The difference is the day's length when the sunset follows the sunrise on the
                // date. In the other order the two belong to different stretches of daylight, and
                // no comparison is made.
                if (rise && set && *rise < *set) {
                    EXPECT_EQ(day_length, *set - *rise);
                }
                if (row.at("sun_state") == "up") {
                    EXPECT_EQ(row.at("day_length"), "24:00:00");
                }
                if (row.at("sun_state") == "down") {
                    EXPECT_EQ(row.at("day_length"), "00:00:00");
                }
                // What follows concerns the dark windows and is checked for rows by night.
                continue;
            }
            const auto dusk = event_seconds(row, "astronomical_dusk");
            const auto dawn = event_seconds(row, "astronomical_dawn");
            const auto moonrise = event_seconds(row, "moonrise");
            const auto moonset = event_seconds(row, "moonset");
            // A night's row runs from this noon to the next. Those two ends stand in for a dusk or
            // dawn that did not take place, as when it stays dark for the whole 24 hours.
            const std::int64_t noon = seconds_at(*row.at("night"), "12:00:00");
            std::int64_t dark = 0;
            const std::string cell = row.at("dark_windows").value_or("");
            // An empty cell means no windows. It is handled apart so that no empty window reaches
            // the split at the slash.
            for (const std::string& window : cell.empty() ? std::vector<std::string>{} : split_text(cell, ';')) {
                const std::vector<std::string> ends = split_text(window, '/');
                ASSERT_EQ(ends.size(), 2u) << window;
                const std::int64_t start = iso_seconds(ends[0]);
                const std::int64_t end = iso_seconds(ends[1]);
                EXPECT_LT(start, end);
                // A dark window can open in two ways: the twilight ends, or the Moon sets. It
                // closes at dawn or when the Moon rises. A missing moonset or moonrise is an empty
                // optional and matches nothing.
                EXPECT_TRUE(start == dusk.value_or(noon) || start == moonset) << window;
                EXPECT_TRUE(end == dawn.value_or(noon + kSecondsPerDay) || end == moonrise) << window;
                dark += end - start;
            }
            // The printed total must be the sum of the printed windows to the second, so that a
            // reader who adds them up gets the same figure.
            EXPECT_EQ(duration_seconds(row.at("dark_duration").value()), dark);
            const std::int64_t night = duration_seconds(row.at("astronomical_night_duration").value());
            // Moonlight can only take time away from the astronomical night, so the dark part may
            // equal it but not exceed it.
            EXPECT_LE(dark, night);
            if (dusk && dawn) {
                EXPECT_EQ(night, *dawn - *dusk);
            }
        }
    }
}

TEST(JsonTable, ListsThePeriodsPrincipalPhasesInLocalTime)
{
    // Tucson (zone -7), March 2027: new Moon 8 March 09:29 UT, first
    // quarter 15 March 16:25, full Moon 22 March 10:43, last quarter 30
    // March 00:53 (U.S. Naval Observatory, Phases of the Moon), the last on
    // the 29th in local time.
    const RunParameters p{32.22, 110.97, -7, 2027, 3, false, true};
    astro observer;
    std::string error;
    const auto document = parse_json(json_table(data_table(p, {}, observer)), error);
    ASSERT_TRUE(document) << error;
    ASSERT_TRUE(document->contains("principal_phases"));
    const Json& phases = document->at("principal_phases");
    ASSERT_EQ(phases.size(), 4u);
    struct Expected {
        const char* date;
        const char* hour;
        const char* phase;
    };
    // Local time is UT less seven hours: 09:29 becomes 02:29 on the same date, and 00:53 on the
    // 30th becomes 17:53 on the 29th. Just the hour is compared, so a small difference in the
    // computed minute does not matter.
    const Expected expected[] = {{"2027-03-08", "02:", "new moon"},
                                 {"2027-03-15", "09:", "first quarter"},
                                 {"2027-03-22", "03:", "full moon"},
                                 {"2027-03-29", "17:", "last quarter"}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Json& phase = phases.at(i);
        SCOPED_TRACE(expected[i].phase);
        std::vector<std::string> keys;
        for (const auto& member : phase.items()) {
            keys.push_back(member.key());
        }
        EXPECT_EQ(keys, (std::vector<std::string>{"date", "time", "phase"}));
        EXPECT_EQ(phase.at("date"), expected[i].date);
        const std::string time = phase.at("time").get<std::string>();
        // A result of 0 from rfind with position 0 means that the time starts with the expected
        // hour.
        EXPECT_EQ(time.rfind(expected[i].hour, 0), 0u) << time;
        EXPECT_EQ(phase.at("phase"), expected[i].phase);
    }
}

TEST(PhasesCsv, ListsDateTimeAndPhaseAsTheJsonDoes)
{
    // A whole year holds about fifty principal phases, enough to compare the two lists over many
    // dates.
    const RunParameters p{32.22, 110.97, -7, 2027, 1, true, false};
    astro observer;
    const DataTable table = data_table(p, {}, observer);
    const auto lines = csv_lines(phases_csv(table.phases));
    // One line more than there are phases, for the header. The entries below are therefore read at
    // i + 1.
    ASSERT_EQ(lines.size(), table.phases.size() + 1);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"date", "time", "phase"}));
    std::string error;
    const auto document = parse_json(json_table(table), error);
    ASSERT_TRUE(document) << error;
    const Json& listed = document->at("principal_phases");
    ASSERT_EQ(listed.size(), table.phases.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(lines[i + 1], (std::vector<std::string>{listed[i].at("date").get<std::string>(),
                                                          listed[i].at("time").get<std::string>(),
                                                          listed[i].at("phase").get<std::string>()}));
    }
}

TEST(FigureFields, WriteOneDecimalAndSignedAltitudesWhateverTheLocale)
{
    struct Number {
        double value;
        const char* one_decimal;
    };
    // The sign is dropped once the rounded value is zero, so -0.04 gives "0.0". An angle of 359.96
    // is rounded to "360.0" and not brought back to 0.
    const Number numbers[] = {{45.24, "45.2"}, {45.26, "45.3"}, {100, "100.0"},    {0, "0.0"},
                              {-0.04, "0.0"},  {-3.06, "-3.1"}, {359.96, "360.0"}, {-0.0, "0.0"}};
    struct Altitude {
        double value;
        const char* label;
    };
    // Labels become part of field names, so the sign is written for positive values too. Zero and
    // negative zero both give "+0", and the digits go no further than needed.
    const Altitude altitudes[] = {{6, "+6"},      {-4, "-4"},        {0, "+0"},  {-0.0, "+0"},
                                  {-0.5, "-0.5"}, {12.25, "+12.25"}, {90, "+90"}};
    // Kept in a lambda so that the very same checks run once under the default locale and again
    // under the comma locale.
    const auto check = [&] {
        for (const Number& n : numbers) {
            EXPECT_EQ(one_decimal(n.value), n.one_decimal) << n.value;
        }
        for (const Altitude& a : altitudes) {
            EXPECT_EQ(sun_altitude_label(a.value), a.label) << a.value;
        }
    };
    check();
    VELNOR_SKIP_WITHOUT_COMMA_LOCALE(under_comma_locale(check));
}

TEST(CsvAndJson, KeepOnlyTheChosenEventsColumnsWithTheirValuesUnchanged)
{
    // Tucson, March 2027 by night: the sunset and full moon chosen.
    const RunParameters p{32.22, 110.97, -7, 2027, 3, false, true};
    astro observer;
    const DataTable all = data_table(p, {}, observer);
    // A copy of the same data with nothing but the selection changed. Any difference between the
    // outputs thus comes from the writers leaving fields out, not from another computation.
    DataTable chosen = all;
    chosen.events = *parse_event_selection("sunset,full_moon");
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "csv");
        std::vector<Row> full;
        std::vector<Row> kept;
        if (json) {
            std::string error;
            const auto all_document = parse_json(json_table(all), error);
            const auto chosen_document = parse_json(json_table(chosen), error);
            ASSERT_TRUE(all_document && chosen_document) << error;
            full = json_rows(*all_document);
            kept = json_rows(*chosen_document);
            ASSERT_TRUE(chosen_document->contains("principal_phases"));
            const Json& phases = chosen_document->at("principal_phases");
            // The selection reaches beyond the rows: of the month's four principal phases just the
            // chosen full moon stays in the list.
            ASSERT_EQ(phases.size(), 1u);
            EXPECT_EQ(phases.at(0).at("phase"), "full moon");
        } else {
            full = csv_rows(csv_table(all));
            kept = csv_rows(csv_table(chosen));
        }
        ASSERT_EQ(kept.size(), full.size());
        for (std::size_t r = 0; r < full.size(); ++r) {
            Row expected;
            for (const auto& [name, value] : full[r]) {
                // Sorts the fields by name, rfind with position 0 being a test for a prefix. Among
                // names that begin with "sun", those of the sunset stay. Of the rest, moonrise,
                // moonset, dawns, dusks, solar noon and the dark windows go, while the row's date,
                // the day length, the Moon's figures and the twilight states stay.
                const bool other_event = name.rfind("sun", 0) == 0
                                             ? name.rfind("sunset", 0) != 0
                                             : name.rfind("moonrise", 0) == 0 || name.rfind("moonset", 0) == 0 ||
                                                   name.find("_dawn") != std::string::npos ||
                                                   name.find("_dusk") != std::string::npos ||
                                                   name.rfind("solar_noon", 0) == 0 || name == "dark_windows";
                // sun_state begins with "sun" without being an event, so the rule above would drop
                // it; it is put back here.
                if (!other_event || name == "sun_state") {
                    expected[name] = value;
                }
            }
            // Comparing whole rows checks two things at once: that no other field is left over or
            // lost, and that the kept ones have the values of the full table.
            EXPECT_EQ(kept[r], expected) << "row " << r;
        }
    }
}

}  // namespace velnor
