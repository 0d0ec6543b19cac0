#pragma once

#include "formats/almanac_pages.h"
#include "formats/page_marks.h"
#include "formats/year_chart.h"

namespace velnor {

// The printed almanac drawn: a page per month of `layout`, then the
// period's chart (chart_page_marks) as its last page.
PageDrawing almanac_drawing(const AlmanacLayout& layout, const YearChart& chart);

}  // namespace velnor
