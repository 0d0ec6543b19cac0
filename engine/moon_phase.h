#pragma once

#include <string_view>

#include "engine/ephemeris.h"

namespace velnor {

// The Moon's phase at an instant, from an ephemeris.

// In the order of the month, the principal phases at the even places.
enum class MoonPhaseName {
    new_moon,
    waxing_crescent,
    first_quarter,
    waxing_gibbous,
    full_moon,
    waning_gibbous,
    last_quarter,
    waning_crescent,
};

// "new", "waxing crescent", "first quarter", "waxing gibbous", "full",
// "waning gibbous", "last quarter", "waning crescent".
std::string_view moon_phase_text(MoonPhaseName name);

// Percentage of the Moon's disc lit by the Sun, 0 to 100, as seen from the
// centre of the Earth at `mjd` (Modified Julian Date, UT). From the
// elongation of the Moon from the Sun (including the Moon's ecliptic
// latitude, so it stays above 0 and below 100 at most new and full Moons),
// turned into the phase angle with the two bodies' distances then.
double moon_illuminated_percent(const Ephemeris& ephemeris, double mjd);
// The same from the two places already found at one instant.
double moon_illuminated_percent(const BodyPlace& moon, const BodyPlace& sun);

// The name of the phase at `mjd`. A principal name (new, first quarter,
// full, last quarter) when the exact principal phase (principal_phases)
// falls within half a day of the instant, from mjd - 12 h up to but not
// including mjd + 12 h; otherwise the crescent or gibbous between,
// waxing while the Moon's longitude is less than 180 degrees ahead of the
// Sun's. Asked once a day at the same clock time, the principal name thus
// falls on exactly one date, the one printed calendars give it.
MoonPhaseName moon_phase_name(const Ephemeris& ephemeris, double mjd);

struct MoonPhase {
    double illuminated_percent;  // 0 to 100
    MoonPhaseName name;
};

// Both of the above at `mjd`.
MoonPhase moon_phase(const Ephemeris& ephemeris, double mjd);

}  // namespace velnor
