#pragma once

#include <string>

#include "formats/year_chart.h"

namespace velnor {

// The chart as a standalone SVG document (UTF-8, LF line ends, no script,
// no external resource). Dates run left to right, one column per date (by
// night, per night) of equal whole-pixel width; local clock time runs down
// the column, midnight to midnight by day, noon to noon by night. Each
// column is a <g class="column"> holding a <title> with its ISO date and one
// <rect> per band span whose class names the band ("night",
// "astronomical", "nautical", "civil", "day"). Where the Moon is up over
// the night band, a <rect class="moonlit"> in <g class="moonlight"> lightens
// it, its fill-opacity growing with the column's illuminated percentage.
// The Moon's rises and sets are white triangles over them, <path
// class="moonrise"> pointing up and <path class="moonset"> pointing down.
// Under the plot, in <g class="phases">, each new moon is a black <circle
// class="new-moon"> and each full moon a white <circle class="full-moon">
// under its column. The bands step evenly in lightness, darkest for night,
// so they stay apart printed in grey; a legend names them. The title holds
// the site and the period; hours are marked every two hours on the left,
// months (whole year) or days (one month) along the bottom.
std::string chart_svg(const YearChart& chart);

// The period as a chart's title names it: "2027", "March 2027".
std::string chart_period_text(const RunParameters& p);

// The clock of a chart's time axis: "UTC+1", or a named zone's, said to
// include daylight saving when it does.
std::string chart_clock_label(const YearChart& chart);

// The zone as a UTC offset: "UTC+0", "UTC−8" (with a minus sign U+2212),
// "UTC+5:30"; minutes rounded to the nearest.
std::string utc_offset_text(double zone_hours);

// The site as on a map: "38.34416° N, 122.70638° W" from a north-positive
// latitude and a WEST-positive longitude; a negative zero counts south or
// east.
std::string site_text(double latitude, double longitude_west);

}  // namespace velnor
