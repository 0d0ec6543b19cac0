#include "engine/galactic_core.h"

#include <algorithm>
#include <cmath>

#include "dates/time_units.h"
#include "engine/bracket_search.h"

namespace velnor {

namespace {

// A fixed point's altitude turns with the sky: sampled every ten minutes,
// no window shorter than the sampling goes unseen but at a graze.
constexpr double kStepDays = 10.0 / kMinutesPerDay;
constexpr double kToleranceDays = 1.0 / kSecondsPerDay;

}  // namespace

std::vector<CoreWindow> core_windows(const Ephemeris& ephemeris, double begin_mjd, double end_mjd,
                                     double latitude_deg, double longitude_deg, double altitude_deg)
{
    const auto above = [&](double mjd) {
        return star_sky_place(ephemeris, kGalacticCentre, mjd, latitude_deg, longitude_deg).altitude_deg -
               altitude_deg;
    };
    std::vector<CoreWindow> found;
    if (end_mjd <= begin_mjd) {
        return found;
    }
    const auto close = [&](double begin, double end) {
        // One transit at most in a span under a day: the altitude has one
        // maximum, at an end or inside.
        const auto lower = [&](double mjd) { return -above(mjd); };
        const double highest = minimum_between(lower, begin, end, kToleranceDays);
        const SkyPlace at = star_sky_place(ephemeris, kGalacticCentre, highest, latitude_deg, longitude_deg);
        found.push_back({begin, end, highest, at.altitude_deg, at.azimuth_deg});
    };
    double low = begin_mjd;
    double f_low = above(low);
    // Where the window now open began; NaN while none is (a plain double:
    // the optimiser cannot see an optional's value set on every path).
    double open = f_low >= 0 ? low : NAN;
    while (low < end_mjd) {
        const double high = std::min(low + kStepDays, end_mjd);
        const double f_high = above(high);
        if ((f_low >= 0) != (f_high >= 0)) {
            const double crossing = zero_between(above, low, high, kToleranceDays);
            if (!std::isnan(open)) {
                close(open, crossing);
                open = NAN;
            } else {
                open = crossing;
            }
        }
        low = high;
        f_low = f_high;
    }
    if (!std::isnan(open) && end_mjd > open) {
        close(open, end_mjd);
    }
    return found;
}

}  // namespace velnor
