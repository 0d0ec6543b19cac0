#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/almanac_pages.h"

namespace velnor {

// A printed document as the marks on its pages, in PostScript points from
// the sheet's top left corner, y down: what a drawing library paints one
// by one, deciding nothing itself.

struct MarkColour {
    double red;
    double green;
    double blue;
    double alpha = 1;
};

enum class MarkKind {
    page,     // begins the next sheet (the first mark of every one)
    text,     // `text` in the box x, y (its top), width, set by `align`
    rect,     // x, y, width, height
    line,     // from x, y to x + width, y + height
    polygon,  // `points`, closed
    circle,   // centre x, y, radius width
};

enum class MarkFont { sans, sans_bold, mono, mono_bold };
enum class MarkAlign { left, centre, right };

struct PageMark {
    MarkKind kind = MarkKind::rect;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // The inside (the text's colour); none for an outline only.
    std::optional<MarkColour> fill;
    // The outline (a line's colour) and its width; none for no outline.
    std::optional<MarkColour> stroke;
    double stroke_width = 0;
    MarkFont font = MarkFont::sans;
    double font_size = 0;
    MarkAlign align = MarkAlign::left;
    std::string text;
    std::vector<std::pair<double, double>> points;
};

struct PageDrawing {
    PaperSize paper;
    std::vector<PageMark> marks;
};

// Builders of the marks, for the pages' drawers.
PageMark text_mark(double x, double y, double width, const std::string& text, MarkFont font, double size,
                   MarkAlign align = MarkAlign::left, MarkColour colour = {0, 0, 0});
PageMark rect_mark(double x, double y, double width, double height, std::optional<MarkColour> fill,
                   std::optional<MarkColour> stroke = std::nullopt, double stroke_width = 0);
PageMark line_mark(double x1, double y1, double x2, double y2, MarkColour colour, double width);

// The lit and the dark part of the Moon's disc of `radius` centred at x,
// y, lit on the right side (`lit_right`) or the left: the whole disc
// dark, then the lit part over it, then the outline.
void append_moon_disc(std::vector<PageMark>& marks, double x, double y, double radius, double illuminated_fraction,
                      bool lit_right, double outline_width);

}  // namespace velnor
