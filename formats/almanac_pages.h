#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/principal_phases.h"
#include "formats/data_table.h"

namespace velnor {

// The printed almanac's pages as a model: a page per month of the run,
// each a table of its dates with the chosen events and figures, the Moon
// drawn on every row and its phases listed under the table. Where things
// go on the sheet and what each cell says is decided here; almanac_marks
// turns it into what is drawn.

enum class Paper { a4, letter };

// The most rows a month's table holds: the room its page keeps for them.
inline constexpr int kAlmanacRowsPerPage = 31;

// The sheet in PostScript points, portrait.
struct PaperSize {
    double width_pt;
    double height_pt;
};
PaperSize paper_size(Paper paper);

// "a4" or "letter", in any case; nullopt for any other.
std::optional<Paper> parse_paper(std::string_view text);

// How a cell reads: an event's clock time, a figure, no event because
// the body (or the Sun, for a twilight) stays above, or below, its
// threshold the whole row, or none because the other crossing of the
// pair falls outside the row.
enum class CellKind { time, figure, up, down, none };

struct PrintedCell {
    CellKind kind = CellKind::none;
    std::string text;
};

// A column: two lines of title, its left edge and width on the sheet.
struct PrintedColumn {
    std::string group;  // "Sun", "Moon", "Civil", ...
    std::string title;  // "rise", "dawn", "transit", ...
    double x_pt;
    double width_pt;
};

// The Moon of a row as drawn: its lit fraction (0 to 1) and whether its
// right side is the lit one, as it is while it waxes seen from the
// northern hemisphere, and while it wanes seen from the southern.
struct MoonDrawing {
    double illuminated_fraction;
    bool lit_right;
};

struct PrintedRow {
    std::string date;                // "Fr  1"; by night the evening's date
    bool weekend;                    // Saturday or Sunday, shaded
    std::vector<PrintedCell> cells;  // in the order of the columns
    MoonDrawing moon;
    // The principal phase that falls on the row's date, if any.
    std::optional<PrincipalPhase> phase;
};

// A phase (or a season, an apsis) of the month as listed under its table.
struct PrintedPhase {
    std::optional<PrincipalPhase> phase;  // nullopt for a season or apsis
    std::string text;                     // "Full moon  Th 21  14:22:05"
};

struct MonthPage {
    int month;          // 1..12
    std::string title;  // "January 2027"
    std::string clock;  // "Europe/London, UTC+00:00; UTC+01:00 from Su 28"
    std::vector<PrintedRow> rows;
    std::vector<PrintedPhase> phases;
};

// What the heading of every page says of the site and the run.
struct AlmanacSite {
    std::string place_name;  // "" when given by coordinates
};

struct AlmanacLayout {
    PaperSize paper;
    double margin_pt;
    double font_size_pt;  // of the table's cells
    double row_height_pt;
    double table_top_pt;  // the top of the first row, under the titles
    double moon_column_x_pt;
    double moon_column_width_pt;
    bool southern;           // a site south of the equator, which sees the Moon turned round
    std::string site_title;  // "Falmouth" or the coordinates
    // The coordinates under a place's name, the height of eye and the air
    // when they are not the standard's.
    std::vector<std::string> site_lines;
    std::vector<PrintedColumn> columns;  // after the date's
    // The titles of the columns there was no room for even in the
    // smallest font, the last ones asked; said under the table.
    std::vector<std::string> left_out;
    double date_column_width_pt;
    std::string date_title;  // "Date", by night "Night" (begun on its evening)
    std::vector<MonthPage> months;
};

// The almanac of `table` (its chosen events and the figures' columns that
// are times or numbers) on `paper`. The cell font shrinks until every
// column fits the sheet's width; the rows share the height left under the
// headings. `zone_name` names the clock ("" for a fixed offset).
AlmanacLayout almanac_layout(const DataTable& table, Paper paper, const std::string& zone_name);

}  // namespace velnor
