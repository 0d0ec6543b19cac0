#include "ui/export_formats.h"

namespace velnor {

namespace {

// The calendar joins the list as soon as TableFormat has it, so the two
// lists cannot disagree and nothing here waits to be switched on.
template <typename Format>
void add_calendar(std::vector<ExportFormat>& formats)
{
    if constexpr (requires { Format::ics; }) {
        formats.push_back({"iCalendar", "iCalendar Files (*.ics)", "ics", Format::ics, false});
    }
}

}  // namespace

std::vector<ExportFormat> export_formats()
{
    std::vector<ExportFormat> formats{
        {"CSV", "CSV Files (*.csv)", "csv", TableFormat::csv, false},
        {"JSON", "JSON Files (*.json)", "json", TableFormat::json, false},
    };
    add_calendar<TableFormat>(formats);
    formats.push_back({"PDF (A4)", "PDF Files (*.pdf)", "pdf", TableFormat::pdf, false, Paper::a4});
    formats.push_back({"PDF (Letter)", "PDF Files (*.pdf)", "pdf", TableFormat::pdf, false, Paper::letter});
    formats.push_back({"Chart (SVG)", "SVG Files (*.svg)", "svg", TableFormat::text, true});
    return formats;
}

}  // namespace velnor
