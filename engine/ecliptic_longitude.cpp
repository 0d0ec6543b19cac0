#include "engine/ecliptic_longitude.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/astro.h"
#include "engine/delta_t.h"

namespace velnor {

namespace {

// The series' mean longitudes grow linearly in T. The full theories add a
// term in T^2 (J. Meeus, Astronomical Algorithms, 2nd ed., (25.2) for the
// Sun and (47.1) for the Moon, whose part is mostly the tidal slowing of
// the Moon): nothing near 2000, but 0.19 degree of elongation, twenty
// minutes of a phase, ten centuries away. Added to the longitudes the
// phases are found from; the rises and sets keep the series as it is.
constexpr double kSunLongitudeT2Deg = 0.0003032;
constexpr double kMoonLongitudeT2Deg = -0.0015786;

}  // namespace

double ecliptic_longitude_deg(double ra_hours, double dec_deg)
{
    const double cos_dec = astro::cos_degrees(dec_deg);
    const double ra_deg = ra_hours * kDegreesPerHour;
    const double x = cos_dec * astro::cos_degrees(ra_deg);
    const double y = cos_dec * astro::sin_degrees(ra_deg);
    const double z = astro::sin_degrees(dec_deg);
    // Turned back through the very numbers that turned it forward. The
    // ecliptic latitude's component is not needed: atan2 takes the
    // direction in the ecliptic plane from x and the turned-back y.
    const double v = astro::kCosObliquity * y + astro::kSinObliquity * z;
    return circle_degrees(std::atan2(v, x) * kDegreesPerRadian);
}

double sun_ecliptic_longitude_deg(double mjd)
{
    double ra = 0, dec = 0;
    const double T = terrestrial_julian_centuries(mjd);
    astro::sun_position(T, ra, dec);
    return circle_degrees(ecliptic_longitude_deg(ra, dec) + kSunLongitudeT2Deg * T * T);
}

double moon_ecliptic_longitude_deg(double mjd)
{
    double ra = 0, dec = 0;
    const double T = terrestrial_julian_centuries(mjd);
    astro::moon_position(T, ra, dec);
    return circle_degrees(ecliptic_longitude_deg(ra, dec) + kMoonLongitudeT2Deg * T * T);
}

double moon_sun_longitude_difference_deg(double mjd)
{
    return circle_degrees(moon_ecliptic_longitude_deg(mjd) - sun_ecliptic_longitude_deg(mjd));
}

double moon_sun_longitude_difference_deg(const Ephemeris& ephemeris, double mjd)
{
    return circle_degrees(ephemeris.moon(mjd).longitude_deg - ephemeris.sun(mjd).longitude_deg);
}

}  // namespace velnor
