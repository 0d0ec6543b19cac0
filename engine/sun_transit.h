#pragma once

#include <optional>

#include "engine/ephemeris.h"

namespace velnor {

// Solar noon: the Sun's upper transit (local hour angle 0) on one local
// date, from an ephemeris' Sun and sidereal time.

struct SolarNoon {
    // Day fraction of the local date, 0 to below 1.
    double day_fraction;
    // Altitude of the Sun's centre then, degrees, geometric (no refraction),
    // -90 to 90; negative in the polar night, when the transit still
    // happens but below the horizon.
    double altitude_deg;
};

// The transit on the local day that begins at `midnight_mjd` (MJD, UT, as
// astro::get_midnight_mjd gives it), for a site at `latitude_deg` (north
// positive) and `longitude_deg` (WEST positive). Solved to well under a
// second on `ephemeris`. The transit nearest the middle of the local day is
// taken. Only a zone some twelve hours from the site's longitude brings
// noon near midnight; there, while the equation of time changes sign, a
// day may hold no transit (nullopt, a normal answer) or two, just after
// its start and just before its end, of which it answers the one nearer
// its middle.
//
// A named zone's date may last 23 or 25 hours, or none or two days across
// a date-line jump: `length_days` is the date's length from its midnight.
std::optional<SolarNoon> solar_noon(const Ephemeris& ephemeris, double midnight_mjd, double latitude_deg,
                                    double longitude_deg, double length_days = 1.0);

}  // namespace velnor
