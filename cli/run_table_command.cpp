#include "cli/run_table_command.h"

#include <stdexcept>
#include <vector>

#include "cli/calendar_text.h"
#include "cli/site_resolution.h"
#include "files/message_text.h"
#include "tables/chart_svg.h"
#include "tables/csv_table.h"
#include "tables/data_table.h"
#include "tables/json_table.h"
#include "tables/observer_figures.h"
#include "tables/period_phases.h"
#include "tables/plain_output.h"
#include "tables/position_table.h"
#include "tables/year_chart.h"
#include "tables/zone_chart.h"
#include "tables/zone_data_table.h"
#include "tables/zone_run.h"
#include "tables/zone_text.h"

namespace {

// `text` into `path`, or to `stdout_fd` when the path is empty.
RunResult write_text(const std::string& path, const std::string& text, int stdout_fd)
{
    return path.empty() ? write_unchanged_to(stdout_fd, text) : write_file_unchanged(path, text);
}

// CSV or JSON of `table`, the events the command chose.
std::string data_text(const TableCommand& command, const RunParameters& params, DataTable table)
{
    if (command.events) {
        table.events = *command.events;
    }
    return command.format == TableFormat::csv ? csv_table(table) : json_table(params, table);
}

// The site as a calendar entry names it: the place's label, or the
// coordinates as the command line takes them.
std::string calendar_site_name(const TableCommand& command)
{
    if (!command.place_name.empty()) {
        return command.place_name;
    }
    return latitude_text(command.params.latitude) + " " + longitude_text(-command.params.longitude);
}

// The calendar of the chosen events (sunrise and sunset unless chosen).
RunResult write_calendar(const TableCommand& command, const ZoneRun& run, DataTable table,
                         const std::vector<ObserverFigures>& figures, int stdout_fd)
{
    table.events = command.events ? *command.events : EventSelection::sunrise_and_sunset();
    return write_text(command.output, calendar_text(calendar_file(run, table, figures, calendar_site_name(command))),
                      stdout_fd);
}

// The table in the command's format, to its file or to `stdout_fd`.
RunResult write_table(const TableCommand& command, const std::vector<PeriodRow>& rows,
                      const std::vector<ObserverFigures>& figures, int stdout_fd)
{
    const RunParameters& params = command.params;
    if (command.format == TableFormat::text) {
        const auto write = [&](int fd) { return write_almanac_rows(params, rows, fd, {}); };
        return command.output.empty() ? write(stdout_fd) : write_whole_file(command.output, write);
    }
    DataTable table = data_table(params, command.figures, rows, figures);
    table.place_name = command.place_name;
    return write_text(command.output, data_text(command, params, std::move(table)), stdout_fd);
}

// The same for a zone run: a named zone, or a fixed offset beyond +12.
RunResult write_zone_table(const TableCommand& command, const ZoneRun& run,
                           const std::vector<ObserverFigures>& figures, int stdout_fd)
{
    if (command.format == TableFormat::text) {
        const auto write = [&](int fd) { return write_zone_almanac(run, fd); };
        return command.output.empty() ? write(stdout_fd) : write_whole_file(command.output, write);
    }
    DataTable table = zone_data_table(run, command.figures, figures, command.place_name);
    if (command.format == TableFormat::ics) {
        return write_calendar(command, run, std::move(table), figures, stdout_fd);
    }
    return write_text(command.output, data_text(command, run.params, std::move(table)), stdout_fd);
}

// The table, then the chart and the phases when asked for: done, or the
// first failure with the file it concerns in `where`.
RunResult write_outputs(const TableCommand& command, int stdout_fd, std::string& where)
{
    if (command.positions_step_minutes) {
        const int step = *command.positions_step_minutes;
        const std::vector<PositionRow> rows =
            position_rows(command.params, step, command.zone_clock ? &*command.zone_clock : nullptr);
        where = command.output.empty() ? "standard output" : command.output;
        return write_text(command.output,
                          command.format == TableFormat::csv ? positions_csv(rows) : positions_json(rows, step),
                          stdout_fd);
    }
    // One walk of the period, and one set of figures from it, serve the
    // table, the chart and the phases.
    astro observer;
    // The calendar reads a table of the zone run's kind whatever the zone.
    const bool zoned = command.zone_clock.has_value() || needs_zone_run(command.params) ||
                       command.format == TableFormat::ics;
    const ZoneRun run = zoned ? zone_run(command.params, command.zone_clock ? &*command.zone_clock : nullptr, observer)
                              : ZoneRun{command.params, nullptr, walk_period(command.params, observer), {}};
    const bool needs_figures = command.format != TableFormat::text || command.chart;
    const std::vector<ObserverFigures> figures =
        needs_figures ? observer_figures(run.params, command.figures, run.rows) : std::vector<ObserverFigures>{};
    where = command.output.empty() ? "standard output" : command.output;
    RunResult result = zoned ? write_zone_table(command, run, figures, stdout_fd)
                             : write_table(command, run.rows, figures, stdout_fd);
    if (result.outcome == RunOutcome::done && command.chart) {
        YearChart chart = zoned ? zone_chart(run, command.figures, command.place_name)
                                : year_chart(run.params, run.rows, figures);
        chart.site_name = command.place_name;
        result = write_text(*command.chart, chart_svg(chart), stdout_fd);
        where = command.chart->empty() ? "standard output" : *command.chart;
    }
    if (result.outcome == RunOutcome::done && command.phases) {
        result = write_text(*command.phases, phases_csv(zone_phases(run, command.figures)), stdout_fd);
        where = command.phases->empty() ? "standard output" : *command.phases;
    }
    return result;
}

}  // namespace

int run_table_command(const TableCommand& command, int stdout_fd, std::string& error_text)
{
    std::string where;
    RunResult result;
    try {
        result = write_outputs(command, stdout_fd, where);
    } catch (const std::runtime_error& error) {
        // The calendar's module could not be loaded or lacks the zone.
        error_text = std::string(kProgram) + ": " + escape_control_chars(error.what()) + "\n";
        return kExitFileError;
    }
    if (result.outcome == RunOutcome::done) {
        return kExitSuccess;
    }
    // A lock held by another run or program reads as "Resource temporarily
    // unavailable", which would not tell the user what happened.
    const std::string reason = result.error == std::errc::resource_unavailable_try_again
                                   ? "the file is locked by another program"
                                   : result.error.message();
    error_text = std::string(kProgram) + ": " + run_message(result.outcome) + ": " + escape_control_chars(where) +
                 ": " + reason + "\n";
    return kExitFileError;
}
