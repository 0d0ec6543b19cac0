#pragma once

#include "engine/ephemeris.h"

namespace velnor {

// Azimuths: degrees from north through east, 0 to below 360.

// The azimuth of a direction with local hour angle `hour_angle_deg`
// (west positive) and declination `dec_deg`, seen from latitude
// `latitude_deg` (north positive). At a pole, where every direction is
// south (or north), the answer follows the hour angle's meridian.
double azimuth_deg(double hour_angle_deg, double dec_deg, double latitude_deg);

// The azimuth of the Moon (astro::kMoon) or the Sun (any other code) at
// `mjd` (MJD, UT) for a site at `latitude_deg` and `longitude_deg` (WEST
// positive), from `ephemeris`' place and sidereal time. Geocentric: for
// the Moon, parallax shifts the place towards the horizon along its
// vertical circle, which leaves the azimuth as it is. Ask it at the day
// fraction of a rise or set (midnight_mjd + fraction) for the azimuth of
// that event.
double body_azimuth_deg(const Ephemeris& ephemeris, int body, double mjd, double latitude_deg, double longitude_deg);

}  // namespace velnor
