#pragma once

#include <string_view>
#include <vector>

#include "engine/ephemeris.h"
#include "engine/star_place.h"

namespace velnor {

// The major annual meteor showers and their peaks, from the International
// Meteor Organization's working list of visual meteor showers (IMO
// Meteor Shower Calendar): each peak comes back when the Sun reaches the
// same longitude (J2000), the list's own date rule; the radiant is the
// list's at the peak (it drifts about a degree a day around it).
struct MeteorShower {
    std::string_view name;
    double peak_solar_longitude_deg;  // J2000
    J2000Direction radiant;
    int zenithal_hourly_rate;         // the list's ZHR at the peak
};

const std::vector<MeteorShower>& meteor_showers();

struct MeteorShowerPeak {
    const MeteorShower* shower;
    double mjd;  // MJD UT
};

// Every peak in [begin_mjd, end_mjd) (MJD UT), in time order, the Sun's
// longitude read on `ephemeris` (of date, turned to J2000 by the general
// precession in longitude).
std::vector<MeteorShowerPeak> meteor_shower_peaks(const Ephemeris& ephemeris, double begin_mjd, double end_mjd);

}  // namespace velnor
