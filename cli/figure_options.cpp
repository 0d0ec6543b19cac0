#include "cli/figure_options.h"

#include <algorithm>
#include <cmath>

#include <unistd.h>

#include "cli/option_text.h"
#include "cli/output_target.h"
#include "tables/figure_fields.h"
#include "tables/named_sun_altitudes.h"

namespace {

constexpr double kMaxAltitude = 90;

// Each altitude adds its crossings to every row; beyond a few the table
// is unreadable and the run only slow.
constexpr std::size_t kMaxSunAltitudes = 16;

constexpr const char* kAltitudesAllowed =
    "degrees -90 to 90, or golden-hour (+6) or blue-hour (-4), separated by commas, e.g. golden-hour,-12.5";

std::optional<double> parse_altitude(std::string_view text)
{
    for (const NamedSunAltitude& named : kNamedSunAltitudes) {
        if (equals_ignoring_case(text, named.name)) {
            return named.altitude_deg;
        }
    }
    const auto value = parse_number(text);
    if (!value || std::fabs(*value) > kMaxAltitude) {
        return std::nullopt;
    }
    return *value == 0 ? 0.0 : *value;  // -0 is the horizon too
}

std::optional<std::string> read_sun_altitudes(const CLI::Option* option, TableCommand& command)
{
    if (option->results().empty()) {
        return std::nullopt;
    }
    const std::string& text = option_value(option);
    const auto altitudes = parse_sun_altitudes(text);
    if (!altitudes) {
        return bad_value("--sun-altitude", text, kAltitudesAllowed);
    }
    if (altitudes->size() > kMaxSunAltitudes) {
        return bad_value("--sun-altitude", text, "at most " + std::to_string(kMaxSunAltitudes) + " altitudes");
    }
    for (auto it = altitudes->begin(); it != altitudes->end(); ++it) {
        if (std::find(altitudes->begin(), it, *it) != it) {
            return bad_value("--sun-altitude", text,
                             "each altitude once (" + sun_altitude_label(*it) + " is given twice)");
        }
    }
    if (command.format == TableFormat::text) {
        return "--sun-altitude \"" + text + "\" is not allowed with --format text: give --format csv, json or ics";
    }
    if (command.events && !command.events->has_sun_altitude(true) && !command.events->has_sun_altitude(false)) {
        return "--sun-altitude \"" + text + "\" is not allowed when --events keeps none of its crossings: add " +
               "sun_altitude_morning or sun_altitude_evening to --events";
    }
    command.figures.sun_altitudes_deg = *altitudes;
    return std::nullopt;
}

// Crossings chosen by --events need altitudes to cross.
std::optional<std::string> crossings_without_altitudes(const TableCommand& command)
{
    if (!command.events || !command.figures.sun_altitudes_deg.empty()) {
        return std::nullopt;
    }
    for (const bool morning : {true, false}) {
        if (command.events->has_sun_altitude(morning)) {
            return std::string("--events sun_altitude_") + (morning ? "morning" : "evening") +
                   " is not allowed without --sun-altitude: give the altitudes, e.g. --sun-altitude golden-hour";
        }
    }
    return std::nullopt;
}

std::optional<std::string> read_phases(const CLI::Option* option, TableCommand& command)
{
    if (option->results().empty()) {
        return std::nullopt;
    }
    const std::string& path = option_value(option);
    if (command.format != TableFormat::csv) {
        return "--phases \"" + path + "\" is not allowed without --format csv: give --format csv (the JSON " +
               "lists the phases itself)";
    }
    if (path.empty()) {
        return "--phases \"\" is not allowed: give a file name, e.g. --phases 2027-phases.csv";
    }
    if (path == kStandardOutput && (command.output.empty() || (command.chart && command.chart->empty()))) {
        return std::string("--phases \"-\" is not allowed while the ") +
               (command.output.empty() ? "table" : "chart") +
               " goes to standard output: give a file name";
    }
    if (auto refused = output_target_refusal("--phases", path, {command.output, "table", "-o"}, STDOUT_FILENO)) {
        return refused;
    }
    if (command.chart) {
        if (auto refused = output_target_refusal("--phases", path, {*command.chart, "chart", "--chart"}, STDOUT_FILENO)) {
            return refused;
        }
    }
    if (command.events && !command.events->has_any_phase()) {
        return "--phases \"" + path + "\" is not allowed when --events keeps no phase: add new_moon, first_quarter, "
               "full_moon or last_quarter to --events";
    }
    command.phases = path == kStandardOutput ? std::string() : path;
    return std::nullopt;
}

// The CSV table has no room for phases: only --phases writes them.
std::optional<std::string> phases_without_file(const TableCommand& command)
{
    if (command.format != TableFormat::csv || command.phases || !command.events || !command.events->has_any_phase()) {
        return std::nullopt;
    }
    return "--events keeps phases, which --format csv writes only into --phases: give --phases FILE.csv, or "
           "--format json";
}

}  // namespace

FigureOptions add_figure_options(CLI::App& app)
{
    FigureOptions options{};
    options.sun_altitude = add_text_option(app, "--sun-altitude",
                                           "with csv, json or ics: add the morning and\n"
                                           "evening crossings of these altitudes of the\n"
                                           "Sun's centre, -90 to 90; golden-hour is +6,\n"
                                           "blue-hour -4; ics: as events (Golden hour\n"
                                           "begins...), e.g. --sun-altitude golden-hour")
                               ->type_name("DEG[,DEG...]");
    options.phases = add_text_option(app, "--phases",
                                     "with csv: also write the period's new moons,\n"
                                     "quarters and full moons (date,time,phase) into\n"
                                     "this CSV file, e.g. --phases 2027-phases.csv")
                         ->type_name("FILE.csv");
    return options;
}

std::optional<std::vector<double>> parse_sun_altitudes(std::string_view text)
{
    std::vector<double> altitudes;
    for (;;) {
        const std::size_t comma = text.find(',');
        const auto altitude = parse_altitude(text.substr(0, comma));
        if (!altitude) {
            return std::nullopt;
        }
        altitudes.push_back(*altitude);
        if (comma == std::string_view::npos) {
            return altitudes;
        }
        text.remove_prefix(comma + 1);
    }
}

std::optional<std::string> read_figure_options(const FigureOptions& options, TableCommand& command)
{
    if (auto refused = read_sun_altitudes(options.sun_altitude, command)) {
        return refused;
    }
    if (auto refused = crossings_without_altitudes(command)) {
        return refused;
    }
    if (auto refused = read_phases(options.phases, command)) {
        return refused;
    }
    return phases_without_file(command);
}
