#include "engine/meteor_showers.h"

#include <algorithm>
#include <cmath>

#include "dates/time_units.h"
#include "engine/angles.h"
#include "engine/bracket_search.h"
#include "engine/delta_t.h"

namespace velnor {

namespace {

// The general precession in longitude, degrees per Julian century.
constexpr double kPrecessionDegPerCentury = 1.3969713;
constexpr double kMeanSunDegPerDay = 360 / 365.2422;
constexpr double kBracketDays = 3;
constexpr double kToleranceDays = 1.0 / kSecondsPerDay;
constexpr double kYearDays = 365.2422;

double hours(double h, double m)
{
    return h + m / 60;
}

double sun_longitude_j2000(const Ephemeris& ephemeris, double mjd)
{
    return circle_degrees(ephemeris.sun(mjd).longitude_deg - kPrecessionDegPerCentury * terrestrial_julian_centuries(mjd));
}

}  // namespace

const std::vector<MeteorShower>& meteor_showers()
{
    // The IMO 2025 working list's major showers: peak solar longitude,
    // radiant (RA, Dec), ZHR.
    static const std::vector<MeteorShower> list{
        {"Quadrantids", 283.15, {hours(15, 20), 49}, 80},
        {"Lyrids", 32.32, {hours(18, 4), 34}, 18},
        {"eta Aquariids", 45.5, {hours(22, 32), -1}, 50},
        {"Southern delta Aquariids", 127, {hours(22, 40), -16}, 25},
        {"Perseids", 140.0, {hours(3, 12), 58}, 100},
        {"Orionids", 208, {hours(6, 20), 16}, 20},
        {"Leonids", 235.27, {hours(10, 8), 22}, 15},
        {"Geminids", 262.2, {hours(7, 28), 33}, 150},
        {"Ursids", 270.7, {hours(14, 28), 76}, 10},
    };
    return list;
}

std::vector<MeteorShowerPeak> meteor_shower_peaks(const Ephemeris& ephemeris, double begin_mjd, double end_mjd)
{
    std::vector<MeteorShowerPeak> found;
    for (const MeteorShower& shower : meteor_showers()) {
        const auto past = [&](double mjd) {
            return signed_degrees(sun_longitude_j2000(ephemeris, mjd) - shower.peak_solar_longitude_deg);
        };
        // The first return of the longitude after the span's start, then a
        // year on each time.
        double guess =
            begin_mjd + circle_degrees(shower.peak_solar_longitude_deg - sun_longitude_j2000(ephemeris, begin_mjd)) /
                            kMeanSunDegPerDay;
        while (guess - kBracketDays < end_mjd) {
            const double peak = zero_between(past, guess - kBracketDays, guess + kBracketDays, kToleranceDays);
            if (peak >= begin_mjd && peak < end_mjd) {
                found.push_back({&shower, peak});
            }
            guess = peak + kYearDays;
        }
    }
    std::sort(found.begin(), found.end(),
              [](const MeteorShowerPeak& a, const MeteorShowerPeak& b) { return a.mjd < b.mjd; });
    return found;
}

}  // namespace velnor
