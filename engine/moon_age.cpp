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

double moon_age_days(const Ephemeris& ephemeris, double mjd)
{
    return moon_age_days(principal_phases(ephemeris, mjd - kLookBackDays, mjd + kInstantDays), mjd);
}

double moon_age_days(const std::vector<PhaseInstant>& phases, double mjd)
{
    for (auto it = phases.rbegin(); it != phases.rend(); ++it) {
        if (it->phase == PrincipalPhase::new_moon && it->mjd <= mjd + kInstantDays) {
            return it->mjd > mjd ? 0 : mjd - it->mjd;
        }
    }
    return 0;  // a span of thirty days before the instant always holds a new Moon
}

}  // namespace velnor
