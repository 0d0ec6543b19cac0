#pragma once

#include <string_view>

namespace velnor {

// The Sun altitudes that have names of their own, as --sun-altitude takes
// them and a calendar titles their crossings. Common edges of the golden
// and the blue hour: the Sun's centre 6 degrees above the horizon ends the
// morning's golden hour and begins the evening's; 4 below parts the golden
// hour from the blue.
struct NamedSunAltitude {
    std::string_view name;
    double altitude_deg;
    std::string_view morning_title;  // the Sun rising through the altitude
    std::string_view evening_title;  // the Sun setting through it
};

inline constexpr double kGoldenHourAltitude = 6;
inline constexpr double kBlueHourAltitude = -4;

inline constexpr NamedSunAltitude kNamedSunAltitudes[] = {
    {"golden-hour", kGoldenHourAltitude, "Golden hour ends", "Golden hour begins"},
    {"blue-hour", kBlueHourAltitude, "Blue hour ends, golden hour begins", "Golden hour ends, blue hour begins"},
};

}  // namespace velnor
