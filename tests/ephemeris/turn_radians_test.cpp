#include "ephemeris/turn_radians.h"

#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace velnor {

namespace {

// Bits, so that -0 and +0 and any last-place difference tell.
std::uint64_t bits(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}

TEST(TurnRadians, IsErfasTwoPi)
{
    EXPECT_EQ(bits(kTurnRadians), bits(ERFA_D2PI));
}

TEST(TurnRadians, MatchesEraAnpToTheBit)
{
    std::vector<double> angles = {0.0, -0.0, 1e-300, -1e-300, 1e12, -1e12, 1e300, -1e300};
    // Whole turns and their neighbours, where the rounded quotient is one
    // off and fmod's remainder is 0 or all but a turn.
    for (int n = -40; n <= 400; ++n) {
        const double turn = n * ERFA_D2PI;
        double below = turn, above = turn;
        for (int step = 0; step < 4; ++step) {
            angles.push_back(below);
            angles.push_back(above);
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
        }
    }
    // The sidereal time's arguments: tens of turns (an Earth rotation
    // angle of a Julian Date from J2000) and any angle less a longitude.
    std::mt19937_64 draw(20270103);
    for (const double reach : {1.0, 7.0, 13.0, 200.0, 1e4, 1e8, 1e11, 1e13}) {
        std::uniform_real_distribution<double> within(-reach, reach);
        for (int i = 0; i < 20000; ++i) {
            angles.push_back(within(draw));
        }
    }
    int differ = 0;
    for (const double a : angles) {
        if (bits(turn_radians(a)) != bits(eraAnp(a))) {
            ADD_FAILURE() << "angle " << a << ": " << turn_radians(a) << " against eraAnp's " << eraAnp(a);
            if (++differ == 10) {
                break;
            }
        }
    }
}

}  // namespace

}  // namespace velnor
