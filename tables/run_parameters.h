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
    // A range of dates instead of the month or the year (date_range.h):
    // `range_days` dates from year-month-first_day; 0 for none.
    int first_day = 1;
    int range_days = 0;
    // Where every figure beyond the ten events finds the Sun and the Moon,
    // not owned; nullptr for the observer's compact series.
    const Ephemeris* ephemeris = nullptr;
    // Where the ten events and the asked Sun altitudes' crossings are
    // found, not owned: nullptr for the observer's own search on its
    // series (the table's, bit for bit), else that ephemeris seen from the
    // site (topocentric_events.h).
    const Ephemeris* event_ephemeris = nullptr;
};

// The upper limb's altitude at the run's rises and sets on an event
// ephemeris: the standard 34' of refraction, scaled to the air, and the
// dip, as the observer's centre altitudes take them.
inline double limb_rise_altitude_deg(const RunParameters& p)
{
    return rise_set_altitude_deg(-kStandardRefractionDeg, p.horizon);
}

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
