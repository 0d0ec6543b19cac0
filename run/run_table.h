#pragma once

#include <optional>

#include "run/run_failure.h"
#include "run/table_request.h"

namespace velnor {

// Makes the table of `command` in its format into its file, or into the
// descriptor `stdout_fd` when it names none; then, when the table is
// written, the chart into its file (or `stdout_fd`), then the principal
// phases' CSV likewise; without a table (`table` false) only the chart
// and the phases. A file that fails leaves the files after it
// untouched. Returns nullopt when every file is written; else
// open_failed or write_failed with the file (empty for `stdout_fd`) and
// the system's reason (resource_unavailable_try_again for a lock held
// elsewhere), library_failed with the words of the calendar's library
// when it cannot be loaded or lacks the zone, or of the printing module's
// when it cannot be loaded or cannot make the PDF, or period_refused when
// the calendar cannot hold a date of the period.
std::optional<RunFailure> run_table(const TableRequest& command, int stdout_fd);

// Files the caller has opened for a command's table and chart (a batch's
// temporary files), each -1 for none: the output is written there, from
// its start, instead of into the file the command names, which failures
// still name. The descriptors are left open.
struct OpenOutputs {
    int table_fd = -1;
    int chart_fd = -1;
};

// run_table with the table and the chart into `open`.
std::optional<RunFailure> run_table(const TableRequest& command, const OpenOutputs& open);

}  // namespace velnor
