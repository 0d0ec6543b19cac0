#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/ephemeris.h"
#include "engine/sky_place.h"

namespace velnor {

// The eclipses of the Sun as one site sees them: the Moon's disc, seen
// from the site (topocentric, on the WGS 84 ellipsoid at sea level),
// against the Sun's, with the NASA canons' radii (eclipse_geometry.h).

// What the site sees at greatest: `none` when the Moon's disc misses the
// Sun's there although the eclipse touches the Earth elsewhere, or when
// the Sun is down (its upper limb below the refracted horizon) from first
// to last contact; the contacts are kept then, with the Sun's altitudes.
enum class SolarEclipseKind { none, partial, annular, total };

// "none", "partial", "annular", "total".
std::string_view solar_eclipse_kind_name(SolarEclipseKind kind);

// One contact: its instant (MJD UT) and where the Sun's centre stands
// (geometric altitude: below 0 the site has the Sun down then).
struct SolarContact {
    double mjd;
    SkyPlace sun;
};

struct LocalSolarEclipse {
    SolarEclipseKind kind;
    // The Moon's and the Sun's centres closest, seen from the site; for
    // `none`, the instant the site came closest to seeing it.
    SolarContact greatest;
    // First and last contact where the discs meet; second and third where
    // one lies wholly inside the other (an annular or a total eclipse, or
    // one the site would see but for the Sun being down).
    std::optional<SolarContact> first, second, third, last;
    // At greatest: the fraction of the Sun's diameter covered (above 1 for
    // a total one) and of its disc's area (1 for a total one).
    double magnitude;
    double obscuration;
};

// Every solar eclipse whose geocentric conjunction (the new Moon) falls
// in [begin_mjd, end_mjd), seen from the site at `latitude_deg` (north
// positive) and `longitude_deg` (WEST positive), in time order, on
// `ephemeris`. Eclipses that miss the Earth are not listed.
std::vector<LocalSolarEclipse> local_solar_eclipses(const Ephemeris& ephemeris, double begin_mjd, double end_mjd,
                                                    double latitude_deg, double longitude_deg);

}  // namespace velnor
