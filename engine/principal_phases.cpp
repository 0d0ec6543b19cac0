#include "engine/principal_phases.h"

#include "engine/ecliptic_longitude.h"
#include "engine/quarter_crossings.h"

namespace velnor {

namespace {

// The longitude difference grows by 10 to 16 degrees a day, so a one-day
// step never passes more than one quarter.
constexpr double kStepDays = 1;
constexpr double kSlowestDegPerDay = 10;

}  // namespace

std::string_view principal_phase_name(PrincipalPhase phase)
{
    switch (phase) {
    case PrincipalPhase::new_moon:
        return "new moon";
    case PrincipalPhase::first_quarter:
        return "first quarter";
    case PrincipalPhase::full_moon:
        return "full moon";
    case PrincipalPhase::last_quarter:
        return "last quarter";
    }
    return "";
}

std::vector<PhaseInstant> principal_phases(const Ephemeris& ephemeris, double begin_mjd, double end_mjd)
{
    const GrowingAngle difference{
        [&ephemeris](double mjd) { return moon_sun_longitude_difference_deg(ephemeris, mjd); }, kStepDays,
        kSlowestDegPerDay};
    std::vector<PhaseInstant> found;
    for (const QuarterCrossing& crossing : quarter_crossings(difference, begin_mjd, end_mjd)) {
        found.push_back({static_cast<PrincipalPhase>(crossing.quarter), crossing.mjd});
    }
    return found;
}

}  // namespace velnor
