#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "run/table_request.h"

namespace velnor {

// velnor-table --ephemeris compact|precise: where the ten events are
// found. compact (the default) is the observer's own search on its
// series, every table as it has always been; precise finds them on the
// precise ephemeris, topocentric, each body's upper limb with its
// semi-diameter of the instant at the horizon's 34'. The figures are on
// the precise ephemeris either way.
CLI::Option* add_ephemeris_option(CLI::App& app);

// Reads the value into `command.precise_events`; call after the output
// options. Returns the line refusing a value other than compact or
// precise (any case), or precise with the text table, or nullopt.
std::optional<std::string> read_ephemeris_option(const CLI::Option* option, TableRequest& command);

}  // namespace velnor
