// velnor-table: the almanac run from a terminal. See --help.

#include <chrono>
#include <cstdio>
#include <string>

#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/failure_line.h"
#include "cli/place_lines.h"
#include "cli/run_table_command.h"
#include "cli/site_batch.h"
#include "cli/table_options.h"
#include "files/file_size_signal.h"
#include "run/site_resolution.h"
#include "run/system_lookups.h"

int main(int argc, char** argv)
{
    using namespace velnor;
    ignore_file_size_signal();
    ParsedCommandLine parsed = parse_table_command_line(argc, argv);
    std::fputs(parsed.out_text.c_str(), stdout);
    std::fputs(parsed.error_text.c_str(), stderr);
    // The tz database and the place index are read only when a name is to be looked up.
    SystemLookups lookups;
    if (parsed.find_place) {
        std::string out_text;
        std::string error_text;
        const int status = find_place_listing(*parsed.find_place, lookups, out_text, error_text);
        std::fputs(out_text.c_str(), stdout);
        std::fputs(error_text.c_str(), stderr);
        return status;
    }
    if (parsed.batch) {
        const auto start = std::chrono::steady_clock::now();
        struct winsize window {};
        const std::size_t columns = ::ioctl(STDERR_FILENO, TIOCGWINSZ, &window) == 0 ? window.ws_col : 0;
        const BatchReport report{
            STDERR_FILENO, isatty(STDERR_FILENO) == 1,
            [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); },
            columns};
        return run_site_batch(*parsed.batch, lookups, report);
    }
    if (!parsed.command) {
        return parsed.exit_code;
    }
    TableRequest& command = *parsed.command;
    if (command.place_query || command.zone_name) {
        const SiteResolution resolution = resolve_site(command, lookups);
        if (resolution.failure) {
            std::fputs(failure_line(*resolution.failure).c_str(), stderr);
            return failure_exit_code(*resolution.failure);
        }
        if (resolution.taken && !parsed.quiet) {
            std::fputs(place_taken_line(*resolution.taken).c_str(), stderr);
        }
    }
    std::string error_text;
    const int status = run_table_command(command, STDOUT_FILENO, error_text);
    std::fputs(error_text.c_str(), stderr);
    return status;
}
