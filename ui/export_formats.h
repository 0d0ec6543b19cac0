#pragma once

#include <vector>

#include "run/table_request.h"

namespace velnor {

// One entry of the Export dialog's format list.
struct ExportFormat {
    const char* label;   // as the list shows it: "CSV"
    const char* filter;  // the Save As dialog's filter: "CSV Files (*.csv)"
    const char* suffix;  // added to a file name chosen without one: "csv"
    TableFormat format;  // the table's format (text for the chart alone)
    bool chart;          // the SVG chart alone, instead of the table
    // The printed almanac's sheet.
    Paper paper = Paper::a4;
};

// What Export writes, in the order of its list: CSV, JSON, iCalendar
// (once velnor-table's table knows the format), the printed almanac on A4
// and on Letter, the chart.
std::vector<ExportFormat> export_formats();

}  // namespace velnor
