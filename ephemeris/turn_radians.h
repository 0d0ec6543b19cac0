#pragma once

#include <cmath>

namespace velnor {

// 2 pi to the digits ERFA writes it (ERFA_D2PI).
inline constexpr double kTurnRadians = 6.283185307179586476925287;

// `angle` brought into 0 to below a turn exactly as eraAnp brings it, to
// the bit, without its fmod's long division in the common cases. fmod is
// exact: its remainder is the angle less whole turns with no rounding, and
// a fused multiply-add rounds that exact value, so it returns the same
// once the count of turns is right (a count one off, from the rounded
// quotient, leaves the remainder out of range, and is mended; so the
// count is estimated by a product, not a division).
inline double turn_radians(double angle)
{
    if (angle >= 0 && angle < kTurnRadians) {
        return angle;
    }
    if (angle < 0 && angle > -kTurnRadians) {
        return angle + kTurnRadians;
    }
    // A remainder from a count of turns past 2^40 could round: fmod's own.
    constexpr double kCountedLimit = 1e12;
    if (angle > 0 && angle < kCountedLimit) {
        constexpr double kTurnsPerRadian = 1 / kTurnRadians;
        double turns = std::trunc(angle * kTurnsPerRadian);
        double rest = std::fma(-turns, kTurnRadians, angle);
        if (rest < 0) {
            turns -= 1;
            rest = std::fma(-turns, kTurnRadians, angle);
        } else if (rest >= kTurnRadians) {
            turns += 1;
            rest = std::fma(-turns, kTurnRadians, angle);
        }
        return rest;
    }
    const double rest = std::fmod(angle, kTurnRadians);
    return rest < 0 ? rest + kTurnRadians : rest;
}

}  // namespace velnor
