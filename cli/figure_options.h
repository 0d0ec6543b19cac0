#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "run/table_request.h"

namespace velnor {

// velnor-table's additions to the data formats: --sun-altitude, --figures,
// --core-altitude and --phases; and --positions, which writes the Sun's and the Moon's
// places at a step instead of the table.
struct FigureOptions {
    CLI::Option* sun_altitude;
    CLI::Option* figures;
    CLI::Option* phases;
    CLI::Option* positions;
    CLI::Option* core_altitude;
    CLI::Option* conjunction_separation;
};

FigureOptions add_figure_options(CLI::App& app);

// The altitudes of a --sun-altitude value: numbers from -90 to 90 or the
// names golden-hour (+6) and blue-hour (-4), any case, separated by
// commas. nullopt when an item is none of these.
std::optional<std::vector<double>> parse_sun_altitudes(std::string_view text);

// The names --figures takes, in the order --help lists them:
// moon-transit, moon-age, moon-distance, solunar, seasons, apsides,
// lunar-eclipses, solar-eclipses, milky-way-core, meteor-showers,
// supermoons, conjunctions, oppositions, elongations.
const std::vector<std::string_view>& figure_names();

// Marks in `request` the figures of a --figures value: names of
// figure_names joined by commas, any order and case, repeats allowed.
// false for an empty list, an empty item or an unknown name.
bool parse_figure_names(std::string_view text, FigureRequest& request);

// Reads the asked Sun altitudes and named figures into `command.figures`
// and the phases' file into `command.phases`; all are optional. Call after the output
// options: a refusal depends on the format and the other files. Returns the
// line refusing a bad value (an altitude out of range or given twice,
// an unknown figure name, any of them with a format that does not take it,
// --positions not a whole number of minutes 1 to 240, or given with a
// format other than csv or json or with another output or figure, the phases' file
// empty, on standard output with another output there, or on the table's
// or the chart's file), or nullopt.
std::optional<std::string> read_figure_options(const FigureOptions& options, TableRequest& command);

// The part of read_figure_options that reads --positions' value (nullopt
// when not given): called last, as the outputs and figures it excludes
// are known then.
std::optional<std::string> read_positions(const std::optional<std::string>& positions, TableRequest& command);

}  // namespace velnor
