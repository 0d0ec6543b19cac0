#pragma once

#include <limits>
#include <optional>

#include "engine/ephemeris.h"
#include "engine/planets.h"
#include "engine/sky_events.h"
#include "engine/topocentric_events.h"

namespace velnor {

// A planet's day at a site: its rise, upper transit and set on the local
// day from `midnight_mjd` (day fractions 0 to 1, as the observer answers),
// seen from the site (topocentric_events.h): a rise or set when its upper
// limb stands at `limb_altitude_deg` (-34' for the standard air, as the
// Sun's and the Moon's with --ephemeris precise), the transit where its
// local hour angle is 0, solved to well under a second.
struct PlanetDay {
    SkyEvent rise;
    SkyEvent transit;
    SkyEvent set;
    // The altitude of its centre at the transit, degrees, geometric; NaN
    // without a transit.
    double transit_altitude_deg = std::numeric_limits<double>::quiet_NaN();
    // The day's second rise, transit or set, when it holds two of a kind:
    // the planet comes back every 23 h 56 min or so (a few minutes more or
    // less by its own motion), so a day whose first comes in its first
    // minutes may end with another, and a day of 25 hours may hold one
    // more in its last hour. After the first rise and set, on either side
    // of the transit.
    SkyEvent second_rise;
    SkyEvent second_transit;
    SkyEvent second_set;
    double second_transit_altitude_deg = std::numeric_limits<double>::quiet_NaN();
    // The planet at the day's start (which side of the horizon it begins
    // on), as its search sampled it; NaN from an ephemeris without planets.
    SeenBody at_start{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
};

// For a site at `latitude_deg` (north positive) and `longitude_deg` (WEST
// positive). A planet's transit comes back every 23 h 56 min or so: a
// date holds one, or (rarely, near its end) a second, of which the one
// nearer the middle of the day is taken, the other as the second. The day
// lasts `length_days` (a named zone's date may last 23 or 25 hours): what
// falls after its end is left out. All nullopt from an ephemeris without
// planets.
PlanetDay planet_day(const Ephemeris& ephemeris, Planet planet, double midnight_mjd, double latitude_deg,
                     double longitude_deg, double limb_altitude_deg, double length_days = 1);

// The angle between two places on the sky, degrees 0 to 180: a planet's
// elongation from the Sun, as seen from the centre of the Earth.
double angular_separation_deg(const BodyPlace& a, const BodyPlace& b);

// The planet's magnitude (planet_magnitude) and elongation at `mjd`;
// nullopt from an ephemeris without planets.
struct PlanetLook {
    double magnitude;
    double elongation_deg;
};
std::optional<PlanetLook> planet_look(const Ephemeris& ephemeris, Planet planet, double mjd);

}  // namespace velnor
