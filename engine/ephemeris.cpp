#include "engine/ephemeris.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/astro.h"
#include "engine/delta_t.h"
#include "engine/ecliptic_longitude.h"
#include "engine/moon_distance.h"

namespace velnor {

namespace {

constexpr double kAstronomicalUnitKm = 149597870.7;
// The series give the Sun's true longitude; where it is seen is behind it
// by the annual aberration, 20.4898" (Meeus, Astronomical Algorithms,
// (25.10)).
constexpr double kAberrationDeg = -20.4898 / 3600;

// The ecliptic latitude of a direction, degrees: turned back through the
// series' own obliquity, as ecliptic_longitude_deg turns the longitude.
double ecliptic_latitude_deg(double ra_hours, double dec_deg)
{
    const double y = astro::cos_degrees(dec_deg) * astro::sin_degrees(ra_hours * kDegreesPerHour);
    return std::asin(astro::kCosObliquity * astro::sin_degrees(dec_deg) - astro::kSinObliquity * y) * kDegreesPerRadian;
}

class CompactEphemeris final : public Ephemeris {
public:
    BodyPlace sun(double mjd) const override
    {
        double ra = 0, dec = 0;
        astro::sun_position(terrestrial_julian_centuries(mjd), ra, dec);
        return {ra, dec, circle_degrees(sun_ecliptic_longitude_deg(mjd) + kAberrationDeg), 0, kAstronomicalUnitKm};
    }

    BodyPlace moon(double mjd) const override
    {
        double ra = 0, dec = 0;
        astro::moon_position(terrestrial_julian_centuries(mjd), ra, dec);
        return {ra, dec, moon_ecliptic_longitude_deg(mjd), ecliptic_latitude_deg(ra, dec), moon_distance_km(mjd)};
    }

    double local_sidereal_time_hours(double mjd, double longitude_deg) const override
    {
        return astro::local_sidereal_time(mjd, longitude_deg);
    }
};

}  // namespace

const Ephemeris& compact_ephemeris()
{
    static const CompactEphemeris compact;
    return compact;
}

}  // namespace velnor
