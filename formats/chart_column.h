#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "dates/ole_date.h"
#include "engine/astro.h"
#include "engine/planets.h"

namespace velnor {

// One column of a chart: what the chart shows of one date or one night,
// hours from the column's start. Made by year_chart, redrawn on a zone's
// clock by clock_time_column, drawn by chart_svg.

// Bands of the Sun's altitude (its centre), darkest first: below -18
// degrees, -18 to -12, -12 to -6, -6 to the sunrise altitude (-50'), above.
enum class SkyBand { night, astronomical, nautical, civil, day };
inline constexpr std::size_t kSkyBands = 5;

// The four boundaries between bands, lowest first: boundary k lies between
// band k and band k + 1.
inline constexpr double kBandBoundaryAltitudes[4] = {astro::kAstronomicalTwilightAltitude,
                                                     astro::kNauticalTwilightAltitude, astro::kCivilTwilightAltitude,
                                                     astro::kSunRiseAltitude};

// The Sun crossing boundary `boundary` (0..3) upwards (`rising`) or
// downwards, `hours` after the column's start.
struct SunCrossing {
    double hours;
    int boundary;
    bool rising;
};

// One stretch of a column in one band: hours from the column's start,
// begin_hours < end_hours.
struct BandSpan {
    double begin_hours;
    double end_hours;
    SkyBand band;
};

// A stretch of a column, hours from its start, begin_hours < end_hours.
struct HourSpan {
    double begin_hours;
    double end_hours;
};

struct ChartColumn {
    OleDate date;                        // the date; by night, the date on whose evening the night begins
    std::vector<BandSpan> bands;         // in time order, covering 0..24 without gap
    std::vector<double> moonrise_hours;  // hours from the column's start
    std::vector<double> moonset_hours;
    // Where the Moon is up (the row's moon_up) while the Sun is in the night
    // band, in time order; and the percentage of its disc lit (the row's).
    std::vector<HourSpan> moonlit_night;
    double moon_illuminated_percent;
    // Only when the run's figures hold them (--figures moon-transit,
    // solunar): the Moon's upper transits and the solunar major periods
    // (kept to the column), hours from its start.
    std::vector<double> moon_transit_hours{};
    std::vector<HourSpan> solunar_major{};
    // Only with --planets: each planet's transits, hours from the column's
    // start, indexed by Planet.
    std::array<std::vector<double>, kPlanets.size()> planet_transit_hours{};
};

}  // namespace velnor
