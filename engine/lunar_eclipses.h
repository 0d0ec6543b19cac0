#pragma once

#include <string_view>
#include <vector>

#include "engine/ephemeris.h"

namespace velnor {

// The eclipses of the Moon: the Moon's passage through the Earth's
// shadow, the same for every site that has the Moon up.
//
// The shadow after Danjon, as the NASA canons (Espenak and Meeus, Five
// Millennium Canon of Lunar Eclipses, NASA/TP-2009-214172) draw it: the
// radii at the Moon's distance are 1.01 times the Moon's horizontal
// parallax, plus the Sun's, less (umbra) or plus (penumbra) the Sun's
// semi-diameter, the 1% standing for the air the sunlight grazes. The
// shadow's axis points away from the Sun's apparent place, as the canons'
// elements take it (the geometric place moves every contact by some 40 s
// against their published times).

enum class LunarEclipseKind { penumbral, partial, total };

// "penumbral", "partial", "total".
std::string_view lunar_eclipse_kind_name(LunarEclipseKind kind);

// The contacts, MJD UT; NaN for those the eclipse has not (U1 and U4 of
// a penumbral one, U2 and U3 of all but a total one).
struct LunarEclipse {
    LunarEclipseKind kind;
    double p1, u1, u2, greatest, u3, u4, p4;
    // At greatest, the fraction of the Moon's diameter inside the umbra
    // (negative when it misses it) and inside the penumbra.
    double umbral_magnitude;
    double penumbral_magnitude;
};

// Every lunar eclipse whose greatest falls in [begin_mjd, end_mjd), in
// time order, on `ephemeris`.
std::vector<LunarEclipse> lunar_eclipses(const Ephemeris& ephemeris, double begin_mjd, double end_mjd);

}  // namespace velnor
