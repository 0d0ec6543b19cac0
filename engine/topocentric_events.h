#pragma once

#include <vector>

#include "engine/ephemeris.h"
#include "engine/sky_events.h"
#include "engine/topocentric_place.h"

namespace velnor {

// The ten events found on an ephemeris rather than by the observer's
// two-hour parabolas: each body seen from the site (topocentric, on the
// WGS 84 ellipsoid at sea level), with its semi-diameter of the instant,
// each crossing solved to a ten-thousandth of a second.
//
// Conventions, PyEphem's with its pressure 0 and an explicit horizon: a
// rise or set is the upper limb at `limb_altitude_deg` (-34' for the
// standard air: the horizon refraction, no longer folded into one centre
// altitude with a mean semi-diameter and parallax); a twilight or an asked
// Sun altitude is the Sun's centre at that altitude, geometric.

// The Sun, the Moon, and the planets after them in kPlanets' order.
enum class SkyBody { sun, moon, mercury, venus, mars, jupiter, saturn, uranus, neptune };

inline SkyBody planet_body(Planet planet)
{
    return static_cast<SkyBody>(static_cast<int>(SkyBody::mercury) + static_cast<int>(planet));
}

// A body's place seen from `site` at `mjd` (MJD, UT): the altitude of its
// centre, degrees, geometric, and its apparent semi-diameter, degrees.
// A planet from an ephemeris without planets has NaN for both.
struct SeenBody {
    double altitude_deg;
    double semi_diameter_deg;
    // How far the upper limb (`upper_limb`) or the centre stands above
    // `threshold_deg`, degrees: what every crossing below is solved on, and
    // what a side of a threshold is read from.
    double above(double threshold_deg, bool upper_limb) const
    {
        return altitude_deg + (upper_limb ? semi_diameter_deg : 0) - threshold_deg;
    }
};
SeenBody seen_body(const Ephemeris& ephemeris, SkyBody body, double mjd, const GeodeticSite& site);

// One crossing of a threshold, upward or downward.
struct Crossing {
    double fraction;  // of the day from its midnight
    bool rising;
};

// One body over the local day from `midnight_mjd` seen from `site`,
// sampled every whole hour (the Sun and the Moon) or every two (a planet,
// which turns with the stars) once for all the altitudes asked of it (the
// Sun's rise, three twilights and any asked altitudes read the same
// samples). Holds `ephemeris`, which must outlive it.
class TopocentricDay {
public:
    // A planet may be sampled over `span_days` up to two days (a 25-hour
    // clock date, say); the Sun and the Moon over one.
    TopocentricDay(const Ephemeris& ephemeris, SkyBody body, double midnight_mjd, const GeodeticSite& site,
                   double span_days = 1);

    // The first upward and the first downward crossing on the day (day
    // fractions 0 to 1, as the observer answers) of the body's upper limb
    // (`upper_limb`) or centre through `altitude_deg`. A body that rises
    // and sets again between two samples (near a pole, rarely) is not seen
    // to.
    RiseSet crossings(double altitude_deg, bool upper_limb) const;

    // Every crossing over the span sampled, in time order: the first of
    // each kind as crossings() finds it, then any after it.
    std::vector<Crossing> every_crossing(double altitude_deg, bool upper_limb) const;

    // The body at the start of the span, its first sample.
    const SeenBody& at_start() const { return samples_[0]; }

private:
    static constexpr int kSamples = 25;  // at most: every whole hour, 0 to 24

    // Each crossing in time order to `found(fraction, rising)`; a bracket
    // is solved only where `wanted(rising)`, and the walk ends once
    // `done()`.
    template <typename Wanted, typename Found, typename Done>
    void walk_crossings(double altitude_deg, bool upper_limb, Wanted wanted, Found found, Done done) const;

    double above(double fraction, double altitude_deg, bool upper_limb) const;

    const Ephemeris& ephemeris_;
    SkyBody body_;
    double midnight_mjd_;
    GeodeticSite site_;
    int samples_taken_;  // 25, or 13 every two hours
    double step_days_;
    SeenBody samples_[kSamples];
};

}  // namespace velnor
