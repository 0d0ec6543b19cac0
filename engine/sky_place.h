#pragma once

#include "engine/ephemeris.h"

namespace velnor {

// Where the Sun and the Moon stand in the sky of a site at any instant.

struct SkyPlace {
    double altitude_deg;  // -90 to 90, no refraction
    double azimuth_deg;   // 0 to below 360, from north through east
};

// The Sun's centre at `mjd` (MJD, UT) for a site at `latitude_deg` (north
// positive) and `longitude_deg` (WEST positive), from `ephemeris`' place
// and sidereal time; geocentric (the Sun's parallax, 9", is left out).
SkyPlace sun_sky_place(const Ephemeris& ephemeris, double mjd, double latitude_deg, double longitude_deg);

// The Moon's centre likewise, seen from the site (parallax taken off, as
// moon_topocentric_altitude_deg).
SkyPlace moon_sky_place(const Ephemeris& ephemeris, double mjd, double latitude_deg, double longitude_deg);

// Both, and the Moon's lit part (moon_illuminated_percent), from one
// reading of each body and of sidereal time.
struct SkyPlaces {
    SkyPlace sun;
    SkyPlace moon;
    double moon_illuminated_percent;
};
SkyPlaces sky_places(const Ephemeris& ephemeris, double mjd, double latitude_deg, double longitude_deg);

}  // namespace velnor
