#pragma once

#include "engine/ephemeris.h"

namespace velnor {

// Geocentric ecliptic longitudes of the Sun and the Moon, from the same
// series the observer's events come from (astro::sun_position and
// astro::moon_position), so that a phase agrees with the table's Moon.
// Unlike the events, they read the series on Terrestrial Time (delta_t.h)
// and add the secular terms in T^2 the series leave out: the phases depend
// on where the Moon is along its orbit, which runs on TT, and Delta T
// grows to an hour or more far from 2000.
//
// The series hand out right ascension and declination only; the longitude
// is recovered from them by turning the direction back through the series'
// own obliquity. The round trip stays within a second of arc of the
// longitude the series sums internally, far below the series' own error
// (about an arcminute for the Sun, several for the Moon).

// Ecliptic longitude in degrees, 0 to below 360, of the direction with
// right ascension `ra_hours` (0 to 24) and declination `dec_deg`.
double ecliptic_longitude_deg(double ra_hours, double dec_deg);

// The Sun's and the Moon's ecliptic longitude, degrees 0 to below 360, at
// `mjd` (Modified Julian Date, UT; the series read at the TT instant).
double sun_ecliptic_longitude_deg(double mjd);
double moon_ecliptic_longitude_deg(double mjd);

// The Moon's longitude minus the Sun's, degrees 0 to below 360: 0 at new
// Moon, 90 at first quarter, 180 at full Moon, 270 at last quarter. It
// grows through every value once a synodic month (29.5 days), by 10 to 16
// degrees a day. Of the series above, or of `ephemeris`' apparent places.
double moon_sun_longitude_difference_deg(double mjd);
double moon_sun_longitude_difference_deg(const Ephemeris& ephemeris, double mjd);

}  // namespace velnor
