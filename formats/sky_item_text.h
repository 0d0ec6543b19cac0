#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tables/sky_calendar.h"

namespace velnor {

// The sky's events (sky_calendar.h) as the data formats and the calendar
// write them: instants, figures and a line of words.

// The instant `mjd` (MJD UT) in whole Unix seconds.
std::int64_t sky_unix_seconds(double mjd);

// A figure's value as written: a magnitude or an obscuration to four
// decimals, a distance in whole km, a rate whole, a percentage to one, an
// angle (a label ending in _deg) to two.
std::string sky_figure_text(const SkyItemFigure& figure);

// The calendar's description of `item`: each instant at its clock time
// (`offset_at` the offset in force at an instant, Unix seconds), the
// altitude and azimuth of what it concerns, then its figures:
// "P1 03:57:28 Moon 41.2° up, azimuth 250.3; ... umbral magnitude 1.1781."
using OffsetAt = std::function<std::int32_t(std::int64_t)>;
std::string sky_item_description(const SkyItem& item, const OffsetAt& offset_at);

}  // namespace velnor
