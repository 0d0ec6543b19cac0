#include "tables/almanac_run.h"

#include "tables/output_file.h"
#include "tables/plain_output.h"
#include "tables/table_text.h"

namespace velnor {

const char* run_message(RunOutcome outcome)
{
    switch (outcome) {
    case RunOutcome::done:
        return "Done";
    case RunOutcome::open_failed:
        return "Couldn't open outfile";
    case RunOutcome::write_failed:
        return "File write error";
    }
    return "";
}

RunResult write_table_text(const TableRun& run, int fd, const std::function<void()>& refresh_controls)
{
    const RunParameters& params = run.params;
    try {
        TextWriter out(fd);
        out.write(kTitleLine);
        out.write(site_line(params.latitude, params.longitude, params.time_zone));
        if (has_named_clock(run)) {
            out.write(zone_line(run.clock.name(), period_saves_daylight(run)));
        }
        out.write(kTwilightParagraph);
        if (refresh_controls) {
            // The heading lines reach the file before the window refreshes.
            out.flush();
            refresh_controls();
        }
        if (params.by_night) {
            out.write(kNightParagraph);
            out.write(kNightHeadingLine);
        } else {
            out.write(kDayHeadingLine);
        }
        std::string row;
        for (std::size_t r = 0; r < run.rows.size(); ++r) {
            row.clear();
            append_row(row, run.rows[r].date, params.by_night, run.clock_rows[r].values);
            out.write(row);
        }
        out.flush();
    } catch (const std::system_error& error) {
        return {RunOutcome::write_failed, error.code()};
    }
    return {};
}

RunResult run_almanac_file(const RunParameters& params, const std::string& path, astro& observer,
                           const std::function<void()>& refresh_controls)
{
    return write_whole_file(path, [&](int fd) {
        return write_table_text(table_run(params, nullptr, RowEvents::as_printed, observer), fd, refresh_controls);
    });
}

RunOutcome run_almanac(const RunParameters& params, const std::string& path, astro& observer,
                       const std::function<void()>& refresh_controls)
{
    return run_almanac_file(params, path, observer, refresh_controls).outcome;
}

}  // namespace velnor
