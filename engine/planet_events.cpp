#include "engine/planet_events.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "dates/time_units.h"
#include "engine/angles.h"
#include "engine/bracket_search.h"
#include "engine/eclipse_geometry.h"

namespace velnor {

namespace {

// Daily samples: no planet gains 90 degrees of longitude on another in a
// day, nor the Moon on one; an elongation turns over weeks.
constexpr double kStepDays = 1;
// A sign change of a longitude difference nearer 180 than this is the
// difference wrapping round, not a conjunction.
constexpr double kWrapDeg = 90;
constexpr double kToleranceDays = 1.0 / kSecondsPerDay;

BodyPlace place_of(const Ephemeris& ephemeris, std::optional<Planet> body, double mjd)
{
    if (!body) {
        return ephemeris.moon(mjd);
    }
    const std::optional<PlanetPlace> p = ephemeris.planet(*body, mjd);
    return p ? p->place : BodyPlace{NAN, NAN, NAN, NAN, NAN};
}

// Where `f` (degrees) passes zero going either way in [begin, end), each
// solved to a second; a change by more than kWrapDeg either side is a wrap.
std::vector<double> zero_crossings(const std::function<double(double)>& f, double begin, double end)
{
    std::vector<double> found;
    double low = begin;
    double f_low = f(low);
    while (low < end) {
        const double high = low + kStepDays;
        const double f_high = f(high);
        if ((f_low < 0) != (f_high < 0) && std::fabs(f_low) < kWrapDeg && std::fabs(f_high) < kWrapDeg) {
            const double at = zero_between(f, low, high, kToleranceDays);
            if (at >= begin && at < end) {
                found.push_back(at);
            }
        }
        low = high;
        f_low = f_high;
    }
    return found;
}

}  // namespace

std::vector<Conjunction> conjunctions(const Ephemeris& ephemeris, double begin_mjd, double end_mjd,
                                      double max_separation_deg)
{
    std::vector<Conjunction> found;
    if (!ephemeris.planet(Planet::mercury, begin_mjd)) {
        return found;
    }
    std::vector<std::optional<Planet>> bodies{std::nullopt};
    bodies.insert(bodies.end(), kPlanets.begin(), kPlanets.end());
    for (std::size_t a = 0; a < bodies.size(); ++a) {
        for (std::size_t b = a + 1; b < bodies.size(); ++b) {
            const auto difference = [&](double mjd) {
                return signed_degrees(place_of(ephemeris, bodies[a], mjd).longitude_deg -
                                      place_of(ephemeris, bodies[b], mjd).longitude_deg);
            };
            for (const double mjd : zero_crossings(difference, begin_mjd, end_mjd)) {
                const BodyPlace pa = place_of(ephemeris, bodies[a], mjd);
                const BodyPlace pb = place_of(ephemeris, bodies[b], mjd);
                const double separation = separation_deg(pa.longitude_deg, pa.latitude_deg, pb.longitude_deg, pb.latitude_deg);
                if (separation <= max_separation_deg) {
                    found.push_back({mjd, bodies[a], *bodies[b], separation});
                }
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Conjunction& x, const Conjunction& y) { return x.mjd < y.mjd; });
    return found;
}

std::vector<Opposition> oppositions(const Ephemeris& ephemeris, double begin_mjd, double end_mjd)
{
    std::vector<Opposition> found;
    if (!ephemeris.planet(Planet::mars, begin_mjd)) {
        return found;
    }
    for (const Planet planet : {Planet::mars, Planet::jupiter, Planet::saturn, Planet::uranus, Planet::neptune}) {
        const auto from_opposite = [&](double mjd) {
            return signed_degrees(place_of(ephemeris, planet, mjd).longitude_deg - ephemeris.sun(mjd).longitude_deg -
                                  kHalfCircleDeg);
        };
        for (const double mjd : zero_crossings(from_opposite, begin_mjd, end_mjd)) {
            found.push_back({mjd, planet});
        }
    }
    std::sort(found.begin(), found.end(), [](const Opposition& x, const Opposition& y) { return x.mjd < y.mjd; });
    return found;
}

std::vector<GreatestElongation> greatest_elongations(const Ephemeris& ephemeris, double begin_mjd, double end_mjd)
{
    std::vector<GreatestElongation> found;
    if (!ephemeris.planet(Planet::mercury, begin_mjd)) {
        return found;
    }
    for (const Planet planet : {Planet::mercury, Planet::venus}) {
        const auto elongation = [&](double mjd) {
            const BodyPlace p = place_of(ephemeris, planet, mjd);
            const BodyPlace sun = ephemeris.sun(mjd);
            return separation_deg(p.longitude_deg, p.latitude_deg, sun.longitude_deg, sun.latitude_deg);
        };
        const auto lower = [&](double mjd) { return -elongation(mjd); };
        // A greatest where the daily elongation stops growing: a sample
        // above both its neighbours brackets it.
        double before = elongation(begin_mjd - kStepDays);
        double now = elongation(begin_mjd);
        for (double mjd = begin_mjd; mjd < end_mjd + kStepDays; mjd += kStepDays) {
            const double after = elongation(mjd + kStepDays);
            if (now > before && now >= after) {
                const double at = minimum_between(lower, mjd - kStepDays, mjd + kStepDays, kToleranceDays);
                if (at >= begin_mjd && at < end_mjd) {
                    const double east = signed_degrees(place_of(ephemeris, planet, at).longitude_deg -
                                                       ephemeris.sun(at).longitude_deg);
                    found.push_back({at, planet, east > 0, elongation(at)});
                }
            }
            before = now;
            now = after;
        }
    }
    std::sort(found.begin(), found.end(),
              [](const GreatestElongation& x, const GreatestElongation& y) { return x.mjd < y.mjd; });
    return found;
}

}  // namespace velnor
