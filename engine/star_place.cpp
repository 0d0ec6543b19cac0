#include "engine/star_place.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "engine/delta_t.h"
#include "engine/horizon_azimuth.h"

namespace velnor {

namespace {

constexpr double kArcsecPerDegree = 3600;

double radians(double deg)
{
    return deg / kDegreesPerRadian;
}

}  // namespace

J2000Direction precessed(const J2000Direction& at_j2000, double mjd)
{
    const double t = terrestrial_julian_centuries(mjd);
    const double zeta = radians((2306.2181 * t + 0.30188 * t * t + 0.017998 * t * t * t) / kArcsecPerDegree);
    const double z = radians((2306.2181 * t + 1.09468 * t * t + 0.018203 * t * t * t) / kArcsecPerDegree);
    const double theta = radians((2004.3109 * t - 0.42665 * t * t - 0.041833 * t * t * t) / kArcsecPerDegree);
    const double ra = radians(at_j2000.ra_hours * kDegreesPerHour);
    const double dec = radians(at_j2000.dec_deg);
    const double a = std::cos(dec) * std::sin(ra + zeta);
    const double b = std::cos(theta) * std::cos(dec) * std::cos(ra + zeta) - std::sin(theta) * std::sin(dec);
    const double c = std::sin(theta) * std::cos(dec) * std::cos(ra + zeta) + std::cos(theta) * std::sin(dec);
    return {circle_degrees((std::atan2(a, b) + z) * kDegreesPerRadian) / kDegreesPerHour,
            std::asin(std::clamp(c, -1.0, 1.0)) * kDegreesPerRadian};
}

SkyPlace star_sky_place(const Ephemeris& ephemeris, const J2000Direction& at_j2000, double mjd, double latitude_deg,
                        double longitude_deg)
{
    const J2000Direction now = precessed(at_j2000, mjd);
    const double hour_angle = kDegreesPerHour * (ephemeris.local_sidereal_time_hours(mjd, longitude_deg) - now.ra_hours);
    const double sine = std::cos(radians(hour_angle)) * std::cos(radians(now.dec_deg)) * std::cos(radians(latitude_deg)) +
                        std::sin(radians(now.dec_deg)) * std::sin(radians(latitude_deg));
    return {std::asin(std::clamp(sine, -1.0, 1.0)) * kDegreesPerRadian,
            azimuth_deg(hour_angle, now.dec_deg, latitude_deg)};
}

}  // namespace velnor
