#pragma once

#include "engine/ephemeris.h"

namespace velnor {

// Sizes and separations the eclipses of both bodies are measured with.

inline constexpr double kEarthEquatorialRadiusKm = 6378.137;  // WGS 84
// The Moon's radius in the Earth's: the NASA canons' value for the outer
// contacts (0.2725076) and for the inner, umbral ones (0.2724880, the
// mean of the valleys of the limb).
inline constexpr double kMoonRadiusRatio = 0.2725076;
inline constexpr double kMoonInnerRadiusRatio = 0.2724880;
// The Sun's semi-diameter at one astronomical unit, 959.63" (the canons').
inline constexpr double kSunSemiDiameterAtUnitArcsec = 959.63;
inline constexpr double kAstronomicalUnitKm = 149597870.7;

// The angle between two directions given by longitude and latitude (or
// right ascension and declination), all degrees; degrees.
double separation_deg(double longitude_a_deg, double latitude_a_deg, double longitude_b_deg,
                      double latitude_b_deg);

// The apparent semi-diameter of a sphere of `radius_km` seen from
// `distance_km`, degrees.
double semi_diameter_deg(double radius_km, double distance_km);

}  // namespace velnor
