#pragma once

#include <limits>

namespace velnor {

// The altitude at which the Sun or the Moon rises and sets for an observer
// above the surrounding sea or plain, under the air of the day.

// The heights of eye and the airs taken, bounds included. The Dead Sea's
// shore lies 430 m below sea level; no one looks out from ten kilometres
// up and asks for a sunrise. Pressure from none (a mountain top, or no
// refraction at all) to 1100 hPa: the highest ever measured is 1084 hPa
// (Siberia, at sea level), the Dead Sea's shore sees about 1065; far
// above that the refraction formula would lift the Sun for hours, and a
// typo (1e20) would give polar night in June.
inline constexpr double kLowestElevationM = -500;
inline constexpr double kHighestElevationM = 10000;
inline constexpr double kLowestPressureHpa = 0;
inline constexpr double kHighestPressureHpa = 1100;
inline constexpr double kColdestC = -90;
inline constexpr double kHottestC = 60;

// The standard air of the rise and set altitudes (astro::kSunRiseAltitude,
// astro::kMoonRiseAltitude): their 34' of horizon refraction hold for it.
inline constexpr double kStandardPressureHpa = 1010;
inline constexpr double kStandardTemperatureC = 10;
inline constexpr double kStandardRefractionDeg = 0.5666666666666667;  // 34'

struct HorizonConditions {
    double elevation_m = 0;  // height of eye above the surrounding sea or plain
    double pressure_hpa = kStandardPressureHpa;
    double temperature_c = kStandardTemperatureC;
};

// The dip of the sea horizon below the astronomical horizon, degrees, for
// a height of eye of `elevation_m` metres: 1.76' * sqrt(h), the
// navigator's formula, which takes in the terrestrial refraction of the
// line of sight. 0 at or below the surrounding level, where no lower
// horizon is seen.
double horizon_dip_deg(double elevation_m);

// Bennett's and Saemundsson's scaling of refraction from the standard air:
// (P / 1010) * 283 / (273 + T), P in hPa and T in degrees Celsius; 1 for
// the standard air.
double refraction_scale(double pressure_hpa, double temperature_c);

// The rise and set altitude for `observer`, degrees, from
// `standard_altitude_deg` (astro::kSunRiseAltitude or kMoonRiseAltitude,
// which hold 34' of refraction): the refraction scaled to the air, the
// horizon lowered by the dip.
double rise_set_altitude_deg(double standard_altitude_deg, const HorizonConditions& observer);

}  // namespace velnor
