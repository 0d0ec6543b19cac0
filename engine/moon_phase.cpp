#include "engine/moon_phase.h"

#include <algorithm>
#include <cmath>

#include "engine/astro.h"
#include "engine/ecliptic_longitude.h"
#include "engine/principal_phases.h"

namespace velnor {

namespace {

constexpr double kHalfDayDays = 0.5;
constexpr double kQuarterDeg = 90;
// The Moon gains on the Sun 16 degrees a day at the most: 8 in half a day.
constexpr double kHalfDayReachDeg = 8;
constexpr double kWaxingLimitDeg = 180;
constexpr double kGibbousFromDeg = 90;
constexpr double kGibbousToDeg = 270;
constexpr double kPercent = 100;

// The principal names sit at the even places of the eight, in the same order.
MoonPhaseName principal_name(PrincipalPhase phase)
{
    return static_cast<MoonPhaseName>(2 * static_cast<int>(phase));
}

}  // namespace

std::string_view moon_phase_text(MoonPhaseName name)
{
    switch (name) {
    case MoonPhaseName::new_moon:
        return "new";
    case MoonPhaseName::waxing_crescent:
        return "waxing crescent";
    case MoonPhaseName::first_quarter:
        return "first quarter";
    case MoonPhaseName::waxing_gibbous:
        return "waxing gibbous";
    case MoonPhaseName::full_moon:
        return "full";
    case MoonPhaseName::waning_gibbous:
        return "waning gibbous";
    case MoonPhaseName::last_quarter:
        return "last quarter";
    case MoonPhaseName::waning_crescent:
        return "waning crescent";
    }
    return "";
}

double moon_illuminated_percent(const Ephemeris& ephemeris, double mjd)
{
    // From the same longitudes as the phases (the Sun's latitude, under an
    // arcsecond, left out), so that the lit part follows the same Moon. The
    // sine and the cosine both, so that the angle stays exact near 0 and pi
    // where acos does not.
    return moon_illuminated_percent(ephemeris.moon(mjd), ephemeris.sun(mjd));
}

double moon_illuminated_percent(const BodyPlace& moon, const BodyPlace& sun)
{
    const double beta = moon.latitude_deg * astro::kRadiansPerDegree;
    const double apart = (moon.longitude_deg - sun.longitude_deg) * astro::kRadiansPerDegree;
    const double cos_beta = std::cos(beta);
    const double sin_across = cos_beta * std::sin(apart);
    const double sin_beta = std::sin(beta);
    const double elongation =
        std::atan2(std::sqrt(sin_beta * sin_beta + sin_across * sin_across), cos_beta * std::cos(apart));
    // The phase angle at the Moon, Sun-Moon-Earth: 180 degrees at new Moon.
    const double phase_angle =
        std::atan2(std::sin(elongation), moon.distance_km / sun.distance_km - std::cos(elongation));
    return std::clamp(kPercent * 0.5 * (1 + std::cos(phase_angle)), 0.0, kPercent);
}

MoonPhaseName moon_phase_name(const Ephemeris& ephemeris, double mjd)
{
    const double difference = moon_sun_longitude_difference_deg(ephemeris, mjd);
    // Only a difference this close to a quarter can reach it within half a
    // day; elsewhere (four days in five) the search is skipped. Phases are
    // six days apart or more: the day holds one at most.
    const double from_quarter = std::fabs(std::remainder(difference, kQuarterDeg));
    if (from_quarter < kHalfDayReachDeg) {
        const std::vector<PhaseInstant> near = principal_phases(ephemeris, mjd - kHalfDayDays, mjd + kHalfDayDays);
        if (!near.empty()) {
            return principal_name(near.front().phase);
        }
    }
    const bool gibbous = difference > kGibbousFromDeg && difference < kGibbousToDeg;
    if (difference < kWaxingLimitDeg) {
        return gibbous ? MoonPhaseName::waxing_gibbous : MoonPhaseName::waxing_crescent;
    }
    return gibbous ? MoonPhaseName::waning_gibbous : MoonPhaseName::waning_crescent;
}

MoonPhase moon_phase(const Ephemeris& ephemeris, double mjd)
{
    return {moon_illuminated_percent(ephemeris, mjd), moon_phase_name(ephemeris, mjd)};
}

}  // namespace velnor
