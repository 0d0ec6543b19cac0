#pragma once

#include <string_view>
#include <vector>

#include "engine/ephemeris.h"

namespace velnor {

// The principal phases of the Moon: the instants at which the Moon's
// apparent ecliptic longitude minus the Sun's
// (moon_sun_longitude_difference_deg on an ephemeris) passes 0, 90, 180
// and 270 degrees.

enum class PrincipalPhase { new_moon, first_quarter, full_moon, last_quarter };

// "new moon", "first quarter", "full moon", "last quarter".
std::string_view principal_phase_name(PrincipalPhase phase);

struct PhaseInstant {
    PrincipalPhase phase;
    double mjd;  // Modified Julian Date, UT
};

// Every principal phase with begin_mjd <= instant < end_mjd (MJD, UT), in
// time order; empty when the span holds none (or end_mjd <= begin_mjd).
// Each instant is solved on `ephemeris` to better than a second: on the
// precise one within seconds of PyEphem, on the compact series within a
// few minutes, the series' own error.
std::vector<PhaseInstant> principal_phases(const Ephemeris& ephemeris, double begin_mjd, double end_mjd);

}  // namespace velnor
