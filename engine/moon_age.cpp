#include "engine/moon_age.h"

#include <vector>

#include "dates/time_units.h"
#include "engine/principal_phases.h"

namespace velnor {

namespace {

// Longer than the longest synodic month (29.83 days), so the span always
// holds the last new Moon.
constexpr double kLookBackDays = 30;
// A new Moon exactly at the instant counts as the last one.
constexpr double kInstantDays = 1.0 / kSecondsPerDay;

}  // namespace

double moon_age_days(double mjd)
{
    const std::vector<PhaseInstant> phases = principal_phases(mjd - kLookBackDays, mjd + kInstantDays);
    for (auto it = phases.rbegin(); it != phases.rend(); ++it) {
        if (it->phase == PrincipalPhase::new_moon) {
            return it->mjd > mjd ? 0 : mjd - it->mjd;
        }
    }
    return 0;  // not reached: thirty days always hold a new Moon
}

}  // namespace velnor
