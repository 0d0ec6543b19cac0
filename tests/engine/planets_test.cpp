#include "engine/planets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace velnor {

// A. Mallama and J. L. Hilton, "Computing apparent planetary magnitudes
// for The Astronomical Almanac", Astronomy and Computing 25 (2018) 10-24,
// table of V(1,0): each planet's magnitude at unit distances from the Sun
// and the Earth, fully lit (Saturn with its rings edge-on). Then the
// inverse-square law: 5 log10(r * delta) on top, and a fuller phase
// dims (Venus at 90 degrees: the paper's polynomial, -4.384 - 0.093960 +
// 2.986470 - 2.051406 + 0.586422 = -2.956474).
TEST(PlanetMagnitude, HoldsThePublishedValuesAtUnitDistances)
{
    const struct {
        Planet planet;
        double v10;
    } published[] = {{Planet::mercury, -0.613}, {Planet::venus, -4.384},  {Planet::mars, -1.601},
                     {Planet::jupiter, -9.395}, {Planet::saturn, -8.914}, {Planet::uranus, -7.110},
                     {Planet::neptune, -7.00}};
    for (const auto& p : published) {
        SCOPED_TRACE(std::string(planet_name(p.planet)));
        EXPECT_NEAR(planet_magnitude(p.planet, 1, 1, 0, 0), p.v10, 1e-9);
        EXPECT_NEAR(planet_magnitude(p.planet, 5.2, 4.2, 0, 0), p.v10 + 5 * std::log10(5.2 * 4.2), 1e-9);
    }
    EXPECT_NEAR(planet_magnitude(Planet::venus, 1, 1, 90, 0), -2.956474, 1e-6);
    // Saturn's open rings brighten it: at 26.7 degrees, 0.82 + 0.17 magnitude.
    EXPECT_LT(planet_magnitude(Planet::saturn, 9.5, 8.5, 0, 26.7),
              planet_magnitude(Planet::saturn, 9.5, 8.5, 0, 0) - 0.9);
}

TEST(PlanetNames, ReadBackEveryPlanetAndNothingElse)
{
    for (const Planet p : kPlanets) {
        EXPECT_EQ(planet_named(planet_name(p)), p);
    }
    EXPECT_FALSE(planet_named("pluto"));
    EXPECT_FALSE(planet_named("Venus"));
    EXPECT_FALSE(planet_named(""));
}

}  // namespace velnor
