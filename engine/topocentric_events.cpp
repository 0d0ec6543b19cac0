#include "engine/topocentric_events.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dates/time_units.h"
#include "engine/angles.h"
#include "engine/topocentric_place.h"

namespace velnor {

namespace {

constexpr double kMoonRadiusKm = 1737.4;  // IAU mean radius
constexpr double kSunRadiusKm = 695700;   // IAU 2015 nominal
constexpr int kSamples = 25;              // every whole hour, 0 to 24
constexpr double kToleranceDays = 0.01 / kSecondsPerDay;
constexpr int kMaxSteps = 60;
constexpr double kHours = kHoursPerDay;

}  // namespace

SeenBody seen_body(const Ephemeris& ephemeris, SkyBody body, double mjd, double latitude_deg, double longitude_deg)
{
    const BodyPlace place = body == SkyBody::sun ? ephemeris.sun(mjd) : ephemeris.moon(mjd);
    const TopocentricVector seen = topocentric_vector(ephemeris, place, mjd, latitude_deg, longitude_deg);
    const double radius = body == SkyBody::sun ? kSunRadiusKm : kMoonRadiusKm;
    return {seen.altitude_deg(latitude_deg), std::asin(radius / seen.distance_km()) * kDegreesPerRadian};
}

RiseSet topocentric_crossings(const Ephemeris& ephemeris, SkyBody body, double midnight_mjd, double latitude_deg,
                              double longitude_deg, double altitude_deg, bool upper_limb)
{
    const auto above = [&](double fraction) {
        const SeenBody s = seen_body(ephemeris, body, midnight_mjd + fraction, latitude_deg, longitude_deg);
        return s.altitude_deg + (upper_limb ? s.semi_diameter_deg : 0) - altitude_deg;
    };
    std::array<double, kSamples> samples{};
    for (int h = 0; h < kSamples; ++h) {
        samples[h] = above(h / kHours);
    }
    RiseSet found;
    for (int h = 0; h + 1 < kSamples && !(found.rise && found.set); ++h) {
        const bool rising = samples[h] < 0 && samples[h + 1] >= 0;
        const bool setting = samples[h] >= 0 && samples[h + 1] < 0;
        if (!(rising && !found.rise) && !(setting && !found.set)) {
            continue;
        }
        // The Illinois method: a secant kept bracketed, the end that stays
        // put halved each time it stays, so both ends close in. Done when
        // the secant's estimate of the distance to the crossing is within
        // the tolerance.
        double low = h / kHours, high = (h + 1) / kHours;
        double f_low = samples[h], f_high = samples[h + 1];
        int kept = 0;  // -1: low kept last time, 1: high kept
        for (int step = 0; step < kMaxSteps && high - low > kToleranceDays; ++step) {
            const double middle = (low * f_high - high * f_low) / (f_high - f_low);
            const double f_middle = above(middle);
            const double slope = (f_high - f_low) / (high - low);
            if (std::fabs(f_middle / slope) < kToleranceDays) {
                low = high = middle;
                break;
            }
            if ((f_middle >= 0) == (f_high >= 0)) {
                high = middle;
                f_high = f_middle;
                f_low *= kept == -1 ? 0.5 : 1;
                kept = -1;
            } else {
                low = middle;
                f_low = f_middle;
                f_high *= kept == 1 ? 0.5 : 1;
                kept = 1;
            }
        }
        const double crossing = 0.5 * (low + high);
        (rising ? found.rise : found.set) = crossing;
    }
    return found;
}

}  // namespace velnor
