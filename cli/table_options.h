#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/batch_request.h"
#include "cli/exit_codes.h"
#include "cli/period_options.h"
#include "run/table_request.h"

namespace velnor {

// The command line of velnor-table: what it asks for, or why it cannot.

// The most sites a batch runs at once (--jobs).
inline constexpr int kMaxJobs = 1024;

// The longest argument taken: far beyond any name, path or list of
// altitudes, so that a runaway value is refused before it is read.
inline constexpr std::size_t kMaxArgumentBytes = 4096;

// The line refusing argument `argument` when it is not UTF-8 or longer
// than kMaxArgumentBytes: it names `option` and shows `value`, the
// argument's value (the whole argument, or what follows "--option="),
// escaped and cut (shown_value). nullopt when it can be read.
std::optional<std::string> unreadable_argument(std::string_view option, std::string_view argument,
                                               std::string_view value);

// What the command line asks: a table (`command` set), or an early end
// with `exit_code` and the texts for standard output (--help, --version)
// and standard error (one line for bad input).
struct ParsedCommandLine {
    std::optional<TableRequest> command;
    // --find-place's text: list the gazetteer's places of that name.
    std::optional<std::string> find_place;
    // --sites FILE: a table per site of the file, into the folder -o names.
    std::optional<SiteBatch> batch;
    // --quiet: no note of which place --place took.
    bool quiet = false;
    int exit_code = kExitSuccess;
    std::string out_text;
    std::string error_text;
};

// Parses argv[1..argc). Never writes a file, never looks a name up and
// never exits; it only looks at the files the outputs name to compare
// them. An argument that is not UTF-8 or longer than kMaxArgumentBytes is
// refused first, its value shown escaped and cut (shown_value).
// --find-place NAME, alone, gives `find_place`. Bad input gives exit_code
// kExitBadInput and one line naming the option, the value and what is
// allowed, its control characters escaped (escape_control_chars); the
// first fault met is the one reported: an unknown option or trailing
// junk, then a repeated option, then a missing one (a site, --year,
// --month or --whole-year), then each value in turn: a number that is
// NaN, infinite or out of range; --tz with --zone; --month with
// --whole-year; --no-table without --chart or --phases, with -o,
// --format, --positions or --sun-altitude, or with --events but no
// --phases (read_no_table: it then asks for no table, in the CSV table's
// shape); a format other than text, csv, json or ics; -o "";
// --chart "", naming the table's own file under any name, or standard
// output when the table goes there too (output_target_refusal; with
// --no-table there is no table to meet); --events
// with the text table, unknown, or keeping the night's dark windows by
// day; --sun-altitude out of range, more than 16, with --format text, or
// when --events keeps none of its crossings; --events keeping a crossing
// without --sun-altitude; --figures with --format text or ics;
// --positions out of range, without csv or json, or with --chart,
// --phases, --events, --sun-altitude or --figures; --phases without
// --format csv, "", "-" while another output goes to standard output, on
// another output's file, or when --events keeps no phase; --events
// keeping phases with --format csv and no --phases; --elevation,
// --pressure or --temperature out of range. Numbers are read without the
// C locale. --sites FILE gives `batch` instead of `command`, with the
// options every site shares read into its request: then -o must name an
// existing folder (and --chart too, when given), no site option may be
// given (each line gives its own), nor --phases or --no-table (each
// site's table is listed in index.csv), and the period must be
// whole as for one table; --jobs N (1 to kMaxJobs, default the machine's
// hardware threads) is allowed only with it.
// --from and --to read "today" as `today` gives it.
ParsedCommandLine parse_table_command_line(int argc, const char* const* argv,
                                           const TodayFunction& today = wall_clock_today);

}  // namespace velnor
