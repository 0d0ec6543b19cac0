#include "engine/horizon_azimuth.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/astro.h"

namespace velnor {

double azimuth_deg(double hour_angle_deg, double dec_deg, double latitude_deg)
{
    const double cos_dec = astro::cos_degrees(dec_deg);
    // East and north components of the direction in the horizon's plane.
    const double east = -cos_dec * astro::sin_degrees(hour_angle_deg);
    const double north = astro::sin_degrees(dec_deg) * astro::cos_degrees(latitude_deg) -
                         cos_dec * astro::cos_degrees(hour_angle_deg) * astro::sin_degrees(latitude_deg);
    return circle_degrees(std::atan2(east, north) * kDegreesPerRadian);
}

double body_azimuth_deg(const Ephemeris& ephemeris, int body, double mjd, double latitude_deg, double longitude_deg)
{
    const BodyPlace place = body == astro::kMoon ? ephemeris.moon(mjd) : ephemeris.sun(mjd);
    const double hour_angle_deg =
        kDegreesPerHour * (ephemeris.local_sidereal_time_hours(mjd, longitude_deg) - place.ra_hours);
    return azimuth_deg(hour_angle_deg, place.dec_deg, latitude_deg);
}

}  // namespace velnor
