#include "engine/sky_place.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "engine/astro.h"
#include "engine/horizon_azimuth.h"
#include "engine/moon_phase.h"

namespace velnor {

namespace {

constexpr double kEarthRadiusKm = 6378.14;

// The place of one body, found once: its hour angle gives the azimuth and
// the geocentric altitude, which the site's parallax then lowers, or not.
SkyPlace sky_place(const BodyPlace& body, double sidereal_hours, double latitude_deg, bool parallax)
{
    const double hour_angle_deg = kDegreesPerHour * (sidereal_hours - body.ra_hours);
    const double sine =
        astro::cos_degrees(hour_angle_deg) * astro::cos_degrees(body.dec_deg) * astro::cos_degrees(latitude_deg) +
        astro::sin_degrees(body.dec_deg) * astro::sin_degrees(latitude_deg);
    const double geocentric = std::asin(std::clamp(sine, -1.0, 1.0));
    const double d = body.distance_km;
    const double radius = parallax ? kEarthRadiusKm : 0;
    const double altitude = std::atan2(d * std::sin(geocentric) - radius, d * std::cos(geocentric));
    return {altitude * kDegreesPerRadian, azimuth_deg(hour_angle_deg, body.dec_deg, latitude_deg)};
}

}  // namespace

SkyPlace sun_sky_place(const Ephemeris& ephemeris, double mjd, double latitude_deg, double longitude_deg)
{
    return sky_place(ephemeris.sun(mjd), ephemeris.local_sidereal_time_hours(mjd, longitude_deg), latitude_deg, false);
}

SkyPlace moon_sky_place(const Ephemeris& ephemeris, double mjd, double latitude_deg, double longitude_deg)
{
    return sky_place(ephemeris.moon(mjd), ephemeris.local_sidereal_time_hours(mjd, longitude_deg), latitude_deg, true);
}

SkyPlaces sky_places(const Ephemeris& ephemeris, double mjd, double latitude_deg, double longitude_deg)
{
    const BodyPlace sun = ephemeris.sun(mjd);
    const BodyPlace moon = ephemeris.moon(mjd);
    const double sidereal = ephemeris.local_sidereal_time_hours(mjd, longitude_deg);
    return {sky_place(sun, sidereal, latitude_deg, false), sky_place(moon, sidereal, latitude_deg, true),
            moon_illuminated_percent(moon, sun)};
}

}  // namespace velnor
