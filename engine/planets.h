#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace velnor {

// The planets from Mercury to Neptune, in order from the Sun.
enum class Planet { mercury, venus, mars, jupiter, saturn, uranus, neptune };

inline constexpr std::array<Planet, 7> kPlanets = {Planet::mercury, Planet::venus,  Planet::mars,   Planet::jupiter,
                                                   Planet::saturn,  Planet::uranus, Planet::neptune};

// "mercury", "venus", ..., "neptune".
std::string_view planet_name(Planet planet);

// The planet of a lower-case name as planet_name gives it; nullopt for
// any other text.
std::optional<Planet> planet_named(std::string_view name);

// The planet's equatorial radius, km (IAU WGCCRE 2015).
double planet_radius_km(Planet planet);

// The planet's apparent visual magnitude from its distances from the Sun
// `sun_au` and the Earth `earth_au`, the phase angle at the planet
// (Sun-planet-Earth) `phase_angle_deg` and, for Saturn, the tilt of its
// rings towards the Earth `ring_tilt_deg` (the sub-Earth latitude): the
// models of A. Mallama and J. L. Hilton, "Computing apparent planetary
// magnitudes for The Astronomical Almanac", Astronomy and Computing 25
// (2018) 10-24, each within the phase angles it was fitted to (outside,
// its nearest fit carried on). Uranus' slight brightening with the
// sub-Earth latitude (under 0.07 magnitude) is left out.
double planet_magnitude(Planet planet, double sun_au, double earth_au, double phase_angle_deg, double ring_tilt_deg);

}  // namespace velnor
