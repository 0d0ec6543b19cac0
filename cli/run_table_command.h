#pragma once

#include <optional>
#include <string>

#include "cli/table_options.h"
#include "tables/run_failure.h"

// Makes the table of `command` in its format into its file, or into the
// descriptor `stdout_fd` when it names none; then, when the table is
// written, the chart into its file (or `stdout_fd`), then the principal
// phases' CSV likewise. Returns kExitSuccess, or kExitFileError at the
// first failure with `error_text` set to one line: "Couldn't open outfile"
// or "File write error", the path (its control characters escaped), and
// the system's reason, or "the file is locked by another program" for a
// lock held elsewhere. A file that fails leaves the files after it
// untouched.
int run_table_command(const TableCommand& command, int stdout_fd, std::string& error_text);

// The same run, its failure as a value: nullopt when every file is
// written; else open_failed or write_failed with the file (empty for
// `stdout_fd`) and the system's reason, or library_failed with the words
// of the calendar's library when it cannot be loaded or lacks the zone.
// failure_line gives run_table_command's line for it.
std::optional<RunFailure> run_table(const TableCommand& command, int stdout_fd);

// Files the caller has opened for a command's table and chart (a batch's
// temporary files), each -1 for none: the output is written there, from
// its start, instead of into the file the command names, which messages
// still name. The descriptors are left open.
struct OpenOutputs {
    int table_fd = -1;
    int chart_fd = -1;
};

// run_table_command with the table and the chart into `open`.
int run_table_command(const TableCommand& command, const OpenOutputs& open, std::string& error_text);
