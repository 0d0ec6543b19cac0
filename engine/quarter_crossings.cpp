#include "engine/quarter_crossings.h"

#include <algorithm>
#include <cmath>

#include "dates/time_units.h"
#include "engine/angles.h"

namespace velnor {

namespace {

constexpr double kQuarterDeg = 90;
constexpr int kQuarters = 4;
constexpr double kToleranceDays = 0.1 / kSecondsPerDay;
constexpr int kMaxSteps = 100;  // a safeguard; a few steps do
constexpr double kLeadDays = 1.0 / kSecondsPerDay;

int quarter_of(const GrowingAngle& angle, double mjd)
{
    const int quarter = static_cast<int>(circle_degrees(angle.angle_deg(mjd)) / kQuarterDeg);
    return quarter < kQuarters ? quarter : 0;
}

// How far the angle is past `target_deg` at `mjd`, -180 to 180.
double past_target_deg(const GrowingAngle& angle, double mjd, double target_deg)
{
    return signed_degrees(angle.angle_deg(mjd) - target_deg);
}

// The instant in (low, high] at which the angle passes `target_deg`,
// given that it lies behind the target at `low` and at or past it at
// `high`. Measured from the target, the angle is continuous there and
// almost linear, so false position (the Illinois variant, which halves a
// stale end's weight) gets there in a few steps; the shrinking bracket
// keeps it safe.
double solve_crossing(const GrowingAngle& angle, double low, double high, double target_deg)
{
    const double tolerance_deg = angle.slowest_deg_per_day * kToleranceDays;
    double behind = past_target_deg(angle, low, target_deg);
    double past = past_target_deg(angle, high, target_deg);
    int last_side = 0;
    for (int step = 0; step < kMaxSteps && high - low > kToleranceDays; ++step) {
        const double mjd = high - past * (high - low) / (past - behind);
        const double offset = past_target_deg(angle, mjd, target_deg);
        if (std::fabs(offset) < tolerance_deg) {
            return mjd;
        }
        if (offset < 0) {
            low = mjd;
            behind = offset;
            past = last_side < 0 ? 0.5 * past : past;
            last_side = -1;
        } else {
            high = mjd;
            past = offset;
            behind = last_side > 0 ? 0.5 * behind : behind;
            last_side = 1;
        }
    }
    return 0.5 * (low + high);
}

}  // namespace

std::vector<QuarterCrossing> quarter_crossings(const GrowingAngle& angle, double begin_mjd, double end_mjd)
{
    std::vector<QuarterCrossing> found;
    // A moment before the span, so that a crossing right at its beginning
    // is bracketed too; the answers are then kept to the span.
    double low = begin_mjd - kLeadDays;
    int low_quarter = quarter_of(angle, low);
    while (low < end_mjd) {
        const double high = std::min(low + angle.step_days, end_mjd);
        const int high_quarter = quarter_of(angle, high);
        if (high_quarter != low_quarter) {
            const double mjd = solve_crossing(angle, low, high, high_quarter * kQuarterDeg);
            if (mjd >= begin_mjd && mjd < end_mjd) {
                found.push_back({high_quarter, mjd});
            }
        }
        low = high;
        low_quarter = high_quarter;
    }
    return found;
}

}  // namespace velnor
