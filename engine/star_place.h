#pragma once

#include "engine/ephemeris.h"
#include "engine/sky_place.h"

namespace velnor {

// A fixed point of the sky (a star, the Galactic centre, a meteor
// shower's radiant) given at J2000, brought to the equinox of date and
// seen from a site.

struct J2000Direction {
    double ra_hours;
    double dec_deg;
};

// The direction precessed from J2000 to the mean equinox at `mjd` (MJD,
// UT), by the IAU 1976 angles (Meeus, Astronomical Algorithms, (21.2)
// and (21.4)); nutation (17" at most) and aberration (20") are left out,
// a few seconds of time on the windows they serve.
J2000Direction precessed(const J2000Direction& at_j2000, double mjd);

// Its altitude (geometric, no refraction) and azimuth at `mjd` for a site
// at `latitude_deg` (north positive) and `longitude_deg` (WEST positive),
// on `ephemeris`' sidereal time.
SkyPlace star_sky_place(const Ephemeris& ephemeris, const J2000Direction& at_j2000, double mjd, double latitude_deg,
                        double longitude_deg);

}  // namespace velnor
