#pragma once

#include <vector>

#include "engine/ephemeris.h"
#include "engine/star_place.h"

namespace velnor {

// The Milky Way's core, where photographers point: the Galactic centre,
// taken at Sagittarius A*, J2000 RA 17h45m40.04s, Dec -29 00'28.1" (Reid
// and Brunthaler 2004), precessed to the date (star_place.h).
inline constexpr J2000Direction kGalacticCentre{17 + 45.0 / 60 + 40.04 / 3600, -(29 + 0.0 / 60 + 28.1 / 3600)};

// A span with the core at or above the asked altitude.
struct CoreWindow {
    double begin_mjd;
    double end_mjd;
    double highest_mjd;          // when the core stands highest in it
    double highest_altitude_deg;
    double highest_azimuth_deg;
};

// The windows within [begin_mjd, end_mjd) (MJD, UT) where the core's
// geometric altitude is at least `altitude_deg`, for a site at
// `latitude_deg` (north positive) and `longitude_deg` (WEST positive), in
// time order; a window is cut where the span ends.
std::vector<CoreWindow> core_windows(const Ephemeris& ephemeris, double begin_mjd, double end_mjd,
                                     double latitude_deg, double longitude_deg, double altitude_deg);

}  // namespace velnor
