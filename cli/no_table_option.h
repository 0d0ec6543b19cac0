#pragma once

#include <optional>
#include <string>

#include "cli/figure_options.h"
#include "cli/output_options.h"
#include "run/table_request.h"

namespace velnor {

// --no-table: the chart and the phases without a table. They read the rows
// the data formats read, whatever the format (the chart's bytes are the
// same in every one), so the request takes the CSV table's shape: --figures
// and --phases then need no --format.

// When --no-table is given, sets `command.table` false and `command.format`
// csv. Call before the output and figure options, which read both. Returns
// the line refusing it, the first met of: neither --chart nor --phases
// (nothing would be written), -o, --format, --positions, --sun-altitude, or
// --events without --phases; or nullopt.
std::optional<std::string> read_no_table(const OutputOptions& output, const FigureOptions& figures,
                                         TableRequest& command);

}  // namespace velnor
