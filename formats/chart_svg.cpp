#include "formats/chart_svg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "dates/calendar.h"
#include "dates/month_names.h"
#include "dates/two_digits.h"
#include "dates/time_units.h"
#include "tables/clock_text.h"
#include "tables/period_dates.h"

namespace velnor {

namespace {

// Page geometry, in SVG user units (pixels when rendered at 1:1).
constexpr double kPlotTargetWidth = 1000;
constexpr double kPlotHeight = 480;
constexpr double kLeftMargin = 76;
constexpr double kRightMargin = 24;
constexpr double kTopMargin = 72;
constexpr double kBottomMargin = 156;
constexpr int kHourLabelStep = 2;
// Each band rectangle reaches this far into the next column, which is drawn
// over it: without it, anti-aliased edges of neighbouring columns would let
// the page show through as faint seams at any zoom.
constexpr double kColumnOverlap = 0.5;
// Moon marks are triangles, pointing up for a rise and down for a set: the
// shape, not the shade, tells them apart on light and dark bands alike.
constexpr double kMoonMarkPerColumn = 1.2;
constexpr double kSmallestMoonMark = 3.2;  // half the base of the triangle
constexpr double kLargestMoonMark = 6;
constexpr double kSolunarStripPerColumn = 0.3;  // the strip's share of its column's width
// Column width from which every day of a month gets its number.
constexpr double kEveryDayLabelWidth = 18;
constexpr int kDayLabelStep = 5;
constexpr double kLegendSwatch = 14;
constexpr double kSkyMarkSize = 8;
// In the order of SkyItemKind.
constexpr std::string_view kSkyMarkLabels[] = {"Lunar eclipse", "Solar eclipse", "Milky Way core up in the dark",
                                               "Meteor shower peak", "Supermoon", "Conjunction",
                                               "Opposition", "Greatest elongation"};
constexpr double kLegendCharWidth = 6.6;  // of the 12-unit legend font
constexpr double kLegendGap = 26;
// Below the plot, from its bottom edge: the new and full moons, the dates,
// the axis title, then the legend's two rows and its note.
constexpr double kPhaseMarkOffset = 9;
constexpr double kPhaseMarkRadius = 4;
constexpr double kDateLabelOffset = 30;
constexpr double kAxisTitleGap = 20;
constexpr double kLegendOffset = 76;
constexpr double kLegendRowGap = 24;
constexpr double kLegendNoteGap = 22;
// With --planets, a third legend row for them, the chart this much taller.
constexpr double kPlanetRowHeight = kLegendRowGap;
constexpr double kPlanetMarkRadius = 2.5;
// A colour a planet, each apart from the others and from the bands: grey
// Mercury, yellow Venus, red Mars, orange Jupiter, purple Saturn, cyan
// Uranus, blue Neptune.
constexpr const char* kPlanetColours[] = {"#6b7280", "#e0b000", "#c0392b", "#d35400", "#8e44ad", "#17a2b8", "#1f4e9a"};
constexpr const char* kPlanetLabels[] = {"Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"};
// The Moon's band over the night: its opacity grows with the lit part of
// the disc, from barely there for a thin crescent to bright at full Moon,
// so that the moon-free dark hours are the darkest of the column. At full
// Moon the night band's grey (about 150 of 255) stays between nautical
// and civil twilight's, and its lavender apart from their blues.
constexpr double kMoonlightLeast = 0.1;
constexpr double kMoonlightRange = 0.5;
constexpr double kPercent = 100;
constexpr double kLegendMoonlightPercents[] = {0, 50, 100};

constexpr std::array<std::string_view, kSkyBands> kBandClasses = {"night", "astronomical", "nautical", "civil", "day"};
constexpr std::array<std::string_view, kSkyBands> kBandLabels = {"Night", "Astronomical twilight", "Nautical twilight",
                                                                 "Civil twilight", "Day"};
constexpr std::string_view kMinusSign = "\u2212";
constexpr std::string_view kDegreeSign = "\u00b0";

// Grey levels (0.299 R + 0.587 G + 0.114 B) of the fills, about 21, 75, 126,
// 189 and 242 of 255: even steps, so print in grey keeps the five apart.
constexpr std::string_view kStyle =
    "  <style>\n"
    "    .night { fill: #0a1630; }\n"
    "    .astronomical { fill: #2e4f80; }\n"
    "    .nautical { fill: #5a85bd; }\n"
    "    .civil { fill: #a3c2e6; }\n"
    "    .day { fill: #fff4c8; }\n"
    "    .moonlit { fill: #e8eeff; }\n"
    "    .moonrise, .moonset { fill: #ffffff; stroke: #000000; stroke-width: 0.7; stroke-linejoin: round; }\n"
    "    .new-moon { fill: #000000; stroke: #000000; stroke-width: 1; }\n"
    "    .full-moon { fill: #ffffff; stroke: #000000; stroke-width: 1; }\n"
    "    .grid { stroke: #808080; stroke-opacity: 0.7; stroke-width: 0.7; fill: none; }\n"
    "    .frame { stroke: #000000; stroke-width: 1; fill: none; }\n"
    "    .swatch { stroke: #000000; stroke-width: 0.8; }\n"
    "    text { fill: #000000; font-size: 12px; }\n"
    "    .title { font-size: 18px; font-weight: bold; }\n"
    "    .subtitle { font-size: 13px; }\n"
    "    .axis-title { font-size: 13px; }\n"
    "  </style>\n";

// A coordinate: at most two decimals, no trailing zeros, never the C
// locale's decimal comma.
std::string num(double value)
{
    std::array<char, 64> buffer{};
    const double rounded = std::round(value * 100) / 100;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded == 0 ? 0.0 : rounded,
                                std::chars_format::fixed, 2);
    std::string text(buffer.data(), result.ptr);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string shortest(double value)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string xml_text(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string text_element(double x, double y, std::string_view attributes, std::string_view content)
{
    std::string out = "  <text x=\"" + num(x) + "\" y=\"" + num(y) + "\"";
    if (!attributes.empty()) {
        out += ' ';
        out += attributes;
    }
    out += '>';
    out += xml_text(content);
    out += "</text>\n";
    return out;
}

std::string line_element(double x1, double y1, double x2, double y2)
{
    return "    <line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) + "\"/>\n";
}

struct Geometry {
    double column_width;
    double plot_width;
    double width;
    double height;
    double plot_left = kLeftMargin;
    double plot_top = kTopMargin;

    double x_of(std::size_t column) const { return plot_left + static_cast<double>(column) * column_width; }
    double y_of(double hours) const { return plot_top + hours / kHoursPerDay * kPlotHeight; }
};

bool draws_planet(const YearChart& chart, std::size_t planet)
{
    return std::any_of(chart.columns.begin(), chart.columns.end(),
                       [&](const ChartColumn& c) { return !c.planet_transit_hours[planet].empty(); });
}

bool draws_planets(const YearChart& chart)
{
    for (std::size_t planet = 0; planet < kPlanets.size(); ++planet) {
        if (draws_planet(chart, planet)) {
            return true;
        }
    }
    return false;
}

Geometry geometry_for(std::size_t columns)
{
    Geometry g{};
    // Whole-pixel columns keep the year's 365 or 366 evenly wide.
    g.column_width =
        columns == 0 ? kPlotTargetWidth : std::max(1.0, std::round(kPlotTargetWidth / static_cast<double>(columns)));
    g.plot_width = columns == 0 ? kPlotTargetWidth : g.column_width * static_cast<double>(columns);
    g.width = kLeftMargin + g.plot_width + kRightMargin;
    g.height = kTopMargin + kPlotHeight + kBottomMargin;
    return g;
}

std::string columns_svg(const YearChart& chart, const Geometry& g)
{
    std::string out = "  <g class=\"bands\">\n";
    const std::size_t n = chart.columns.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ChartColumn& column = chart.columns[i];
        const double overlap = i + 1 < n ? kColumnOverlap : 0.0;
        out += "   <g class=\"column\"><title>" + iso_date(column.date) + "</title>";
        for (const BandSpan& span : column.bands) {
            const double top = g.y_of(span.begin_hours);
            out += "<rect class=\"" + std::string(kBandClasses[static_cast<std::size_t>(span.band)]) + "\" x=\"" +
                   num(g.x_of(i)) + "\" y=\"" + num(top) + "\" width=\"" + num(g.column_width + overlap) +
                   "\" height=\"" + num(g.y_of(span.end_hours) - top) + "\"/>";
        }
        out += "</g>\n";
    }
    out += "  </g>\n";
    return out;
}

std::string grid_svg(const YearChart& chart, const Geometry& g)
{
    std::string out = "  <g class=\"grid\">\n";
    for (int h = kHourLabelStep; h < kHoursPerDay; h += kHourLabelStep) {
        const double y = g.y_of(h);
        out += line_element(g.plot_left, y, g.plot_left + g.plot_width, y);
    }
    if (chart.params.whole_year) {
        for (std::size_t i = 1; i < chart.columns.size(); ++i) {
            const auto fields = fields_from_ole(chart.columns[i].date.value);
            if (fields && fields->day == 1) {
                out += line_element(g.x_of(i), g.plot_top, g.x_of(i), g.plot_top + kPlotHeight);
            }
        }
    }
    out += "  </g>\n";
    return out;
}

// A triangle of half-base `half` whose centroid is (cx, cy), apex up for a
// rise, down for a set.
std::string moon_mark(std::string_view kind, double cx, double cy, double half)
{
    const double height = half * 1.7320508075688772;  // equilateral
    const double direction = kind == "moonrise" ? 1.0 : -1.0;
    const double apex_y = cy - direction * height * 2 / 3;
    const double base_y = cy + direction * height / 3;
    return "<path class=\"" + std::string(kind) + "\" d=\"M" + num(cx) + " " + num(apex_y) + "L" + num(cx + half) +
           " " + num(base_y) + "H" + num(cx - half) + "Z\"/>";
}

std::string moon_svg(const YearChart& chart, const Geometry& g)
{
    const double half = std::clamp(g.column_width * kMoonMarkPerColumn, kSmallestMoonMark, kLargestMoonMark);
    std::string out = "  <g class=\"moon\">\n";
    for (std::size_t i = 0; i < chart.columns.size(); ++i) {
        const double cx = g.x_of(i) + g.column_width / 2;
        const auto marks = [&](const std::vector<double>& hours, std::string_view kind) {
            for (const double h : hours) {
                out += "   " + moon_mark(kind, cx, g.y_of(h), half) + "\n";
            }
        };
        marks(chart.columns[i].moonrise_hours, "moonrise");
        marks(chart.columns[i].moonset_hours, "moonset");
    }
    out += "  </g>\n";
    return out;
}

double moonlight_opacity(double illuminated_percent)
{
    return kMoonlightLeast + kMoonlightRange * illuminated_percent / kPercent;
}

std::string moonlit_rect(double x, double y, double width, double height, double illuminated_percent)
{
    return "<rect class=\"moonlit\" x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(width) + "\" height=\"" +
           num(height) + "\" fill-opacity=\"" + num(moonlight_opacity(illuminated_percent)) + "\"/>";
}

// The Moon up in the night, over the night band.
std::string moonlight_svg(const YearChart& chart, const Geometry& g)
{
    std::string out = "  <g class=\"moonlight\">\n";
    for (std::size_t i = 0; i < chart.columns.size(); ++i) {
        const ChartColumn& column = chart.columns[i];
        for (const HourSpan& span : column.moonlit_night) {
            const double top = g.y_of(span.begin_hours);
            out += "   " +
                   moonlit_rect(g.x_of(i), top, g.column_width, g.y_of(span.end_hours) - top,
                                column.moon_illuminated_percent) +
                   "\n";
        }
    }
    out += "  </g>\n";
    return out;
}

std::string phase_mark(PrincipalPhase phase, double cx, double cy)
{
    const std::string_view kind = phase == PrincipalPhase::new_moon ? "new-moon" : "full-moon";
    return "<circle class=\"" + std::string(kind) + "\" cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" +
           num(kPhaseMarkRadius) + "\"/>";
}

// New and full moons under their columns, along the date axis.
std::string phases_svg(const YearChart& chart, const Geometry& g)
{
    std::string out = "  <g class=\"phases\">\n";
    const double y = g.plot_top + kPlotHeight + kPhaseMarkOffset;
    for (const ChartPhase& p : chart.phases) {
        out += "   " + phase_mark(p.phase, g.x_of(p.column) + g.column_width / 2, y) + "\n";
    }
    out += "  </g>\n";
    return out;
}

std::string axes_svg(const YearChart& chart, const Geometry& g)
{
    const RunParameters& p = chart.params;
    std::string out = "  <rect class=\"frame\" x=\"" + num(g.plot_left) + "\" y=\"" + num(g.plot_top) + "\" width=\"" +
                      num(g.plot_width) + "\" height=\"" + num(kPlotHeight) + "\"/>\n";
    const int start_hour = static_cast<int>(column_start_hour(p.by_night));
    for (int h = 0; h <= kHoursPerDay; h += kHourLabelStep) {
        const int clock = (start_hour + h) % static_cast<int>(kHoursPerDay);
        std::string label;
        append_two_digits(label, clock);
        label += ":00";
        out += text_element(g.plot_left - 6, g.y_of(h), "text-anchor=\"end\" dy=\"0.35em\"", label);
    }
    const double label_y = g.plot_top + kPlotHeight + kDateLabelOffset;
    if (p.whole_year) {
        // Each month's name centred under its columns.
        std::size_t first = 0;
        for (std::size_t i = 1; i <= chart.columns.size(); ++i) {
            const auto fields = i < chart.columns.size() ? fields_from_ole(chart.columns[i].date.value) : std::nullopt;
            if (i < chart.columns.size() && (!fields || fields->day != 1)) {
                continue;
            }
            const auto month = fields_from_ole(chart.columns[first].date.value);
            if (month) {
                const double middle = (g.x_of(first) + g.x_of(i)) / 2;
                out += text_element(middle, label_y, "text-anchor=\"middle\"", month_abbreviation(month->month));
            }
            first = i;
        }
    } else {
        for (std::size_t i = 0; i < chart.columns.size(); ++i) {
            const auto fields = fields_from_ole(chart.columns[i].date.value);
            if (!fields) {
                continue;
            }
            const bool labelled =
                g.column_width >= kEveryDayLabelWidth || fields->day == 1 || fields->day % kDayLabelStep == 0;
            if (labelled) {
                out += text_element(g.x_of(i) + g.column_width / 2, label_y, "text-anchor=\"middle\"",
                                    std::to_string(fields->day));
            }
        }
    }
    const std::string x_title =
        std::string(p.by_night ? "Night beginning on the date, " : "Date, ") + chart_period_text(p);
    out += text_element(g.plot_left + g.plot_width / 2, label_y + kAxisTitleGap,
                        "class=\"axis-title\" text-anchor=\"middle\"", x_title);
    const double y_middle = g.y_of(kHoursPerDay / 2);
    const double y_title_x = 20;
    out += "  <text class=\"axis-title\" x=\"" + num(y_title_x) + "\" y=\"" + num(y_middle) +
           "\" text-anchor=\"middle\" transform=\"rotate(-90 " + num(y_title_x) + " " + num(y_middle) + ")\">" +
           xml_text("Local clock time (" + chart_clock_label(chart) + ")") + "</text>\n";
    return out;
}

// A solunar major period's strip and a Moon's transit's tick, as the plot
// and the legend draw them.
std::string solunar_strip(double x, double y, double width, double height)
{
    return "<rect class=\"solunar-major\" x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(width) +
           "\" height=\"" + num(height) + "\" fill=\"#2a9d8f\" fill-opacity=\"0.6\"/>";
}

// A planet's transit: a dot of its colour.
std::string planet_dot(std::size_t planet, double x, double y)
{
    return "<circle class=\"planet-transit " + std::string(planet_name(kPlanets[planet])) + "\" cx=\"" + num(x) +
           "\" cy=\"" + num(y) + "\" r=\"" + num(kPlanetMarkRadius) + "\" fill=\"" + kPlanetColours[planet] + "\"/>";
}

std::string transit_tick(double x1, double x2, double y)
{
    return "<line class=\"moon-transit\" x1=\"" + num(x1) + "\" y1=\"" + num(y) + "\" x2=\"" + num(x2) + "\" y2=\"" +
           num(y) + "\" stroke=\"#c2410c\" stroke-width=\"1.5\"/>";
}

// One legend entry's label after its symbol at `x`; moves `x` past it.
std::string legend_label(double& x, double y, std::string_view label, double symbol_width)
{
    // Appended, not " " + text: GCC 12 at -O3 takes "literal" + string for
    // an overlapping copy (a false -Wrestrict).
    std::string out = " ";
    out.append(text_element(x + symbol_width + 5, y, "dy=\"0.35em\"", label));
    x += symbol_width + 5 + static_cast<double>(label.size()) * kLegendCharWidth + kLegendGap;
    return out;
}

// The sky's events: a core window as a violet strip down the right of its
// column, an eclipse as a span line with a disc at greatest (dark red for
// the Moon's, orange for the Sun's), a shower's peak as a green triangle, a
// supermoon as a ring. Nothing for a chart without them; styled in place,
// as the transits are.
std::string sky_mark(SkyItemKind kind, double x, double y, double top, double bottom)
{
    switch (kind) {
    case SkyItemKind::milky_way_core:
        return "<rect class=\"milky-way-core\" x=\"" + num(x) + "\" y=\"" + num(top) + "\" width=\"" +
               num(kSkyMarkSize / 2) + "\" height=\"" + num(std::max(bottom - top, 1.0)) +
               "\" fill=\"#8e44ad\" fill-opacity=\"0.8\"/>";
    case SkyItemKind::lunar_eclipse:
    case SkyItemKind::solar_eclipse: {
        const std::string colour = kind == SkyItemKind::lunar_eclipse ? "#a11d1d" : "#e67e22";
        return "<line class=\"eclipse-span\" x1=\"" + num(x) + "\" y1=\"" + num(top) + "\" x2=\"" + num(x) +
               "\" y2=\"" + num(bottom) + "\" stroke=\"" + colour + "\" stroke-width=\"2\"/><circle class=\"" +
               std::string(sky_item_kind_name(kind)) + "\" cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" +
               num(kSkyMarkSize / 2) + "\" fill=\"" + colour + "\" stroke=\"#000000\" stroke-width=\"0.5\"/>";
    }
    case SkyItemKind::meteor_shower: {
        const double r = kSkyMarkSize / 2;
        return "<polygon class=\"meteor-shower\" points=\"" + num(x) + "," + num(y - r) + " " + num(x + r) + "," +
               num(y + r) + " " + num(x - r) + "," + num(y + r) + "\" fill=\"#27ae60\" stroke=\"#000000\" "
               "stroke-width=\"0.5\"/>";
    }
    case SkyItemKind::conjunction:
    case SkyItemKind::opposition:
    case SkyItemKind::elongation: {
        // A diamond: blue for a conjunction, red for an opposition, teal for
        // an elongation.
        const double r = kSkyMarkSize / 2;
        const std::string colour = kind == SkyItemKind::conjunction  ? "#2e86c1"
                                   : kind == SkyItemKind::opposition ? "#c0392b"
                                                                     : "#17a589";
        return "<polygon class=\"" + std::string(sky_item_kind_name(kind)) + "\" points=\"" + num(x) + "," +
               num(y - r) + " " + num(x + r) + "," + num(y) + " " + num(x) + "," + num(y + r) + " " + num(x - r) +
               "," + num(y) + "\" fill=\"" + colour + "\" stroke=\"#000000\" stroke-width=\"0.5\"/>";
    }
    case SkyItemKind::supermoon:
        return "<circle class=\"supermoon\" cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" +
               num(kSkyMarkSize * 0.7) + "\" fill=\"none\" stroke=\"#d4ac0d\" stroke-width=\"2\"/>";
    }
    return "";
}

std::string sky_marks_svg(const YearChart& chart, const Geometry& g)
{
    std::string marks;
    for (const ChartSkyMark& m : chart.sky_marks) {
        const double centre = g.x_of(m.column) + g.column_width / 2;
        const double x = m.kind == SkyItemKind::milky_way_core ? g.x_of(m.column) + g.column_width / 2 : centre;
        marks += "   " + sky_mark(m.kind, x, g.y_of(m.hours), g.y_of(m.begin_hours), g.y_of(m.end_hours)) + "\n";
    }
    return marks.empty() ? std::string() : "  <g class=\"sky-events\">\n" + marks + "  </g>\n";
}

std::string legend_svg(const YearChart& chart, const Geometry& g)
{
    std::string out = "  <g class=\"legend\">\n";
    double x = g.plot_left;
    const double y = g.plot_top + kPlotHeight + kLegendOffset;
    for (std::size_t b = 0; b < kSkyBands; ++b) {
        out += "   <rect class=\"swatch " + std::string(kBandClasses[b]) + "\" x=\"" + num(x) + "\" y=\"" +
               num(y - kLegendSwatch / 2) + "\" width=\"" + num(kLegendSwatch) + "\" height=\"" + num(kLegendSwatch) +
               "\"/>\n";
        out += legend_label(x, y, kBandLabels[b], kLegendSwatch);
    }
    // The second row: the Moon.
    x = g.plot_left;
    double y2 = y + kLegendRowGap;
    for (const std::string_view kind : {std::string_view("moonrise"), std::string_view("moonset")}) {
        out += "   " + moon_mark(kind, x + kLegendSwatch / 2, y2, kLegendSwatch / 2 - 1) + "\n";
        out += legend_label(x, y2, kind == "moonrise" ? "Moonrise" : "Moonset", kLegendSwatch);
    }
    // The Moon's band over night, as bright as a new, a half and a full Moon.
    const double band_width = kLegendSwatch * static_cast<double>(std::size(kLegendMoonlightPercents));
    out += "   <rect class=\"swatch night\" x=\"" + num(x) + "\" y=\"" + num(y2 - kLegendSwatch / 2) + "\" width=\"" +
           num(band_width) + "\" height=\"" + num(kLegendSwatch) + "\"/>\n";
    double swatch_x = x;
    for (const double percent : kLegendMoonlightPercents) {
        out += "   " + moonlit_rect(swatch_x, y2 - kLegendSwatch / 2, kLegendSwatch, kLegendSwatch, percent) + "\n";
        swatch_x += kLegendSwatch;
    }
    out += legend_label(x, y2, "Moon up at night: new, half, full", band_width);
    for (const PrincipalPhase phase : {PrincipalPhase::new_moon, PrincipalPhase::full_moon}) {
        out += "   " + phase_mark(phase, x + kLegendSwatch / 2, y2) + "\n";
        out += legend_label(x, y2, phase == PrincipalPhase::new_moon ? "New moon" : "Full moon", kLegendSwatch);
    }
    // The marks of the asked figures, only in a chart that holds them.
    const auto holds = [&](auto member) {
        return std::any_of(chart.columns.begin(), chart.columns.end(),
                           [&](const ChartColumn& c) { return !(c.*member).empty(); });
    };
    if (holds(&ChartColumn::moon_transit_hours)) {
        out += "   " + transit_tick(x, x + kLegendSwatch, y2) + "\n";
        out += legend_label(x, y2, "Moon transit", kLegendSwatch);
    }
    if (holds(&ChartColumn::solunar_major)) {
        const double strip_width = kLegendSwatch * kSolunarStripPerColumn * 2;
        out += "   " + solunar_strip(x, y2 - kLegendSwatch / 2, strip_width, kLegendSwatch) + "\n";
        out += legend_label(x, y2, "Solunar major period", strip_width);
    }
    // A third row for the planets drawn, only in a chart that holds them.
    double y_note = y2 + kLegendNoteGap;
    if (draws_planets(chart)) {
        x = g.plot_left;
        const double y3 = y2 + kPlanetRowHeight;
        for (std::size_t planet = 0; planet < kPlanets.size(); ++planet) {
            if (draws_planet(chart, planet)) {
                out += "   " + planet_dot(planet, x + kLegendSwatch / 2, y3) + "\n";
                out += legend_label(x, y3, std::string(kPlanetLabels[planet]) + " transit", kLegendSwatch);
            }
        }
        y_note = y3 + kLegendNoteGap;
        y2 = y3;
    }
    // The sky's events, each kind the chart holds, on a row of their own.
    if (!chart.sky_marks.empty()) {
        x = g.plot_left;
        y2 += kLegendRowGap;
        y_note = y2 + kLegendNoteGap;
    }
    for (std::size_t k = 0; k < kSkyItemKinds; ++k) {
        const auto kind = static_cast<SkyItemKind>(k);
        if (std::any_of(chart.sky_marks.begin(), chart.sky_marks.end(),
                        [&](const ChartSkyMark& m) { return m.kind == kind; })) {
            const double cx = x + kLegendSwatch / 2;
            out += "   " + sky_mark(kind, cx, y2, y2 - kLegendSwatch / 2, y2 + kLegendSwatch / 2) + "\n";
            out += legend_label(x, y2, kSkyMarkLabels[k], kLegendSwatch);
        }
    }
    out += ' ';
    out += text_element(g.plot_left, y_note, "",
                        "Twilight: the Sun's centre 0\u20136\u00b0 (civil), 6\u201312\u00b0 (nautical) and "
                        "12\u201318\u00b0 (astronomical) below the horizon; day from sunrise to sunset.");
    out += "  </g>\n";
    return out;
}

}  // namespace

std::string chart_period_text(const RunParameters& p)
{
    if (p.range_days > 0) {
        // A range of dates names its first and last.
        const std::vector<OleDate> dates = period_dates(p);
        if (!dates.empty()) {
            return iso_date(dates.front()) + " to " + iso_date(dates.back());
        }
    }
    if (p.whole_year || p.month < 1 || p.month > 12) {
        return std::to_string(p.year);
    }
    return std::string(month_name(p.month)) + " " + std::to_string(p.year);
}

// The clock of the time axis: "UTC+1", or a named zone's.
std::string chart_clock_label(const YearChart& chart)
{
    if (chart.clock_name.empty()) {
        return utc_offset_text(chart.params.time_zone);
    }
    return chart.saves_daylight ? chart.clock_name + ", daylight saving included" : chart.clock_name;
}

std::string utc_offset_text(double zone_hours)
{
    const long minutes = std::lround(std::fabs(zone_hours) * 60);
    std::string text = "UTC";
    text += (zone_hours < 0 && minutes != 0) ? kMinusSign : std::string_view("+");
    text += std::to_string(minutes / 60);
    if (minutes % 60 != 0) {
        text += ':';
        append_two_digits(text, static_cast<int>(minutes % 60));
    }
    return text;
}

std::string site_text(double latitude, double longitude_west)
{
    return shortest(std::fabs(latitude)) + std::string(kDegreeSign) + (std::signbit(latitude) ? " S, " : " N, ") +
           shortest(std::fabs(longitude_west)) + std::string(kDegreeSign) +
           (std::signbit(longitude_west) ? " E" : " W");
}

// The Moon's upper transits as ticks across their column, and the solunar
// major periods as a strip down its left side; nothing at all (not even an
// empty group) for a chart that was not asked for them, which stays as it
// was. Styled in place, so that the style sheet of every chart stays too.
std::string transits_svg(const YearChart& chart, const Geometry& g)
{
    std::string marks;
    for (std::size_t i = 0; i < chart.columns.size(); ++i) {
        const ChartColumn& column = chart.columns[i];
        for (const HourSpan& span : column.solunar_major) {
            const double top = g.y_of(span.begin_hours);
            marks +=
                "   " +
                solunar_strip(g.x_of(i), top, g.column_width * kSolunarStripPerColumn, g.y_of(span.end_hours) - top) +
                "\n";
        }
        for (const double hours : column.moon_transit_hours) {
            marks += "   " + transit_tick(g.x_of(i), g.x_of(i) + g.column_width, g.y_of(hours)) + "\n";
        }
    }
    return marks.empty() ? std::string() : "  <g class=\"moon-transits\">\n" + marks + "  </g>\n";
}

// Each planet's transits as dots of its colour in the middle of their
// column; nothing for a chart without planets.
std::string planets_svg(const YearChart& chart, const Geometry& g)
{
    std::string marks;
    for (std::size_t i = 0; i < chart.columns.size(); ++i) {
        for (std::size_t planet = 0; planet < kPlanets.size(); ++planet) {
            for (const double hours : chart.columns[i].planet_transit_hours[planet]) {
                marks += "   " + planet_dot(planet, g.x_of(i) + g.column_width / 2, g.y_of(hours)) + "\n";
            }
        }
    }
    return marks.empty() ? std::string() : "  <g class=\"planet-transits\">\n" + marks + "  </g>\n";
}

std::string chart_svg(const YearChart& chart)
{
    const RunParameters& p = chart.params;
    Geometry g = geometry_for(chart.columns.size());
    if (draws_planets(chart)) {
        g.height += kPlanetRowHeight;
    }
    if (!chart.sky_marks.empty()) {
        g.height += kLegendRowGap;  // the sky's events' row of the legend
    }
    const std::string site = chart.site_name.empty()
                                 ? site_text(p.latitude, p.longitude)
                                 : chart.site_name + " (" + site_text(p.latitude, p.longitude) + ")";
    const std::string title = "Sun and Moon at " + site + ", " + chart_period_text(p);
    const std::string subtitle = "One column per " +
                                 std::string(p.by_night ? "night, noon to noon" : "date, midnight to midnight") +
                                 ", in local clock time (" + chart_clock_label(chart) + ")";

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(g.width) + "\" height=\"" + num(g.height) +
           "\" viewBox=\"0 0 " + num(g.width) + " " + num(g.height) +
           "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
    out += "  <title>" + xml_text(title) + "</title>\n";
    out += kStyle;
    out +=
        "  <rect x=\"0\" y=\"0\" width=\"" + num(g.width) + "\" height=\"" + num(g.height) + "\" fill=\"#ffffff\"/>\n";
    out += text_element(g.plot_left, 28, "class=\"title\"", title);
    out += text_element(g.plot_left, 50, "class=\"subtitle\"", subtitle);
    out += columns_svg(chart, g);
    out += moonlight_svg(chart, g);
    out += grid_svg(chart, g);
    out += moon_svg(chart, g);
    out += transits_svg(chart, g);
    out += planets_svg(chart, g);
    out += sky_marks_svg(chart, g);
    out += phases_svg(chart, g);
    out += axes_svg(chart, g);
    out += legend_svg(chart, g);
    out += "</svg>\n";
    return out;
}

}  // namespace velnor
