#include "formats/chart_page.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dates/calendar.h"
#include "dates/month_names.h"
#include "dates/two_digits.h"
#include "dates/time_units.h"
#include "formats/chart_svg.h"
#include "tables/clock_text.h"

namespace velnor {

namespace {

// chart_svg's fills, darkest first: even steps of grey, so that a print
// in grey keeps the five bands apart.
constexpr std::array<MarkColour, kSkyBands> kBandColours = {
    {{0.039, 0.086, 0.188}, {0.180, 0.310, 0.502}, {0.353, 0.522, 0.741}, {0.639, 0.761, 0.902}, {1.0, 0.957, 0.784}}};
constexpr std::array<std::string_view, kSkyBands> kBandLabels = {"Night", "Astronomical", "Nautical", "Civil", "Day"};
constexpr MarkColour kMoonlight{0.910, 0.933, 1.0};
constexpr MarkColour kTransit{0.761, 0.255, 0.047};
constexpr MarkColour kSolunar{0.165, 0.616, 0.561, 0.6};
constexpr MarkColour kBlack{0, 0, 0};
constexpr MarkColour kWhite{1, 1, 1};
constexpr MarkColour kGrid{0.5, 0.5, 0.5, 0.7};
constexpr double kMoonlightLeast = 0.1;
constexpr double kMoonlightRange = 0.5;
constexpr double kPercent = 100;
constexpr double kMargin = 36;
constexpr double kAxisRoom = 34;     // left of the plot, for the hours
constexpr double kPlotTop = 100;     // under the title and subtitle
constexpr double kPlotShare = 0.62;  // of the sheet's height
constexpr double kTitleSize = 16;
constexpr double kTextSize = 8;
constexpr double kPhaseRadius = 2.6;
constexpr double kSwatch = 9;
constexpr int kHourStep = 2;
// The Moon's marks: equilateral triangles whose half base follows the
// column's width within these bounds.
constexpr double kMoonMarkPerColumn = 0.9;
constexpr double kSmallestMoonMark = 1.1;
constexpr double kLargestMoonMark = 4;
constexpr double kSolunarShare = 0.3;
// Each band reaches this far into the next column, which is drawn over it:
// no seams between columns at any zoom.
constexpr double kOverlap = 0.3;

struct Plot {
    double left;
    double top;
    double width;
    double height;
    double column_width;
    double x_of(std::size_t column) const { return left + static_cast<double>(column) * column_width; }
    double y_of(double hours) const { return top + hours / kHoursPerDay * height; }
};

PageMark triangle(double cx, double cy, double half, bool rise)
{
    PageMark mark;
    mark.kind = MarkKind::polygon;
    const double height = half * std::sqrt(3.0);
    const double direction = rise ? 1.0 : -1.0;
    mark.points = {{cx, cy - direction * height * 2 / 3},
                   {cx + half, cy + direction * height / 3},
                   {cx - half, cy + direction * height / 3}};
    mark.fill = kWhite;
    mark.stroke = kBlack;
    mark.stroke_width = std::min(0.5, half / 3);
    return mark;
}

MarkColour moonlight(double illuminated_percent)
{
    MarkColour colour = kMoonlight;
    colour.alpha = kMoonlightLeast + kMoonlightRange * illuminated_percent / kPercent;
    return colour;
}

PageMark disc(double cx, double cy, double radius, bool dark)
{
    PageMark mark;
    mark.kind = MarkKind::circle;
    mark.x = cx;
    mark.y = cy;
    mark.width = radius;
    mark.fill = dark ? kBlack : kWhite;
    mark.stroke = kBlack;
    mark.stroke_width = 0.6;
    return mark;
}

void append_columns(std::vector<PageMark>& marks, const YearChart& chart, const Plot& plot)
{
    const std::size_t n = chart.columns.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ChartColumn& column = chart.columns[i];
        const double overlap = i + 1 < n ? kOverlap : 0.0;
        for (const BandSpan& span : column.bands) {
            const double top = plot.y_of(span.begin_hours);
            marks.push_back(rect_mark(plot.x_of(i), top, plot.column_width + overlap, plot.y_of(span.end_hours) - top,
                                      kBandColours[static_cast<std::size_t>(span.band)]));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const ChartColumn& column = chart.columns[i];
        for (const HourSpan& span : column.moonlit_night) {
            const double top = plot.y_of(span.begin_hours);
            marks.push_back(rect_mark(plot.x_of(i), top, plot.column_width, plot.y_of(span.end_hours) - top,
                                      moonlight(column.moon_illuminated_percent)));
        }
    }
}

void append_grid(std::vector<PageMark>& marks, const YearChart& chart, const Plot& plot)
{
    for (int h = kHourStep; h < kHoursPerDay; h += kHourStep) {
        marks.push_back(line_mark(plot.left, plot.y_of(h), plot.left + plot.width, plot.y_of(h), kGrid, 0.4));
    }
    if (chart.params.whole_year) {
        for (std::size_t i = 1; i < chart.columns.size(); ++i) {
            const auto fields = fields_from_ole(chart.columns[i].date.value);
            if (fields && fields->day == 1) {
                marks.push_back(line_mark(plot.x_of(i), plot.top, plot.x_of(i), plot.top + plot.height, kGrid, 0.4));
            }
        }
    }
}

void append_moon(std::vector<PageMark>& marks, const YearChart& chart, const Plot& plot)
{
    const double half = std::clamp(plot.column_width * kMoonMarkPerColumn, kSmallestMoonMark, kLargestMoonMark);
    for (std::size_t i = 0; i < chart.columns.size(); ++i) {
        const ChartColumn& column = chart.columns[i];
        const double cx = plot.x_of(i) + plot.column_width / 2;
        for (const HourSpan& span : column.solunar_major) {
            const double top = plot.y_of(span.begin_hours);
            marks.push_back(rect_mark(plot.x_of(i), top, plot.column_width * kSolunarShare,
                                      plot.y_of(span.end_hours) - top, kSolunar));
        }
        for (const double h : column.moon_transit_hours) {
            marks.push_back(
                line_mark(plot.x_of(i), plot.y_of(h), plot.x_of(i) + plot.column_width, plot.y_of(h), kTransit, 1));
        }
        for (const double h : column.moonrise_hours) {
            marks.push_back(triangle(cx, plot.y_of(h), half, true));
        }
        for (const double h : column.moonset_hours) {
            marks.push_back(triangle(cx, plot.y_of(h), half, false));
        }
    }
    for (const ChartPhase& phase : chart.phases) {
        marks.push_back(disc(plot.x_of(phase.column) + plot.column_width / 2, plot.top + plot.height + 6, kPhaseRadius,
                             phase.phase == PrincipalPhase::new_moon));
    }
}

void append_axes(std::vector<PageMark>& marks, const YearChart& chart, const Plot& plot)
{
    marks.push_back(rect_mark(plot.left, plot.top, plot.width, plot.height, std::nullopt, kBlack, 0.8));
    const int start = static_cast<int>(column_start_hour(chart.params.by_night));
    for (int h = 0; h <= kHoursPerDay; h += kHourStep) {
        std::string label;
        append_two_digits(label, (start + h) % static_cast<int>(kHoursPerDay));
        label += ":00";
        marks.push_back(text_mark(plot.left - kAxisRoom, plot.y_of(h) - kTextSize * 0.6, kAxisRoom - 4, label,
                                  MarkFont::sans, kTextSize, MarkAlign::right));
    }
    const double label_y = plot.top + plot.height + 12;
    std::size_t first = 0;
    for (std::size_t i = 1; i <= chart.columns.size(); ++i) {
        const auto fields = i < chart.columns.size() ? fields_from_ole(chart.columns[i].date.value) : std::nullopt;
        const auto at = fields_from_ole(chart.columns[first].date.value);
        if (!at) {
            first = i;
            continue;
        }
        if (chart.params.whole_year) {
            if (i < chart.columns.size() && (!fields || fields->day != 1)) {
                continue;
            }
            marks.push_back(text_mark(plot.x_of(first), label_y, plot.x_of(i) - plot.x_of(first),
                                      std::string(month_abbreviation(at->month)), MarkFont::sans, kTextSize,
                                      MarkAlign::centre));
        } else if (at->day == 1 || at->day % 5 == 0) {
            marks.push_back(text_mark(plot.x_of(first) - 10, label_y, plot.column_width + 20, std::to_string(at->day),
                                      MarkFont::sans, kTextSize, MarkAlign::centre));
        }
        first = i;
    }
}

void append_key(std::vector<PageMark>& marks, const YearChart& chart, double left, double y, double width)
{
    double x = left;
    for (std::size_t b = 0; b < kSkyBands; ++b) {
        marks.push_back(rect_mark(x, y, kSwatch, kSwatch, kBandColours[b], kBlack, 0.5));
        marks.push_back(text_mark(x + kSwatch + 4, y, 80, std::string(kBandLabels[b]), MarkFont::sans, kTextSize));
        x += width / kSkyBands;
    }
    y += 2 * kSwatch;
    x = left;
    marks.push_back(triangle(x + kSwatch / 2, y + kSwatch / 2, kSwatch / 2 - 1, true));
    marks.push_back(text_mark(x + kSwatch + 4, y, 80, "Moonrise", MarkFont::sans, kTextSize));
    x += width / kSkyBands;
    marks.push_back(triangle(x + kSwatch / 2, y + kSwatch / 2, kSwatch / 2 - 1, false));
    marks.push_back(text_mark(x + kSwatch + 4, y, 80, "Moonset", MarkFont::sans, kTextSize));
    x += width / kSkyBands;
    marks.push_back(disc(x + kSwatch / 2, y + kSwatch / 2, kPhaseRadius, true));
    marks.push_back(text_mark(x + kSwatch + 4, y, 80, "New moon", MarkFont::sans, kTextSize));
    x += width / kSkyBands;
    marks.push_back(disc(x + kSwatch / 2, y + kSwatch / 2, kPhaseRadius, false));
    marks.push_back(text_mark(x + kSwatch + 4, y, 80, "Full moon", MarkFont::sans, kTextSize));
    x += width / kSkyBands;
    marks.push_back(rect_mark(x, y, kSwatch, kSwatch, kBandColours[0]));
    marks.push_back(rect_mark(x, y, kSwatch, kSwatch, moonlight(kPercent)));
    marks.push_back(text_mark(x + kSwatch + 4, y, 100, "Moon up at night", MarkFont::sans, kTextSize));
    y += 2 * kSwatch;
    x = left;
    const auto holds = [&](auto member) {
        return std::any_of(chart.columns.begin(), chart.columns.end(),
                           [&](const ChartColumn& c) { return !(c.*member).empty(); });
    };
    if (holds(&ChartColumn::moon_transit_hours)) {
        marks.push_back(line_mark(x, y + kSwatch / 2, x + kSwatch, y + kSwatch / 2, kTransit, 1.5));
        marks.push_back(text_mark(x + kSwatch + 4, y, 100, "Moon's transit", MarkFont::sans, kTextSize));
        x += width / kSkyBands;
    }
    if (holds(&ChartColumn::solunar_major)) {
        marks.push_back(rect_mark(x, y, kSwatch / 2, kSwatch, kSolunar));
        marks.push_back(text_mark(x + kSwatch + 4, y, 140, "Solunar major period", MarkFont::sans, kTextSize));
    }
    y += 2 * kSwatch;
    marks.push_back(text_mark(left, y, width,
                              "Twilight: the Sun's centre 0\u20136\u00b0 (civil), 6\u201312\u00b0 (nautical) and "
                              "12\u201318\u00b0 (astronomical) below the horizon; day from sunrise to sunset.",
                              MarkFont::sans, kTextSize));
}

}  // namespace

void append_chart_page(std::vector<PageMark>& marks, const YearChart& chart, PaperSize paper)
{
    PageMark sheet;
    sheet.kind = MarkKind::page;
    marks.push_back(sheet);
    const RunParameters& p = chart.params;
    const double width = paper.width_pt - 2 * kMargin;
    // The title on one line, the month pages' way: the site, the period
    // at the right; the coordinates and what the columns show under it.
    const std::string coordinates = site_text(p.latitude, p.longitude);
    marks.push_back(text_mark(kMargin, kMargin, width * 0.75, chart.site_name.empty() ? coordinates : chart.site_name,
                              MarkFont::sans_bold, kTitleSize));
    marks.push_back(
        text_mark(kMargin, kMargin, width, chart_period_text(p), MarkFont::sans_bold, kTitleSize, MarkAlign::right));
    marks.push_back(text_mark(kMargin, kMargin + kTitleSize + 8, width,
                              (chart.site_name.empty() ? std::string() : coordinates + "  \u00b7  ") +
                                  "Sun and Moon, one column per " +
                                  (p.by_night ? "night, noon to noon" : "date, midnight to midnight") +
                                  "; down each, the clock time (" + chart_clock_label(chart) + ")",
                              MarkFont::sans, kTextSize + 1));
    const std::size_t n = std::max<std::size_t>(1, chart.columns.size());
    Plot plot{kMargin + kAxisRoom, kPlotTop, width - kAxisRoom, paper.height_pt * kPlotShare, 0};
    plot.column_width = plot.width / static_cast<double>(n);
    append_columns(marks, chart, plot);
    append_grid(marks, chart, plot);
    append_moon(marks, chart, plot);
    append_axes(marks, chart, plot);
    append_key(marks, chart, plot.left, plot.top + plot.height + 34, plot.width);
}

}  // namespace velnor
