#pragma once

#include "engine/astro.h"
#include "engine/ephemeris.h"
#include "engine/horizon_altitude.h"

namespace velnor {

// What one run makes: the site, the period and the layout.
struct RunParameters {
    double latitude;   // degrees, north positive
    double longitude;  // degrees, WEST positive
    double time_zone;  // hours ahead of UT
    int year;
    int month;  // 1..12
    bool whole_year;
    bool by_night;
    // The height of eye and the air, for the Sun's and the Moon's rise and
    // set altitudes; the standard leaves them as they are.
    HorizonConditions horizon{};
    // Where every figure beyond the ten events finds the Sun and the Moon,
    // not owned; nullptr for the observer's compact series.
    const Ephemeris* ephemeris = nullptr;
};

// The ephemeris of the run's figures.
inline const Ephemeris& figure_ephemeris(const RunParameters& p)
{
    return ephemeris_or_compact(p.ephemeris);
}

// The altitudes at which the run's Sun and Moon rise and set.
inline double sun_rise_altitude_deg(const RunParameters& p)
{
    return rise_set_altitude_deg(astro::kSunRiseAltitude, p.horizon);
}
inline double moon_rise_altitude_deg(const RunParameters& p)
{
    return rise_set_altitude_deg(astro::kMoonRiseAltitude, p.horizon);
}

}  // namespace velnor
