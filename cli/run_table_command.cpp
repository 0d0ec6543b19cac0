#include "cli/run_table_command.h"

#include <optional>
#include <string_view>

#include <unistd.h>

#include "cli/batch_temporary.h"
#include "cli/exit_codes.h"
#include "cli/failure_line.h"
#include "files/same_file.h"
#include "settings/stale_temporaries.h"

namespace velnor {

namespace {

// A failure as run_table_command's line and exit code.
int failure_status(const std::optional<RunFailure>& failure, std::string& error_text)
{
    if (!failure) {
        return kExitSuccess;
    }
    error_text = failure_line(*failure);
    return failure_exit_code(*failure);
}

// What a killed run left beside `path` (a file it writes through a
// temporary one, named as a batch names its own): removed when stale, as a
// batch clears its folder; one a running run holds is locked and stays.
void clear_stale_temporaries(const std::string& path)
{
    const std::string target = link_target(path);
    const std::size_t slash = target.rfind('/');
    if (target.empty() || slash == std::string::npos) {
        return;
    }
    const std::string prefix = "." + target.substr(slash + 1) + ".velnor.";
    remove_stale_files(
        target.substr(0, slash + 1),
        [&prefix](std::string_view name) {
            return name.starts_with(prefix) ? batch_temporary_owner(name) : std::nullopt;
        },
        ::getpid(), system_stale_check());
}

}  // namespace

int run_table_command(const TableRequest& command, int stdout_fd, std::string& error_text)
{
    for (const std::string* path :
         {&command.output, command.chart ? &*command.chart : nullptr, command.phases ? &*command.phases : nullptr}) {
        if (path != nullptr && !path->empty() && !path->starts_with("/dev/") && !path->starts_with("/proc/")) {
            clear_stale_temporaries(*path);
        }
    }
    return failure_status(run_table(command, stdout_fd), error_text);
}

int run_table_command(const TableRequest& command, const OpenOutputs& open, std::string& error_text)
{
    return failure_status(run_table(command, open), error_text);
}

}  // namespace velnor
