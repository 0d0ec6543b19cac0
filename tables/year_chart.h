#pragma once

#include <cstddef>
#include <vector>

#include "engine/astro.h"
#include "tables/almanac_run.h"
#include "tables/ole_date.h"

// What a chart of a period shows, one column per date or per night: the
// Sun's band of altitude through the column's 24 hours and the Moon's rises
// and sets. Drawn by chart_svg.

// Bands of the Sun's altitude (its centre), darkest first: below -18
// degrees, -18 to -12, -12 to -6, -6 to the sunrise altitude (-50'), above.
enum class SkyBand { night, astronomical, nautical, civil, day };
inline constexpr std::size_t kSkyBands = 5;

// The four boundaries between bands, lowest first: boundary k lies between
// band k and band k + 1.
inline constexpr double kBandBoundaryAltitudes[4] = {-18.0, -12.0, -6.0, astro::kSunRiseAltitude};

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

// The band of the Sun whose altitude has the sine `sine_of_altitude`.
SkyBand band_of_altitude(double sine_of_altitude);

// The bands of a column from hour 0 to hour 24: `at_start` at hour 0, then
// after each crossing, in time order, band k + 1 for a rising crossing of
// boundary k and band k for a setting one, whatever the band before (a
// crossing the observer did not report cannot leave the column wrong for
// longer than up to the next one). Crossings outside 0..24 are ignored;
// spans of one band that meet are joined. A column without crossings is
// one span: polar day or polar night as a full band.
std::vector<BandSpan> sky_bands(SkyBand at_start, std::vector<SunCrossing> crossings);

struct ChartColumn {
    OleDate date;                      // the date; by night, the date on whose evening the night begins
    std::vector<BandSpan> bands;       // in time order, covering 0..24 without gap
    std::vector<double> moonrise_hours;  // hours from the column's start
    std::vector<double> moonset_hours;
};

struct YearChart {
    RunParameters params;
    std::vector<ChartColumn> columns;
};

// Clock hour at which a column starts: 0 (midnight of its date) by day, 12
// (noon of its date, so that the night lies in the middle) by night.
double column_start_hour(bool by_night);

// The chart of the run `params` (a month or a whole year, by day or by
// night), one column per row of the text table, with the observer given
// the site here and asked afresh for every date (and by night the date
// after the last). A column's crossings and Moon events are the observer's
// answers that fall within its 24 hours (by night: the afternoon and
// evening of the date, the night and morning of the next, as the table's
// Moon columns take them); its band at hour 0 is that of the Sun's altitude
// there.
YearChart year_chart(const RunParameters& params, astro& observer);
