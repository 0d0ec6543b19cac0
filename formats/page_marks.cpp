#include "formats/page_marks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velnor {

namespace {

// Points along each edge of the lit part: smooth at the sizes printed.
constexpr int kDiscSteps = 24;
constexpr MarkColour kDarkMoon{0.22, 0.22, 0.25};
constexpr MarkColour kLitMoon{1, 1, 1};
constexpr MarkColour kOutline{0, 0, 0};

}  // namespace

PageMark text_mark(double x, double y, double width, const std::string& text, MarkFont font, double size,
                   MarkAlign align, MarkColour colour)
{
    PageMark mark;
    mark.kind = MarkKind::text;
    mark.x = x;
    mark.y = y;
    mark.width = width;
    mark.text = text;
    mark.font = font;
    mark.font_size = size;
    mark.align = align;
    mark.fill = colour;
    return mark;
}

PageMark rect_mark(double x, double y, double width, double height, std::optional<MarkColour> fill,
                   std::optional<MarkColour> stroke, double stroke_width)
{
    PageMark mark;
    mark.kind = MarkKind::rect;
    mark.x = x;
    mark.y = y;
    mark.width = width;
    mark.height = height;
    mark.fill = fill;
    mark.stroke = stroke;
    mark.stroke_width = stroke_width;
    return mark;
}

PageMark line_mark(double x1, double y1, double x2, double y2, MarkColour colour, double width)
{
    PageMark mark;
    mark.kind = MarkKind::line;
    mark.x = x1;
    mark.y = y1;
    mark.width = x2 - x1;
    mark.height = y2 - y1;
    mark.stroke = colour;
    mark.stroke_width = width;
    return mark;
}

void append_moon_disc(std::vector<PageMark>& marks, double x, double y, double radius, double illuminated_fraction,
                      bool lit_right, double outline_width)
{
    PageMark disc;
    disc.kind = MarkKind::circle;
    disc.x = x;
    disc.y = y;
    disc.width = radius;
    disc.fill = kDarkMoon;
    marks.push_back(disc);
    // The lit limb from the top round to the bottom, then back up along the
    // terminator, an ellipse half as wide as the disc is lit less one half:
    // on the limb's side for a crescent, across the centre for a gibbous Moon.
    const double side = lit_right ? 1 : -1;
    const double terminator = radius * (1 - 2 * std::clamp(illuminated_fraction, 0.0, 1.0));
    PageMark lit;
    lit.kind = MarkKind::polygon;
    lit.fill = kLitMoon;
    for (int i = 0; i <= kDiscSteps; ++i) {
        const double t = std::numbers::pi * (static_cast<double>(i) / kDiscSteps - 0.5);
        lit.points.emplace_back(x + side * radius * std::cos(t), y + radius * std::sin(t));
    }
    for (int i = kDiscSteps; i >= 0; --i) {
        const double t = std::numbers::pi * (static_cast<double>(i) / kDiscSteps - 0.5);
        lit.points.emplace_back(x + side * terminator * std::cos(t), y + radius * std::sin(t));
    }
    marks.push_back(std::move(lit));
    PageMark outline = disc;
    outline.fill.reset();
    outline.stroke = kOutline;
    outline.stroke_width = outline_width;
    marks.push_back(outline);
}

}  // namespace velnor
