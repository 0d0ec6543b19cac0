#include "engine/delta_t.h"

#include <array>
#include <cstddef>

#include "dates/time_units.h"
#include "engine/astro.h"

namespace velnor {

namespace {

constexpr double kMjdJ2000 = 51544.5;  // 2000-01-01 12:00 TT, near enough for Delta T
constexpr double kDaysPerJulianYear = 365.25;
constexpr double kJ2000Year = 2000;
constexpr double kYearsPerCentury = 100;

// The long-term parabola, u in centuries from 1820.
constexpr double kParabolaOriginYear = 1820;
constexpr double kParabolaConstant = -20;
constexpr double kParabolaCurvature = 32;
// 2050-2150: the parabola less a term that vanishes in 2150, joining the
// 2005-2050 polynomial to it.
constexpr double kJoinEndYear = 2150;
constexpr double kJoinSlope = 0.5628;

// A polynomial in (year - origin) / scale, coefficients from the constant
// term up; every value as printed in the Canon (its fractions such as
// t^3/7129 are kept as the quotients it writes).
struct Piece {
    double from_year;  // the piece holds from this year up to the next piece's
    double origin_year;
    double scale_years;
    std::array<double, 8> coefficients;
};

constexpr std::array<Piece, 11> kPieces = {{
    {-500, 0, 100, {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521, 0}},
    {500, 1000, 100, {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073, 0}},
    {1600, 1600, 1, {120, -0.9808, -0.01532, 1.0 / 7129, 0, 0, 0, 0}},
    {1700, 1700, 1, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000, 0, 0, 0}},
    {1800, 1800, 1, {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699, 0.000000000875}},
    {1860, 1860, 1, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174, 0, 0}},
    {1900, 1900, 1, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197, 0, 0, 0}},
    {1920, 1920, 1, {21.20, 0.84493, -0.076100, 0.0020936, 0, 0, 0, 0}},
    {1941, 1950, 1, {29.07, 0.407, -1.0 / 233, 1.0 / 2547, 0, 0, 0, 0}},
    {1961, 1975, 1, {45.45, 1.067, -1.0 / 260, -1.0 / 718, 0, 0, 0, 0}},
    {1986, 2000, 1, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599, 0, 0}},
}};
constexpr double kPiecesEndYear = 2005;
constexpr Piece kRecent = {2005, 2000, 1, {62.92, 0.32217, 0.005589, 0, 0, 0, 0, 0}};
constexpr double kRecentEndYear = 2050;

double evaluate(const Piece& piece, double year)
{
    // The precise ephemeris asks this at every instant it reads. Dividing
    // by a scale of 1 and the zero terms above the degree change no bit of
    // the sum (which stays 0 until the first term that is not), so both
    // are skipped.
    const double offset = year - piece.origin_year;
    const double x = piece.scale_years == 1 ? offset : offset / piece.scale_years;
    std::size_t i = piece.coefficients.size() - 1;
    while (i > 0 && piece.coefficients[i] == 0) {
        --i;
    }
    double sum = piece.coefficients[i];
    while (i-- > 0) {
        sum = sum * x + piece.coefficients[i];
    }
    return sum;
}

double parabola(double year)
{
    const double u = (year - kParabolaOriginYear) / kYearsPerCentury;
    return kParabolaConstant + kParabolaCurvature * u * u;
}

}  // namespace

double delta_t_seconds(double decimal_year)
{
    if (decimal_year < kPieces.front().from_year || decimal_year >= kJoinEndYear) {
        return parabola(decimal_year);
    }
    if (decimal_year >= kRecentEndYear) {
        return parabola(decimal_year) - kJoinSlope * (kJoinEndYear - decimal_year);
    }
    if (decimal_year >= kPiecesEndYear) {
        return evaluate(kRecent, decimal_year);
    }
    std::size_t i = kPieces.size() - 1;
    while (decimal_year < kPieces[i].from_year) {
        --i;
    }
    return evaluate(kPieces[i], decimal_year);
}

double delta_t_days(double mjd)
{
    const double decimal_year = kJ2000Year + (mjd - kMjdJ2000) / kDaysPerJulianYear;
    return delta_t_seconds(decimal_year) / kSecondsPerDay;
}

double terrestrial_julian_centuries(double mjd)
{
    return astro::julian_centuries(mjd + delta_t_days(mjd));
}

}  // namespace velnor
