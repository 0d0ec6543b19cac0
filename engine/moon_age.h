#pragma once

#include <vector>

#include "engine/ephemeris.h"
#include "engine/principal_phases.h"

namespace velnor {

// The Moon's age: days since the last new Moon (principal_phases on
// `ephemeris`), at `mjd` (Modified Julian Date, UT); 0 to below 29.9 (the
// longest synodic month). A new Moon exactly at `mjd` gives 0.
double moon_age_days(const Ephemeris& ephemeris, double mjd);

// The same from the new Moons already found, in time order, the last at
// or before `mjd` among them: a period's rows ask their phases once.
double moon_age_days(const std::vector<PhaseInstant>& phases, double mjd);

}  // namespace velnor
