#pragma once

#include <string_view>

#include "tables/observer_figures.h"

namespace velnor {

// The figures a table may add by name: as --figures takes them, as the
// window's Export lists them, and the mark each sets in a FigureRequest.
struct NamedFigure {
    std::string_view name;   // --figures: moon-transit
    std::string_view label;  // the window's list: Moon's transits
    bool FigureRequest::*asked;
};

// In the order --help and the window list them.
inline constexpr NamedFigure kNamedFigures[] = {
    {"moon-transit", "Moon's transits", &FigureRequest::moon_transits},
    {"moon-age", "Moon's age", &FigureRequest::moon_age},
    {"moon-distance", "Moon's distance", &FigureRequest::moon_distance},
    {"solunar", "Solunar periods", &FigureRequest::solunar},
    {"seasons", "Equinoxes and solstices", &FigureRequest::seasons},
    {"apsides", "Perigees and apogees", &FigureRequest::apsides},
    {"lunar-eclipses", "Lunar eclipses", &FigureRequest::lunar_eclipses},
    {"solar-eclipses", "Solar eclipses", &FigureRequest::solar_eclipses},
    {"milky-way-core", "Milky Way core", &FigureRequest::milky_way_core},
    {"meteor-showers", "Meteor showers", &FigureRequest::meteor_showers},
    {"supermoons", "Supermoons", &FigureRequest::supermoons},
    {"conjunctions", "Conjunctions", &FigureRequest::conjunctions},
    {"oppositions", "Oppositions", &FigureRequest::oppositions},
    {"elongations", "Greatest elongations", &FigureRequest::elongations},
};

}  // namespace velnor
