#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/ephemeris.h"
#include "engine/planets.h"

namespace velnor {

// The planets' events of the sky's calendar, geocentric, on an ephemeris
// that has the planets (none on one without): conjunctions in ecliptic
// longitude of two planets or of a planet and the Moon, the oppositions
// of the planets beyond the Earth (the planet 180 degrees from the Sun in
// longitude) and the greatest elongations of Mercury and Venus (their
// angle from the Sun at its greatest).

struct Conjunction {
    double mjd;                    // MJD UT: the longitudes equal
    std::optional<Planet> first;   // nullopt for the Moon
    Planet second;
    double separation_deg;         // the angle between them then
};

// The conjunctions in [begin_mjd, end_mjd) of each pair of planets and of
// the Moon with each planet, in time order, with a separation of at most
// `max_separation_deg`.
std::vector<Conjunction> conjunctions(const Ephemeris& ephemeris, double begin_mjd, double end_mjd,
                                      double max_separation_deg);

struct Opposition {
    double mjd;
    Planet planet;
};

// The oppositions of Mars to Neptune in [begin_mjd, end_mjd), in time order.
std::vector<Opposition> oppositions(const Ephemeris& ephemeris, double begin_mjd, double end_mjd);

struct GreatestElongation {
    double mjd;
    Planet planet;          // Mercury or Venus
    bool eastern;           // east of the Sun: seen in the evening
    double elongation_deg;  // the angle from the Sun
};

// The greatest elongations of Mercury and Venus in [begin_mjd, end_mjd),
// in time order.
std::vector<GreatestElongation> greatest_elongations(const Ephemeris& ephemeris, double begin_mjd, double end_mjd);

}  // namespace velnor
