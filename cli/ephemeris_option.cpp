#include "cli/ephemeris_option.h"

#include "cli/option_text.h"
#include "run/ascii_text.h"

namespace velnor {

CLI::Option* add_ephemeris_option(CLI::App& app)
{
    return add_text_option(app, "--ephemeris",
                           "where the rises, sets and twilights are found:\n"
                           "compact (the default; the table's own series) or\n"
                           "precise (csv, json or ics: topocentric, from\n"
                           "ERFA's Sun and Moon)")
        ->type_name("compact|precise");
}

std::optional<std::string> read_ephemeris_option(const CLI::Option* option, TableRequest& command)
{
    if (option->results().empty()) {
        return std::nullopt;
    }
    const std::string& text = option_value(option);
    if (equals_ignoring_case(text, "precise")) {
        // The text table is the observer's own, printed as it answers.
        if (command.format == TableFormat::text) {
            return "--ephemeris \"" + text + "\" is not allowed with --format text: give --format csv, json or ics";
        }
        command.precise_events = true;
    } else if (!equals_ignoring_case(text, "compact")) {
        return bad_value("--ephemeris", text, "compact or precise");
    }
    return std::nullopt;
}

}  // namespace velnor
