#include "engine/lunar_apsides.h"

#include <algorithm>

#include "dates/time_units.h"

namespace velnor {

namespace {

// Perigee and apogee are 12 to 16 days apart: one-day samples never step
// over two turning points.
constexpr double kStepDays = 1;
// The rate of change of the distance is taken over this much either side.
constexpr double kSlopeHalfWidthDays = 0.01;
constexpr double kToleranceDays = 1.0 / kSecondsPerDay;
constexpr int kMaxSteps = 100;  // a safeguard: bisection needs 17 from a day

double distance_km(const Ephemeris& e, double mjd)
{
    return e.moon(mjd).distance_km;
}

double slope(const Ephemeris& e, double mjd)
{
    return distance_km(e, mjd + kSlopeHalfWidthDays) - distance_km(e, mjd - kSlopeHalfWidthDays);
}

// The instant in [low, high] at which the slope changes sign, by bisection:
// the slope is smooth but far from linear over a day near a flat apogee.
double solve_turning_point(const Ephemeris& e, double low, double high)
{
    const bool falling_at_low = slope(e, low) < 0;
    for (int step = 0; step < kMaxSteps && high - low > kToleranceDays; ++step) {
        const double middle = 0.5 * (low + high);
        if ((slope(e, middle) < 0) == falling_at_low) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return 0.5 * (low + high);
}

}  // namespace

std::string_view apsis_name(Apsis apsis)
{
    return apsis == Apsis::perigee ? "perigee" : "apogee";
}

std::vector<ApsisInstant> lunar_apsides(const Ephemeris& e, double begin_mjd, double end_mjd)
{
    std::vector<ApsisInstant> found;
    // One step before the span, so a turning point at its start is seen.
    double low = begin_mjd - kStepDays;
    double low_slope = slope(e, low);
    while (low < end_mjd) {
        const double high = std::min(low + kStepDays, end_mjd);
        const double high_slope = slope(e, high);
        if ((low_slope < 0) != (high_slope < 0)) {
            const double mjd = solve_turning_point(e, low, high);
            if (mjd >= begin_mjd && mjd < end_mjd) {
                const Apsis apsis = low_slope < 0 ? Apsis::perigee : Apsis::apogee;
                found.push_back({apsis, mjd, distance_km(e, mjd)});
            }
        }
        low = high;
        low_slope = high_slope;
    }
    return found;
}

}  // namespace velnor
