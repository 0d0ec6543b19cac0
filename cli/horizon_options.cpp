#include "cli/horizon_options.h"

#include "cli/option_text.h"
#include "engine/horizon_altitude.h"

namespace velnor {

namespace {

struct Range {
    const char* option;
    double lowest;
    double highest;
    const char* allowed;
};

constexpr Range kElevation{"--elevation", kLowestElevationM, kHighestElevationM,
                           "metres of height of eye above the sea or plain, -500 to 10000, e.g. 30"};
constexpr Range kPressure{"--pressure", kLowestPressureHpa, kHighestPressureHpa, "hPa, 0 to 1100, e.g. 1013.25"};
constexpr Range kTemperature{"--temperature", kColdestC, kHottestC, "degrees Celsius, -90 to 60, e.g. -5"};

// Reads `option` into `value` when it is given; the refusal otherwise.
std::optional<std::string> read_value(const CLI::Option* option, const Range& range, double& value)
{
    if (option->results().empty()) {
        return std::nullopt;
    }
    const std::string& text = option_value(option);
    const std::optional<double> number = parse_number(text);
    if (!number || *number < range.lowest || *number > range.highest) {
        return bad_value(range.option, text, range.allowed);
    }
    value = *number;
    return std::nullopt;
}

}  // namespace

HorizonOptions add_horizon_options(CLI::App& app)
{
    HorizonOptions options{};
    options.elevation = add_text_option(app, "--elevation",
                                        "height of eye above the sea or plain, metres:\n"
                                        "the horizon's dip (1.76' per root metre) makes\n"
                                        "the Sun and Moon rise earlier and set later;\n"
                                        "twilights keep the true horizon (default 0)")
                            ->type_name("METRES");
    options.pressure = add_text_option(app, "--pressure",
                                       "air pressure, hPa, for the refraction at rise\n"
                                       "and set (default 1010)")
                           ->type_name("HPA");
    options.temperature = add_text_option(app, "--temperature",
                                          "air temperature, degrees Celsius, for the\n"
                                          "refraction at rise and set (default 10)")
                              ->type_name("CELSIUS");
    return options;
}

std::optional<std::string> read_horizon_options(const HorizonOptions& options, TableRequest& command)
{
    HorizonConditions& horizon = command.params.horizon;
    if (auto refused = read_value(options.elevation, kElevation, horizon.elevation_m)) {
        return refused;
    }
    if (auto refused = read_value(options.pressure, kPressure, horizon.pressure_hpa)) {
        return refused;
    }
    return read_value(options.temperature, kTemperature, horizon.temperature_c);
}

}  // namespace velnor
