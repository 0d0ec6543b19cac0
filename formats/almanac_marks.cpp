#include "formats/almanac_marks.h"

#include "formats/chart_page.h"

namespace velnor {

namespace {

constexpr MarkColour kBlack{0, 0, 0};
constexpr MarkColour kWhite{1, 1, 1};
constexpr MarkColour kRule{0.55, 0.55, 0.55};
constexpr MarkColour kTitleBand{0.88, 0.90, 0.94};
constexpr MarkColour kWeekend{0.95, 0.95, 0.95};
// The Sun (or the Moon) up all the row: the chart's day; down all of it:
// the chart's astronomical twilight, dark enough to tell apart in grey.
constexpr MarkColour kUp{1.0, 0.957, 0.784};
constexpr MarkColour kDown{0.18, 0.31, 0.50};
constexpr double kTitleSize = 16;
constexpr double kSiteSize = 9.5;
constexpr double kNoteSize = 7.5;
constexpr double kTitleLine = 20;
constexpr double kSiteLine = 13;
// Pango's line is about 1.17 of its size in DejaVu: the text's top sits
// that much above its baseline's row, centred here in each row.
constexpr double kLineHeight = 1.17;
constexpr double kHairline = 0.4;
constexpr double kRuleWidth = 0.8;
constexpr double kDiscShare = 0.36;  // the Moon's radius, of the row height
constexpr double kPhaseOutline = 1.1;
constexpr double kPlainOutline = 0.35;
constexpr double kFooterGap = 10;
constexpr double kPhaseLine = 11;
constexpr double kPhaseDisc = 3.4;

double centred_top(double top, double height, double size)
{
    return top + (height - kLineHeight * size) / 2;
}

// The lit fraction and side a principal phase is drawn with.
MoonDrawing phase_drawing(PrincipalPhase phase, bool southern)
{
    switch (phase) {
    case PrincipalPhase::new_moon:
        return {0, true};
    case PrincipalPhase::first_quarter:
        return {0.5, !southern};
    case PrincipalPhase::full_moon:
        return {1, true};
    case PrincipalPhase::last_quarter:
        break;
    }
    return {0.5, southern};
}

void append_heading(std::vector<PageMark>& marks, const AlmanacLayout& layout, const MonthPage& page)
{
    const double left = layout.margin_pt;
    const double width = layout.paper.width_pt - 2 * layout.margin_pt;
    double y = layout.margin_pt;
    marks.push_back(text_mark(left, y, width, layout.site_title, MarkFont::sans_bold, kTitleSize));
    marks.push_back(text_mark(left, y, width, page.title, MarkFont::sans_bold, kTitleSize, MarkAlign::right));
    y += kTitleLine + 2;
    for (const std::string& line : layout.site_lines) {
        marks.push_back(text_mark(left, y, width, line, MarkFont::sans, kSiteSize));
        y += kSiteLine;
    }
    marks.push_back(text_mark(left, y, width, page.clock, MarkFont::sans, kSiteSize));
}

void append_column_titles(std::vector<PageMark>& marks, const AlmanacLayout& layout)
{
    const double size = layout.font_size_pt;
    const double height = layout.row_height_pt;
    const double top = layout.table_top_pt - 2 * height;
    const double left = layout.margin_pt;
    const double right = layout.paper.width_pt - layout.margin_pt;
    marks.push_back(rect_mark(left, top, right - left, 2 * height, kTitleBand));
    marks.push_back(text_mark(left, centred_top(top + height / 2, height, size), layout.date_column_width_pt,
                              layout.date_title, MarkFont::sans_bold, size, MarkAlign::centre));
    marks.push_back(text_mark(layout.moon_column_x_pt, centred_top(top + height / 2, height, size),
                              layout.moon_column_width_pt, "Moon", MarkFont::sans_bold, size, MarkAlign::centre));
    for (const PrintedColumn& column : layout.columns) {
        marks.push_back(text_mark(column.x_pt, centred_top(top, height, size), column.width_pt, column.group,
                                  MarkFont::sans_bold, size, MarkAlign::centre));
        marks.push_back(text_mark(column.x_pt, centred_top(top + height, height, size), column.width_pt, column.title,
                                  MarkFont::sans, size, MarkAlign::centre));
    }
    marks.push_back(line_mark(left, top, right, top, kBlack, kRuleWidth));
    marks.push_back(line_mark(left, layout.table_top_pt, right, layout.table_top_pt, kBlack, kRuleWidth));
}

void append_rows(std::vector<PageMark>& marks, const AlmanacLayout& layout, const MonthPage& page)
{
    const double size = layout.font_size_pt;
    const double height = layout.row_height_pt;
    const double left = layout.margin_pt;
    const double right = layout.paper.width_pt - layout.margin_pt;
    double top = layout.table_top_pt;
    for (std::size_t r = 0; r < page.rows.size(); ++r, top += height) {
        const PrintedRow& row = page.rows[r];
        if (row.weekend) {
            marks.push_back(rect_mark(left, top, right - left, height, kWeekend));
        }
        const double text_top = centred_top(top, height, size);
        marks.push_back(
            text_mark(left, text_top, layout.date_column_width_pt, row.date, MarkFont::mono, size, MarkAlign::centre));
        const MoonDrawing moon = row.phase ? phase_drawing(*row.phase, layout.southern) : row.moon;
        append_moon_disc(marks, layout.moon_column_x_pt + layout.moon_column_width_pt / 2, top + height / 2,
                         kDiscShare * height, moon.illuminated_fraction, moon.lit_right,
                         row.phase ? kPhaseOutline : kPlainOutline);
        for (std::size_t c = 0; c < layout.columns.size(); ++c) {
            const PrintedColumn& column = layout.columns[c];
            const PrintedCell& cell = row.cells[c];
            MarkColour colour = kBlack;
            if (cell.kind == CellKind::up || cell.kind == CellKind::down) {
                const double inset = height * 0.12;
                marks.push_back(rect_mark(column.x_pt + inset, top + inset, column.width_pt - 2 * inset,
                                          height - 2 * inset, cell.kind == CellKind::up ? kUp : kDown));
                colour = cell.kind == CellKind::up ? kBlack : kWhite;
            }
            marks.push_back(text_mark(column.x_pt, text_top, column.width_pt, cell.text, MarkFont::mono, size,
                                      MarkAlign::centre, colour));
        }
        // A firmer rule every fifth row guides the eye across.
        const bool fifth = (r + 1) % 5 == 0;
        marks.push_back(line_mark(left, top + height, right, top + height, fifth ? kBlack : kRule,
                                  fifth ? kHairline * 1.5 : kHairline * 0.6));
    }
    // Column rules, the full height of the table and its titles.
    const double title_top = layout.table_top_pt - 2 * height;
    marks.push_back(line_mark(layout.moon_column_x_pt, title_top, layout.moon_column_x_pt, top, kRule, kHairline));
    for (const PrintedColumn& column : layout.columns) {
        marks.push_back(line_mark(column.x_pt, title_top, column.x_pt, top, kRule, kHairline));
    }
    marks.push_back(line_mark(left, top, right, top, kBlack, kRuleWidth));
}

void append_footer(std::vector<PageMark>& marks, const AlmanacLayout& layout, const MonthPage& page, int number)
{
    const double left = layout.margin_pt;
    const double width = layout.paper.width_pt - 2 * layout.margin_pt;
    double y = layout.table_top_pt + kAlmanacRowsPerPage * layout.row_height_pt + kFooterGap;
    const double half = width / 2;
    for (std::size_t i = 0; i < page.phases.size(); ++i) {
        const PrintedPhase& phase = page.phases[i];
        const double x = left + (i % 2 == 0 ? 0 : half);
        if (phase.phase) {
            const MoonDrawing moon = phase_drawing(*phase.phase, layout.southern);
            append_moon_disc(marks, x + kPhaseDisc, y + kPhaseLine / 2 - 1, kPhaseDisc, moon.illuminated_fraction,
                             moon.lit_right, kPlainOutline);
        }
        marks.push_back(text_mark(x + 3 * kPhaseDisc, y, half, phase.text, MarkFont::mono, kNoteSize + 0.5));
        if (i % 2 == 1 || i + 1 == page.phases.size()) {
            y += kPhaseLine;
        }
    }
    y += 3;
    marks.push_back(rect_mark(left, y + 1, 14, 7, kUp, kBlack, kHairline));
    marks.push_back(text_mark(left + 17, y, width,
                              "up: above its horizon (a twilight: the Sun above its depth) all the row", MarkFont::sans,
                              kNoteSize));
    y += kPhaseLine;
    marks.push_back(rect_mark(left, y + 1, 14, 7, kDown, kBlack, kHairline));
    marks.push_back(text_mark(left + 17, y, width,
                              "down: below it all the row.   \u2013: the other of the pair falls on another row",
                              MarkFont::sans, kNoteSize));
    if (!layout.left_out.empty()) {
        std::string note = "No room on the sheet for:";
        for (const std::string& title : layout.left_out) {
            note += " " + title + (&title == &layout.left_out.back() ? "" : ",");
        }
        y += kPhaseLine;
        marks.push_back(text_mark(left, y, width, note + " (the CSV holds them)", MarkFont::sans, kNoteSize));
    }
    marks.push_back(text_mark(left, layout.paper.height_pt - layout.margin_pt / 2 - kNoteSize, width,
                              std::to_string(number), MarkFont::sans, kNoteSize, MarkAlign::centre));
}

}  // namespace

PageDrawing almanac_drawing(const AlmanacLayout& layout, const YearChart& chart)
{
    PageDrawing drawing{layout.paper, {}};
    std::vector<PageMark>& marks = drawing.marks;
    int number = 1;
    for (const MonthPage& page : layout.months) {
        PageMark sheet;
        sheet.kind = MarkKind::page;
        marks.push_back(sheet);
        append_heading(marks, layout, page);
        append_column_titles(marks, layout);
        append_rows(marks, layout, page);
        append_footer(marks, layout, page, number++);
    }
    append_chart_page(marks, chart, layout.paper);
    return drawing;
}

}  // namespace velnor
