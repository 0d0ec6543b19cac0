#include "engine/eclipse_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"

namespace velnor {

double separation_deg(double longitude_a_deg, double latitude_a_deg, double longitude_b_deg,
                      double latitude_b_deg)
{
    // The haversine form: exact for the small angles near contact.
    const double half_lat = (latitude_b_deg - latitude_a_deg) / (2 * kDegreesPerRadian);
    const double half_lon = (longitude_b_deg - longitude_a_deg) / (2 * kDegreesPerRadian);
    const double h = std::sin(half_lat) * std::sin(half_lat) + std::cos(latitude_a_deg / kDegreesPerRadian) *
                                                                   std::cos(latitude_b_deg / kDegreesPerRadian) *
                                                                   std::sin(half_lon) * std::sin(half_lon);
    return 2 * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0))) * kDegreesPerRadian;
}

double semi_diameter_deg(double radius_km, double distance_km)
{
    return std::asin(radius_km / distance_km) * kDegreesPerRadian;
}

}  // namespace velnor
