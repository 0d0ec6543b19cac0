#include "cli/no_table_option.h"

#include "cli/option_text.h"

namespace velnor {

std::optional<std::string> read_no_table(const OutputOptions& output, const FigureOptions& figures,
                                         TableRequest& command)
{
    if (output.no_table->count() == 0) {
        return std::nullopt;
    }
    if (output.chart->results().empty() && figures.phases->results().empty()) {
        return "--no-table is not allowed without --chart or --phases: nothing would be written; give --chart "
               "FILE.svg or --phases FILE.csv";
    }
    // What only a table uses, each with why.
    const struct {
        const char* name;
        const CLI::Option* option;
        const char* reason;
    } table_only[] = {
        {"-o", output.output, "no table is written"},
        {"--format", output.format, "there is no table to shape"},
        {"--positions", figures.positions, "the positions replace the table"},
        {"--sun-altitude", figures.sun_altitude, "its crossings are only columns of the table"},
    };
    for (const auto& [name, option, reason] : table_only) {
        if (!option->results().empty()) {
            return std::string(name) + " \"" + option_value(option) + "\" is not allowed with --no-table: " + reason +
                   "; give one of the two";
        }
    }
    if (!output.events->results().empty() && figures.phases->results().empty()) {
        return "--events \"" + option_value(output.events) +
               "\" is not allowed with --no-table unless --phases is given: it only chooses what the table and "
               "the phases file keep; give --phases FILE.csv";
    }
    command.table = false;
    command.format = TableFormat::csv;
    return std::nullopt;
}

}  // namespace velnor
