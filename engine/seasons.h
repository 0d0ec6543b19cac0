#pragma once

#include <string_view>
#include <vector>

#include "engine/ephemeris.h"

namespace velnor {

// The equinoxes and solstices: the instants at which the Sun's apparent
// ecliptic longitude of date (an ephemeris' sun) passes 0, 90, 180 and 270
// degrees.

// Named for the northern hemisphere's seasons, in the order of longitude.
enum class Season { march_equinox, june_solstice, september_equinox, december_solstice };

// "march equinox", "june solstice", "september equinox", "december solstice".
std::string_view season_name(Season season);

struct SeasonInstant {
    Season season;
    double mjd;  // Modified Julian Date, UT
};

// Every equinox and solstice with begin_mjd <= instant < end_mjd (MJD,
// UT), in time order. The Sun moves a degree a day: on the precise
// ephemeris an instant is within seconds of PyEphem's; the compact series
// place it to about half an arcminute, some fifteen minutes of an instant.
std::vector<SeasonInstant> seasons(const Ephemeris& ephemeris, double begin_mjd, double end_mjd);

}  // namespace velnor
