#pragma once

#include <string>

#include "formats/almanac_pages.h"
#include "formats/page_marks.h"
#include "formats/year_chart.h"

namespace velnor {

// --format pdf: the bytes of the document of `drawing`, made by
// velnor-pdf.so (Cairo and Pango), loaded at the first call, with `title`
// in its metadata. Safe to call from several threads at once. Throws
// std::runtime_error naming the module when it cannot be loaded, or with
// Cairo's reason when the document cannot be made.
std::string pdf_text(const PageDrawing& drawing, const std::string& title);

// The printed almanac of `table` on `paper`, a page per month and `chart`
// last (almanac_layout, almanac_drawing), as pdf_text makes it.
std::string almanac_pdf(const DataTable& table, const YearChart& chart, Paper paper);

}  // namespace velnor
