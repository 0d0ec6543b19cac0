#pragma once

#include <vector>

#include "engine/ephemeris.h"

namespace velnor {

// The Moon's meridian passages on one local date: its upper transit (local
// hour angle 0, where it stands highest) and its lower transit (hour angle
// 180 degrees, "underfoot"), from an ephemeris' Moon and sidereal time.

enum class Meridian { upper, lower };

struct MoonTransit {
    // Day fraction of the local date, 0 to below 1.
    double day_fraction;
    // Altitude of the Moon's centre then, degrees, seen from the site
    // (parallax taken off, for a spherical Earth), geometric: no
    // refraction. Negative when the transit happens below the horizon, as
    // every lower transit does outside the polar regions.
    double altitude_deg;
};

// The transits through `meridian` on the local day that begins at
// `midnight_mjd` (MJD, UT), for a site at `latitude_deg` (north positive)
// and `longitude_deg` (WEST positive), in time order. The Moon comes back
// to the meridian every 24 h 48 min on average, so a date holds one
// transit, or none (about one date a month), or two (only where a slow
// Moon meets a date close to 24 h 50 min; rarely). Each is solved to a
// tenth of a second on `ephemeris`.
// `length_days` is the date's length (a named zone's clock day may last
// 23 or 25 hours; two transits then happen in a 25-hour day more often).
std::vector<MoonTransit> moon_transits(const Ephemeris& ephemeris, Meridian meridian, double midnight_mjd,
                                       double latitude_deg, double longitude_deg, double length_days = 1.0);

// The Moon's local hour angle at `mjd` (MJD, UT) for `longitude_deg`
// (WEST positive), degrees 0 to below 360.
double moon_hour_angle_deg(const Ephemeris& ephemeris, double mjd, double longitude_deg);

// The Moon's altitude, as for MoonTransit::altitude_deg, at `mjd`.
double moon_topocentric_altitude_deg(const Ephemeris& ephemeris, double mjd, double latitude_deg, double longitude_deg);

}  // namespace velnor
