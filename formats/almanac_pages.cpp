#include "formats/almanac_pages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "dates/calendar.h"
#include "dates/month_names.h"
#include "formats/chart_svg.h"
#include "formats/event_selection.h"
#include "tables/clock_text.h"

namespace velnor {

namespace {

// ISO 216 and ANSI, rounded to whole points as printers take them.
constexpr PaperSize kA4{595, 842};
constexpr PaperSize kLetter{612, 792};
constexpr double kMargin = 36;
// DejaVu Sans Mono's advance is 1233/2048 of its size for every glyph,
// which is what lets the widths be worked out here, without the font.
constexpr double kMonoAdvance = 1233.0 / 2048.0;
constexpr double kLargestCellFont = 8.5;
constexpr double kSmallestCellFont = 4.5;
constexpr double kComfortableCellFont = 6.5;
constexpr double kFontStep = 0.25;
// Each column's room on either side of its text, in units of its font:
// the most that lets the columns fit.
constexpr std::array<double, 3> kCellPaddings = {0.75, 0.5, 0.3};
constexpr double kDateChars = 5;  // "Fr 31"
// The heading: title, site and clock lines, then the column titles.
constexpr double kHeadingHeight = 58;
constexpr double kTitleLines = 2.7;  // in units of the cell font
// Under the table: the month's phases, two to a line, and the key.
constexpr double kFooterHeight = 84;
constexpr double kLargestRowHeight = 3;   // in units of the cell font
constexpr double kMoonColumnChars = 4.5;  // "Moon" in the titles' font
constexpr double kPercent = 100;
constexpr int kSecondsPerHour = 3600;
constexpr int kNoon = 12 * kSecondsPerHour;

constexpr std::array<std::string_view, 7> kWeekdays = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

struct Source {
    bool event;
    EventKind kind;
    std::size_t figure;
    std::string group;
    std::string title;
};

std::pair<std::string, std::string> event_title(EventKind kind)
{
    switch (kind) {
    case EventKind::moonrise:
        return {"Moon", "rise"};
    case EventKind::moonset:
        return {"Moon", "set"};
    case EventKind::sunrise:
        return {"Sun", "rise"};
    case EventKind::sunset:
        return {"Sun", "set"};
    case EventKind::civil_dawn:
        return {"Civil", "dawn"};
    case EventKind::civil_dusk:
        return {"Civil", "dusk"};
    case EventKind::nautical_dawn:
        return {"Naut.", "dawn"};
    case EventKind::nautical_dusk:
        return {"Naut.", "dusk"};
    case EventKind::astronomical_dawn:
        return {"Astr.", "dawn"};
    case EventKind::astronomical_dusk:
        break;
    }
    return {"Astr.", "dusk"};
}

// Why a row has no `kind`: the state of its pair.
EventState state_of(const ObserverFigures& figures, EventKind kind)
{
    switch (kind) {
    case EventKind::moonrise:
    case EventKind::moonset:
        return figures.moon_state;
    case EventKind::sunrise:
    case EventKind::sunset:
        return figures.sun_state;
    case EventKind::civil_dawn:
    case EventKind::civil_dusk:
        return figures.civil_state;
    case EventKind::nautical_dawn:
    case EventKind::nautical_dusk:
        return figures.nautical_state;
    case EventKind::astronomical_dawn:
    case EventKind::astronomical_dusk:
        break;
    }
    return figures.astronomical_state;
}

bool ends_with(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The title of a figure's column, or nullopt for a figure the pages leave
// to CSV and JSON (azimuths, states, lengths of time, spans, the lower
// transits, which a sailor reads off the upper ones).
std::optional<std::pair<std::string, std::string>> figure_title(std::string_view name)
{
    constexpr std::string_view kAltitude = "sun_altitude_";
    if (name == "solar_noon_time") {
        return std::pair<std::string, std::string>{"Sun", "noon"};
    }
    if (name == "moon_upper_transit_time") {
        return std::pair<std::string, std::string>{"Moon", "transit"};
    }
    if (name == "moon_age_days") {
        return std::pair<std::string, std::string>{"Moon", "age d"};
    }
    if (name == "moon_distance_km") {
        return std::pair<std::string, std::string>{"Moon", "km"};
    }
    if (name.substr(0, kAltitude.size()) == kAltitude) {
        for (const auto& [end, title] : {std::pair<std::string_view, std::string_view>{"_morning_time", "rising"},
                                         std::pair<std::string_view, std::string_view>{"_evening_time", "setting"}}) {
            if (ends_with(name, end)) {
                const std::string_view label =
                    name.substr(kAltitude.size(), name.size() - kAltitude.size() - end.size());
                return std::pair<std::string, std::string>{"Sun " + std::string(label) + "\u00b0", std::string(title)};
            }
        }
    }
    return std::nullopt;
}

std::vector<Source> sources(const DataTable& table)
{
    std::vector<Source> out;
    for (const EventKind kind : layout_order(table.params.by_night)) {
        if (table.events.has(kind)) {
            auto [group, title] = event_title(kind);
            out.push_back({true, kind, 0, std::move(group), std::move(title)});
        }
    }
    const std::vector<bool> kept = kept_columns(table, table.figure_names);
    for (std::size_t i = 0; i < table.figure_names.size(); ++i) {
        if (!kept[i]) {
            continue;
        }
        if (auto title = figure_title(table.figure_names[i])) {
            out.push_back({false, EventKind::moonrise, i, std::move(title->first), std::move(title->second)});
        }
    }
    return out;
}

PrintedCell cell_of(const DataRow& row, const Source& source)
{
    if (source.event) {
        const auto& time = row.record.events[static_cast<std::size_t>(source.kind)];
        if (time) {
            return {CellKind::time, clock_text(time->second_of_day)};
        }
        switch (state_of(row.figures, source.kind)) {
        case EventState::up:
            return {CellKind::up, "up"};
        case EventState::down:
            return {CellKind::down, "down"};
        default:
            return {CellKind::none, "\u2013"};
        }
    }
    const FieldValue& value = row.figure_values[source.figure];
    if (value.kind == FieldValue::Kind::text || value.kind == FieldValue::Kind::number) {
        return {ends_with(source.title, "km") || ends_with(source.title, "age d") ? CellKind::figure : CellKind::time,
                value.text};
    }
    return {CellKind::none, "\u2013"};
}

// Built by appending: g++ 12 at -O3 warns falsely of an overlap in the
// operator+ of a literal and a string.
std::string two_wide(int value)
{
    std::string text = value < 10 ? " " : "";
    text += std::to_string(value);
    return text;
}

// "Fr  1" of a date.
std::string date_text(const CalendarDay& day)
{
    std::string text(kWeekdays[static_cast<std::size_t>(day.day_of_week)]);
    text += ' ';
    text += two_wide(day.fields.day);
    return text;
}

bool waxing(MoonPhaseName name)
{
    return name == MoonPhaseName::new_moon || name == MoonPhaseName::waxing_crescent ||
           name == MoonPhaseName::first_quarter || name == MoonPhaseName::waxing_gibbous;
}

std::string capitalised(std::string_view name)
{
    std::string text(name);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

// The date of the row a phase falls in: by night the night begun on the
// evening before when it falls before noon.
double row_date_of(const PeriodPhase& phase, bool by_night)
{
    const double date = std::floor(phase.local.date.value);
    return by_night && phase.local.second_of_day < kNoon ? date - 1 : date;
}

// The offset of a row's last event in the table's order, which a change
// of the clocks overnight has reached: the row's reading offset when it
// has none.
std::int32_t row_offset(const DataRow& row, bool by_night)
{
    std::int32_t offset = row.reading_offset_seconds;
    for (const EventKind kind : layout_order(by_night)) {
        if (row.record.events[static_cast<std::size_t>(kind)]) {
            offset = row.utc_offsets[static_cast<std::size_t>(kind)];
        }
    }
    return offset;
}

// The clock of a month's rows: the offset of its first row, then each
// change with the row it begins on.
std::string clock_line(const std::vector<const DataRow*>& rows, const std::string& zone_name, bool by_night)
{
    std::string line = "Times: " + (zone_name.empty() ? std::string("UTC") : zone_name + ", UTC");
    std::optional<std::int32_t> offset;
    for (const DataRow* row : rows) {
        const std::int32_t at = row_offset(*row, by_night);
        if (offset && *offset == at) {
            continue;
        }
        if (offset) {
            const auto day = calendar_day_from_ole(row->record.date.value);
            line += "; UTC" + utc_offset_iso(at) + " from " + (day ? date_text(*day) : "");
        } else {
            line += utc_offset_iso(at);
        }
        offset = at;
    }
    return line;
}

std::string number_text(double value)
{
    std::string text = one_decimal(value);
    if (ends_with(text, ".0")) {
        text.resize(text.size() - 2);
    }
    return text;
}

std::vector<std::string> site_lines(const DataTable& table)
{
    std::vector<std::string> lines;
    const RunParameters& p = table.params;
    // The title names the coordinates when no place is named.
    std::string site = table.place_name.empty() ? std::string() : site_text(p.latitude, p.longitude);
    std::string horizon;
    if (p.horizon.elevation_m != 0) {
        horizon = "Height of eye " + number_text(p.horizon.elevation_m) + " m";
    }
    if (p.horizon.pressure_hpa != kStandardPressureHpa || p.horizon.temperature_c != kStandardTemperatureC) {
        horizon += (horizon.empty() ? "" : ", ") + std::string("air ") + number_text(p.horizon.pressure_hpa) +
                   " hPa, " + number_text(p.horizon.temperature_c) + " \u00b0C";
    }
    if (!horizon.empty()) {
        site += (site.empty() ? "" : "  \u00b7  ") + horizon + " (the rises and sets are for them)";
    }
    if (!site.empty()) {
        lines.push_back(site);
    }
    return lines;
}

// The table's width: the date's column, the Moon's, then one per entry of
// `widest` (its widest text in characters), each with `padding` (in units
// of the font) either side of its text.
double table_width(const std::vector<std::size_t>& widest, double size, double padding, double row_height)
{
    const double room = 2 * padding * size;
    double width =
        kDateChars * kMonoAdvance * size + room + std::max(row_height, kMoonColumnChars * kMonoAdvance * size + room);
    for (const std::size_t chars : widest) {
        width += static_cast<double>(chars) * kMonoAdvance * size + room;
    }
    return width;
}

}  // namespace

PaperSize paper_size(Paper paper)
{
    return paper == Paper::letter ? kLetter : kA4;
}

std::optional<Paper> parse_paper(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (lower == "a4") {
        return Paper::a4;
    }
    if (lower == "letter") {
        return Paper::letter;
    }
    return std::nullopt;
}

AlmanacLayout almanac_layout(const DataTable& table, Paper paper, const std::string& zone_name)
{
    AlmanacLayout layout{};
    layout.paper = paper_size(paper);
    layout.margin_pt = kMargin;
    layout.southern = std::signbit(table.params.latitude);
    layout.site_title =
        table.place_name.empty() ? site_text(table.params.latitude, table.params.longitude) : table.place_name;
    layout.site_lines = site_lines(table);
    std::vector<Source> columns = sources(table);
    const bool by_night = table.params.by_night;

    // The rows of each month, by the row's date (by night the evening's).
    std::vector<MonthPage> months;
    std::vector<std::vector<const DataRow*>> month_rows;
    for (const DataRow& row : table.rows) {
        const auto day = calendar_day_from_ole(row.record.date.value);
        if (!day) {
            continue;
        }
        if (months.empty() || months.back().month != day->fields.month) {
            MonthPage page{};
            page.month = day->fields.month;
            page.title = std::string(month_name(day->fields.month)) + " " + std::to_string(day->fields.year);
            months.push_back(std::move(page));
            month_rows.emplace_back();
        }
        month_rows.back().push_back(&row);
        PrintedRow printed{};
        printed.date = date_text(*day);
        printed.weekend = day->day_of_week == 0 || day->day_of_week == 6;
        for (const Source& source : columns) {
            printed.cells.push_back(cell_of(row, source));
        }
        printed.moon = {row.figures.moon.illuminated_percent / kPercent,
                        waxing(row.figures.moon.name) != layout.southern};
        months.back().rows.push_back(std::move(printed));
    }
    const std::vector<PeriodPhase> phases = kept_phases(table.phases, table.events);
    for (std::size_t m = 0; m < months.size(); ++m) {
        MonthPage& page = months[m];
        page.clock = clock_line(month_rows[m], zone_name, by_night);
        for (const PeriodPhase& phase : phases) {
            const double row_date = row_date_of(phase, by_night);
            for (std::size_t r = 0; r < month_rows[m].size(); ++r) {
                if (std::floor(month_rows[m][r]->record.date.value) == row_date && phase.other.empty()) {
                    page.rows[r].phase = phase.phase;
                }
            }
            const auto day = calendar_day_from_ole(phase.local.date.value);
            if (day && day->fields.month == page.month) {
                std::optional<PrincipalPhase> principal;
                if (phase.other.empty()) {
                    principal = phase.phase;
                }
                page.phases.push_back({principal, capitalised(period_phase_name(phase)) + "  " + date_text(*day) +
                                                      "  " + clock_text(phase.local.second_of_day)});
            }
        }
    }
    layout.months = std::move(months);

    // The widest text of each column, in characters of the cell font.
    std::vector<std::size_t> widest(columns.size(), std::string_view("00:00:00").size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        widest[c] = std::max(widest[c], std::max(columns[c].group.size(), columns[c].title.size()));
        for (const MonthPage& page : layout.months) {
            for (const PrintedRow& row : page.rows) {
                widest[c] = std::max(widest[c], row.cells[c].text.size());
            }
        }
    }
    const double usable = layout.paper.width_pt - 2 * kMargin;
    const double table_height = layout.paper.height_pt - 2 * kMargin - kHeadingHeight - kFooterHeight;
    const auto row_height_for = [&](double size) {
        return std::min(kLargestRowHeight * size, table_height / (kAlmanacRowsPerPage + kTitleLines));
    };
    // The widest room around the texts, then the largest font, that let
    // every column fit while the font stays easily read; else the same down
    // to the smallest font; failing that, the smallest of both and the
    // columns asked last left out until the rest fit.
    std::optional<std::pair<double, double>> fit;  // size, padding
    for (const double floor : {kComfortableCellFont, kSmallestCellFont}) {
        for (const double room : kCellPaddings) {
            for (double size = kLargestCellFont; !fit && size >= floor; size -= kFontStep) {
                if (table_width(widest, size, room, row_height_for(size)) <= usable) {
                    fit.emplace(size, room);
                }
            }
        }
        if (fit) {
            break;
        }
    }
    if (!fit) {
        fit.emplace(kSmallestCellFont, kCellPaddings.back());
        while (!widest.empty() && table_width(widest, fit->first, fit->second, row_height_for(fit->first)) > usable) {
            layout.left_out.insert(layout.left_out.begin(), columns.back().group + " " + columns.back().title);
            columns.pop_back();
            widest.pop_back();
        }
        for (MonthPage& page : layout.months) {
            for (PrintedRow& row : page.rows) {
                row.cells.resize(columns.size());
            }
        }
    }
    const auto [size, padding] = *fit;
    layout.font_size_pt = size;
    layout.row_height_pt = row_height_for(size);
    layout.table_top_pt = kMargin + kHeadingHeight + kTitleLines * layout.row_height_pt;
    const double room = 2 * padding * size;
    layout.date_column_width_pt = kDateChars * kMonoAdvance * size + room;
    double x = kMargin + layout.date_column_width_pt;
    layout.moon_column_x_pt = x;
    layout.moon_column_width_pt = std::max(layout.row_height_pt, kMoonColumnChars * kMonoAdvance * size + room);
    layout.date_title = by_night ? "Night" : "Date";
    x += layout.moon_column_width_pt;
    // The columns share out what the sheet's width leaves, so the table
    // spans it from margin to margin.
    const double spare = std::max(0.0, usable - table_width(widest, size, padding, layout.row_height_pt)) /
                         static_cast<double>(std::max<std::size_t>(1, columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const double width = static_cast<double>(widest[c]) * kMonoAdvance * size + room + spare;
        layout.columns.push_back({columns[c].group, columns[c].title, x, width});
        x += width;
    }
    return layout;
}

}  // namespace velnor
