#include "run/pdf_text.h"

#include <array>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "formats/almanac_marks.h"
#include "formats/chart_svg.h"
#include "pdf_export/pdf_module_abi.h"
#include "run/module_sink.h"
#include "run/modules.h"

namespace velnor {

namespace {

constexpr std::size_t kReasonSize = 256;

const char* font_name(MarkFont font)
{
    switch (font) {
    case MarkFont::sans:
        return "DejaVu Sans";
    case MarkFont::sans_bold:
        return "DejaVu Sans Bold";
    case MarkFont::mono:
        return "DejaVu Sans Mono";
    case MarkFont::mono_bold:
        break;
    }
    return "DejaVu Sans Mono Bold";
}

int kind_of(MarkKind kind)
{
    switch (kind) {
    case MarkKind::page:
        return VELNOR_PDF_PAGE;
    case MarkKind::text:
        return VELNOR_PDF_TEXT;
    case MarkKind::rect:
        return VELNOR_PDF_RECT;
    case MarkKind::line:
        return VELNOR_PDF_LINE;
    case MarkKind::polygon:
        return VELNOR_PDF_POLYGON;
    case MarkKind::circle:
        break;
    }
    return VELNOR_PDF_CIRCLE;
}

void set_colour(const std::optional<MarkColour>& colour, int& has, double (&out)[4])
{
    has = colour ? 1 : 0;
    const MarkColour c = colour.value_or(MarkColour{0, 0, 0, 0});
    out[0] = c.red;
    out[1] = c.green;
    out[2] = c.blue;
    out[3] = c.alpha;
}

}  // namespace

std::string pdf_text(const PageDrawing& drawing, const std::string& title)
{
    const auto write = module_function<velnor_pdf_document_function>(Module::pdf, kPdfDocumentSymbol);
    // Each polygon's points as the flat x, y pairs the module reads; kept
    // until the call returns.
    std::vector<std::vector<double>> points(drawing.marks.size());
    std::vector<velnor_pdf_mark> marks;
    marks.reserve(drawing.marks.size());
    for (std::size_t i = 0; i < drawing.marks.size(); ++i) {
        const PageMark& m = drawing.marks[i];
        for (const auto& [x, y] : m.points) {
            points[i].push_back(x);
            points[i].push_back(y);
        }
        velnor_pdf_mark mark{};
        mark.kind = kind_of(m.kind);
        mark.x = m.x;
        mark.y = m.y;
        mark.width = m.width;
        mark.height = m.height;
        set_colour(m.fill, mark.has_fill, mark.fill);
        set_colour(m.stroke, mark.has_stroke, mark.stroke);
        mark.stroke_width = m.stroke_width;
        mark.font = font_name(m.font);
        mark.font_size = m.font_size;
        mark.align = m.align == MarkAlign::centre  ? VELNOR_PDF_CENTRE
                     : m.align == MarkAlign::right ? VELNOR_PDF_RIGHT
                                                   : VELNOR_PDF_LEFT;
        mark.text = m.text.c_str();
        mark.points = points[i].data();
        mark.point_count = m.points.size();
        marks.push_back(mark);
    }
    std::string bytes;
    auto take = [&bytes](const velnor_pdf_bytes* piece) {
        bytes.append(reinterpret_cast<const char*>(piece->data), piece->length);
    };
    std::array<char, kReasonSize> reason{};
    // Fontconfig and Pango's font map are shared by every call.
    const std::lock_guard<std::mutex> lock(module_turns(Module::pdf));
    if (write(drawing.paper.width_pt, drawing.paper.height_pt, title.c_str(), marks.data(), marks.size(),
              sink_to<velnor_pdf_bytes>(take), reason.data(), reason.size()) != VELNOR_PDF_WRITTEN) {
        throw std::runtime_error(std::string("the PDF could not be made: ") + reason.data());
    }
    return bytes;
}

std::string almanac_pdf(const DataTable& table, const YearChart& chart, Paper paper)
{
    const std::string zone = table.clock.name();
    const AlmanacLayout layout = almanac_layout(table, paper, zone);
    const std::string title = "Sun and Moon at " + layout.site_title + ", " + chart_period_text(table.params);
    return pdf_text(almanac_drawing(layout, chart), title);
}

}  // namespace velnor
