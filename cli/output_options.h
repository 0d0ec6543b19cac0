#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "run/table_request.h"

namespace velnor {

// velnor-table's output: --layout, -o, --format, --paper, --events,
// --remind, --chart, and --no-table (read by read_no_table).
struct OutputOptions {
    CLI::Option* layout;
    CLI::Option* output;
    CLI::Option* format;
    CLI::Option* paper;
    CLI::Option* events;
    CLI::Option* remind;
    CLI::Option* chart;
    CLI::Option* no_table;
};

OutputOptions add_output_options(CLI::App& app);

// Reads the layout (into `command.params.by_night`), the file, the format,
// the events and the chart into `command`; all are optional. Returns the
// line refusing a bad value (an empty file name, a chart on standard
// output while the table goes there, a chart on the table's own file (with
// `command.table` false there is no table to meet), a --paper but a4 or
// letter or without --format pdf, an
// event name not in selectable_event_names, which the line lists, or
// --events with the text table, --remind out of range or without ics), or
// nullopt.
std::optional<std::string> read_output_options(const OutputOptions& options, TableRequest& command);

// The part of read_output_options that names the files: -o's and
// --chart's values, each nullopt when not given, checked as there.
std::optional<std::string> read_output_files(const std::optional<std::string>& output,
                                             const std::optional<std::string>& chart, TableRequest& command);

// The part of read_output_options that shapes the table: the layout, the
// format and the events, without the files (--sites names folders).
std::optional<std::string> read_table_shape_options(const OutputOptions& options, TableRequest& command);

}  // namespace velnor
