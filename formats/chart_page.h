#pragma once

#include <vector>

#include "formats/almanac_pages.h"
#include "formats/page_marks.h"
#include "formats/year_chart.h"

namespace velnor {

// The chart of a period as one printed page of `paper`, begun with its
// page mark: the same bands, moonlight, Moon's rises and sets and new and
// full moons as chart_svg draws, in its colours, across the sheet, with
// the hours down the left, the months (or days) along the bottom and a key.
void append_chart_page(std::vector<PageMark>& marks, const YearChart& chart, PaperSize paper);

}  // namespace velnor
