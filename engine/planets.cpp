#include "engine/planets.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace velnor {

namespace {

constexpr std::array<std::string_view, 7> kNames = {"mercury", "venus",  "mars",   "jupiter",
                                                    "saturn",  "uranus", "neptune"};
constexpr std::array<double, 7> kRadiiKm = {2440.53, 6051.8, 3396.19, 71492, 60268, 25559, 24764};
constexpr double kRadiansPerDegree = 0.017453292519943295;

double polynomial(double x, std::initializer_list<double> coefficients)
{
    // Horner's rule from the highest power down.
    double sum = 0;
    for (auto it = std::rbegin(coefficients); it != std::rend(coefficients); ++it) {
        sum = sum * x + *it;
    }
    return sum;
}

// The magnitude at unit distances, the phase angle in degrees.
double unit_magnitude(Planet planet, double a, double ring_tilt_deg)
{
    switch (planet) {
    case Planet::mercury:
        return polynomial(std::min(a, 170.0),
                          {-0.613, 6.3280e-02, -1.6336e-03, 3.3644e-05, -3.4265e-07, 1.6893e-09, -3.0334e-12});
    case Planet::venus:
        return a < 163.7 ? polynomial(a, {-4.384, -1.044e-03, 3.687e-04, -2.814e-06, 8.938e-09})
                         : polynomial(std::min(a, 179.0), {236.05828, -2.81914, 8.39034e-03});
    case Planet::mars:
        return polynomial(std::min(a, 50.0), {-1.601, 2.267e-02, -1.302e-04});
    case Planet::jupiter:
        return polynomial(std::min(a, 12.0), {-9.395, -3.7e-04, 6.16e-04});
    case Planet::saturn: {
        // The rings seen open add their light: the fit for tilts to 27
        // degrees and phase angles to 6.5.
        const double sin_tilt = std::sin(std::fabs(ring_tilt_deg) * kRadiansPerDegree);
        const double phase = std::min(a, 6.5);
        return -8.914 - 1.825 * sin_tilt + 0.026 * phase - 0.378 * sin_tilt * std::exp(-2.25 * phase);
    }
    case Planet::uranus:
        return polynomial(std::min(a, 3.1), {-7.110, 6.587e-03, 1.045e-04});
    case Planet::neptune:
        return polynomial(std::min(a, 1.9), {-7.00, 7.944e-03, 9.617e-05});
    }
    return 0;
}

}  // namespace

std::string_view planet_name(Planet planet)
{
    return kNames[static_cast<std::size_t>(planet)];
}

std::optional<Planet> planet_named(std::string_view name)
{
    for (const Planet p : kPlanets) {
        if (planet_name(p) == name) {
            return p;
        }
    }
    return std::nullopt;
}

double planet_radius_km(Planet planet)
{
    return kRadiiKm[static_cast<std::size_t>(planet)];
}

double planet_magnitude(Planet planet, double sun_au, double earth_au, double phase_angle_deg, double ring_tilt_deg)
{
    return unit_magnitude(planet, phase_angle_deg, ring_tilt_deg) + 5 * std::log10(sun_au * earth_au);
}

}  // namespace velnor
