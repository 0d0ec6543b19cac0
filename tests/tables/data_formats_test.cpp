// CSV and JSON: quoting and escaping, and the same times as the text table.

#include "tables/csv_table.h"
#include "tables/json_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tables/event_records.h"
#include "tests/support/civil.h"
#include "tests/tables/json_reader.h"
#include "tests/tables/scoped_locale.h"
#include "tests/tables/scratch_dir.h"

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr int kNoonSeconds = 43200;

// The text table's columns after the date, by layout, as its heading
// lines label them.
const std::vector<std::string> kDayColumns = {"moonrise", "moonset", "astronomical_dawn", "nautical_dawn",
                                              "civil_dawn", "sunrise", "sunset", "civil_dusk",
                                              "nautical_dusk", "astronomical_dusk"};
const std::vector<std::string> kNightColumns = {"moonrise", "moonset", "sunset", "civil_dusk",
                                                "nautical_dusk", "astronomical_dusk", "astronomical_dawn",
                                                "nautical_dawn", "civil_dawn", "sunrise"};

// One row of a machine-readable table: field name to text, nullopt for an
// empty CSV cell or a JSON null.
using Row = std::map<std::string, std::optional<std::string>>;

struct TextRow {
    std::string date;                // "2001/05/01"
    std::vector<std::string> cells;  // the ten time cells, without padding
};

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
            end = bytes.size();
        }
        const std::string line = bytes.substr(start, end - start);
        start = end + 2;
        if (line.size() < 10 || line[4] != '/' || line[7] != '/') {
            continue;
        }
        TextRow row;
        std::size_t cell_start = 0;
        for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', cell_start)) {
            const std::string cell = trim(std::string_view(line).substr(cell_start, tab - cell_start));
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
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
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
    EXPECT_TRUE(fields.empty() && field.empty() && !quoted) << "the last line has no line end";
    return lines;
}

std::vector<Row> csv_rows(const std::string& text)
{
    const auto lines = csv_lines(text);
    std::vector<Row> rows;
    if (lines.empty()) {
        ADD_FAILURE() << "no header";
        return rows;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), lines[0].size()) << "line " << i;
        Row row;
        for (std::size_t f = 0; f < lines[0].size() && f < lines[i].size(); ++f) {
            row[lines[0][f]] = lines[i][f].empty() ? std::nullopt : std::optional<std::string>(lines[i][f]);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<Row> json_rows(const JsonValue& document)
{
    std::vector<Row> rows;
    const JsonValue* array = document.find("rows");
    if (array == nullptr || array->kind != JsonValue::Kind::array) {
        ADD_FAILURE() << "no rows array";
        return rows;
    }
    for (const JsonValue& object : array->array) {
        EXPECT_EQ(object.kind, JsonValue::Kind::object);
        Row row;
        for (const auto& [name, value] : object.object) {
            EXPECT_TRUE(value.kind == JsonValue::Kind::string || value.kind == JsonValue::Kind::null) << name;
            row[name] = value.kind == JsonValue::Kind::null ? std::nullopt : std::optional<std::string>(value.string);
        }
        rows.push_back(row);
    }
    return rows;
}

std::string iso(std::int64_t days_from_1970)
{
    const civil::Date d = civil::civil_from_days(days_from_1970);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", static_cast<long long>(d.year), d.month, d.day);
    return buffer;
}

std::string clock(int seconds)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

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
    const int s = seconds_of(cell);
    if (!by_night) {
        // A fraction of the row's date; 00:00:00 may also be the midnight
        // at its end.
        std::vector<DateTime> m{{iso(day), cell}};
        if (s == 0) {
            m.push_back({iso(day + 1), cell});
        }
        return m;
    }
    // Counted from noon of the row's date D: "1100 is really 2300 on the
    // same date as the night, while 2300 is really 1100 on the day after".
    const bool evening = column == "sunset" || column == "civil_dusk" || column == "nautical_dusk" ||
                         column == "astronomical_dusk";
    const bool morning = column == "sunrise" || column == "civil_dawn" || column == "nautical_dawn" ||
                         column == "astronomical_dawn";
    const int after_noon = s + kNoonSeconds;
    if (evening) {
        // Evening events of D: at most twelve hours after its noon.
        return {{iso(day + after_noon / kSecondsPerDay), clock(after_noon % kSecondsPerDay)}};
    }
    if (morning) {
        // Morning events of D + 1, which may come after its noon (a value
        // of a day or more shows only its time of day).
        std::vector<DateTime> m{{iso(day + 1), clock(after_noon % kSecondsPerDay)}};
        if (s == kNoonSeconds) {
            m.push_back({iso(day + 2), clock(0)});
        }
        return m;
    }
    // The Moon: the night's paragraph rule.
    return {{iso(day + after_noon / kSecondsPerDay), clock(after_noon % kSecondsPerDay)}};
}

void expect_same_as_text_table(const std::vector<Row>& rows, const std::vector<TextRow>& table, bool by_night)
{
    ASSERT_EQ(rows.size(), table.size());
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
        EXPECT_EQ(row.size(), 1 + 2 * columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            SCOPED_TRACE(columns[c]);
            const std::optional<std::string>& date = row.at(columns[c] + "_date");
            const std::optional<std::string>& time = row.at(columns[c] + "_time");
            if (text.cells[c] == "--:--:--") {
                EXPECT_EQ(date, std::nullopt);
                EXPECT_EQ(time, std::nullopt);
                continue;
            }
            ASSERT_TRUE(date && time) << "missing where the table shows " << text.cells[c];
            bool matched = false;
            std::string wanted;
            for (const DateTime& meaning : meanings_of(columns[c], text.cells[c], day, by_night)) {
                matched = matched || (meaning.date == *date && meaning.time == *time);
                wanted += meaning.date + " " + meaning.time + "; ";
            }
            EXPECT_TRUE(matched) << "got " << *date << " " << *time << ", the table's " << text.cells[c]
                                 << " means " << wanted;
        }
    }
}

// Months that take in the cases a reader could trip on: missing events
// (polar night and midnight sun), a night whose sunset falls before noon
// and whose sunrise comes after the next noon (the zone turned around), the
// end of a year.
const RunParameters kRoundTripCases[] = {
    {38.34416, 122.70638, -8, 2001, 5, false, false},
    {38.34416, 122.70638, -8, 2001, 5, false, true},
    {38.34416, 122.70638, 8, 2001, 5, false, true},
    {69.65, -18.96, 1, 2001, 12, false, false},
    {69.65, -18.96, 1, 2001, 12, false, true},
    {69.65, -18.96, 1, 2001, 6, false, true},
    {-33.86, -151.21, 10, 2024, 2, false, true},
};

std::string describe(const RunParameters& p)
{
    return std::to_string(p.latitude) + " " + std::to_string(p.longitude) + " zone " + std::to_string(p.time_zone) +
           " " + std::to_string(p.year) + "-" + std::to_string(p.month) + (p.by_night ? " by night" : " by day");
}

}  // namespace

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
    for (int c = 0; c < 128; ++c) {
        all += static_cast<char>(c);
    }
    JsonReader reader(json_string(all));
    const auto value = reader.read();
    ASSERT_TRUE(value) << reader.error();
    EXPECT_EQ(value->string, all);
}

TEST(JsonNumber, WritesTheShortestExactTextWithAFullStop)
{
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {38.34416, "38.34416"}, {-122.70638, "-122.70638"}, {-8, "-8"}, {5.5, "5.5"}, {0.0, "0"},
        {-0.0, "0"},            {0.1, "0.1"},               {90, "90"}, {-12, "-12"},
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
    astro observer;
    const std::vector<EventRecord> records = event_records(p, observer);
    const std::string csv = csv_table(records, p.by_night);
    const std::string json = json_table(p, records);
    VELNOR_SKIP_WITHOUT_COMMA_LOCALE(under_comma_locale([&] {
        EXPECT_EQ(csv_table(event_records(p, observer), p.by_night), csv);
        EXPECT_EQ(json_table(p, event_records(p, observer)), json);
        EXPECT_NE(json.find("\"utc_offset_hours\": 5.5"), std::string::npos);
    }));
}

TEST(CsvTable, GivesTheTextTablesTimesWithTheirDates)
{
    for (const RunParameters& p : kRoundTripCases) {
        SCOPED_TRACE(describe(p));
        const std::vector<TextRow> table = text_rows(text_table(p));
        astro observer;
        const std::string csv = csv_table(event_records(p, observer), p.by_night);
        ASSERT_FALSE(csv.empty());
        EXPECT_EQ(csv.back(), '\n');
        const auto lines = csv_lines(csv);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], record_field_names(p.by_night));
        expect_same_as_text_table(csv_rows(csv), table, p.by_night);
    }
}

TEST(JsonTable, GivesTheTextTablesTimesWithTheirDates)
{
    for (const RunParameters& p : kRoundTripCases) {
        SCOPED_TRACE(describe(p));
        const std::vector<TextRow> table = text_rows(text_table(p));
        astro observer;
        const std::string json = json_table(p, event_records(p, observer));
        EXPECT_EQ(json.find('\r'), std::string::npos);
        JsonReader reader(json);
        const auto document = reader.read();
        ASSERT_TRUE(document) << reader.error();
        const JsonValue* layout = document->find("layout");
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->string, p.by_night ? "night" : "day");
        const std::vector<Row> rows = json_rows(*document);
        expect_same_as_text_table(rows, table, p.by_night);
        // The same fields in the same order as the CSV header.
        const std::vector<std::string> names = record_field_names(p.by_night);
        for (const JsonValue& object : document->find("rows")->array) {
            std::vector<std::string> keys;
            for (const auto& member : object.object) {
                keys.push_back(member.first);
            }
            EXPECT_EQ(keys, names);
        }
    }
}

TEST(JsonTable, SpellsOutTheSiteSignsAndThePeriod)
{
    struct Case {
        RunParameters params;
        double north, east, offset;
        std::optional<int> month;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {{38.34416, 122.70638, -8, 2001, 5, false, false}, 38.34416, -122.70638, -8, 5, "2001-05-01", "2001-05-31"},
        {{-33.86, -151.21, 10, 2024, 1, true, true}, -33.86, 151.21, 10, std::nullopt, "2024-01-01", "2024-12-31"},
        {{-0.0, -0.0, 5.5, 2000, 2, false, false}, 0, 0, 5.5, 2, "2000-02-01", "2000-02-29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.params));
        astro observer;
        JsonReader reader(json_table(c.params, event_records(c.params, observer)));
        const auto document = reader.read();
        ASSERT_TRUE(document) << reader.error();
        const JsonValue* site = document->find("site");
        const JsonValue* period = document->find("period");
        ASSERT_TRUE(site && period);
        EXPECT_EQ(site->find("latitude_deg_north")->number, c.north);
        EXPECT_EQ(site->find("longitude_deg_east")->number, c.east);
        EXPECT_EQ(site->find("utc_offset_hours")->number, c.offset);
        const std::string note = site->find("note")->string;
        EXPECT_NE(note.find("north positive"), std::string::npos) << note;
        EXPECT_NE(note.find("east positive"), std::string::npos) << note;
        EXPECT_EQ(period->find("year")->number, c.params.year);
        if (c.month) {
            EXPECT_EQ(period->find("month")->number, *c.month);
        } else {
            EXPECT_EQ(period->find("month")->kind, JsonValue::Kind::null);
        }
        EXPECT_EQ(period->find("first_date")->string, c.first);
        EXPECT_EQ(period->find("last_date")->string, c.last);
    }
    // A period without a row (a year the dates cannot hold).
    JsonReader reader(json_table({0, 0, 0, 99, 1, true, false}, {}));
    const auto empty = reader.read();
    ASSERT_TRUE(empty) << reader.error();
    EXPECT_EQ(empty->find("rows")->array.size(), 0u);
    EXPECT_EQ(empty->find("period")->find("first_date")->kind, JsonValue::Kind::null);
}

TEST(JsonReaderSelfCheck, RefusesWhatIsNotJson)
{
    // The reader above must be able to fail, or the checks built on it
    // prove nothing.
    const char* bad[] = {"{\"a\": 1,}", "[1 2]", "{'a': 1}", "\"tab\there\"", "01", "{\"a\" 1}", "[1]x",
                         "\"\\x\"", "nul", "\"\\ud800\"", ""};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(JsonReader(text).read().has_value());
    }
    EXPECT_TRUE(JsonReader("{\"a\": [1, -0.5e3, true, null, \"\\u00e9\\ud83d\\ude00\"]}").read().has_value());
}
