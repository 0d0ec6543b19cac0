/*
 * Turns a body's geocentric place into its direction from a site on the ellipsoid, parallax
 * included. The site's offset from the Earth's centre is fixed at construction, and each vector
 * subtracts it. Altitude, azimuth and separation are read from that difference, with no
 * refraction.
 */
#include "engine/topocentric_place.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"

namespace velnor {

namespace {

// WGS 84.
constexpr double kEquatorialRadiusKm = 6378.137;
constexpr double kFlattening = 1 / 298.257223563;

double radians(double deg)
{
    return deg / kDegreesPerRadian;
}

}  // namespace

GeodeticSite::GeodeticSite(double latitude, double longitude)
    : latitude_deg(latitude), longitude_deg(longitude), cos_latitude(std::cos(radians(latitude))),
      sin_latitude(std::sin(radians(latitude)))
{
    const double axis = 1 - kFlattening;
    // 1 at the equator and 1 / axis at a pole, where north_km comes to 6378.137 * axis, about
    // 6356.75.
    const double c = 1 / std::sqrt(cos_latitude * cos_latitude + axis * axis * sin_latitude * sin_latitude);
    axis_km = kEquatorialRadiusKm * c * cos_latitude;
    north_km = kEquatorialRadiusKm * axis * axis * c * sin_latitude;
}

double TopocentricVector::altitude_deg(const GeodeticSite& site) const
{
    const double up = (x * site.cos_latitude + z * site.sin_latitude) / distance_km();
    // Rounding can carry the ratio just past 1 for a body overhead, where asin would give NaN.
    return std::asin(std::clamp(up, -1.0, 1.0)) * kDegreesPerRadian;
}

double TopocentricVector::azimuth_deg(const GeodeticSite& site) const
{
    const double north = -x * site.sin_latitude + z * site.cos_latitude;
    return circle_degrees(std::atan2(y, north) * kDegreesPerRadian);
}

TopocentricVector topocentric_vector(const Ephemeris& ephemeris, const BodyPlace& place, double mjd,
                                     const GeodeticSite& site)
{
    const double hour_angle =
        radians(kDegreesPerHour * (ephemeris.local_sidereal_time_hours(mjd, site.longitude_deg) - place.ra_hours));
    const double dec = radians(place.dec_deg);
    const double d = place.distance_km;
    const double cos_dec = std::cos(dec);
    const double x = d * cos_dec * std::cos(hour_angle) - site.axis_km;
    // Hour angle grows westward but y points east: sidereal time 5 h and right ascension 4 h give
    // 15 degrees and a negative y. The site, on its own meridian, has no y to subtract.
    const double y = -d * cos_dec * std::sin(hour_angle);
    const double z = d * std::sin(dec) - site.north_km;
    return {x, y, z, std::sqrt(x * x + y * y + z * z)};
}

double topocentric_separation_deg(const TopocentricVector& a, const TopocentricVector& b)
{
    // atan2 of the cross and dot products: exact at small angles.
    const double cx = a.y * b.z - a.z * b.y;
    const double cy = a.z * b.x - a.x * b.z;
    const double cz = a.x * b.y - a.y * b.x;
    const double dot = a.x * b.x + a.y * b.y + a.z * b.z;
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) * kDegreesPerRadian;
}

}  // namespace velnor
