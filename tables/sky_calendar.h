#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/ephemeris.h"
#include "tables/observer_figures.h"
#include "tables/period_walk.h"
#include "tables/run_parameters.h"

namespace velnor {


// What a photographer and an astronomer plan a period by, beyond the
// rows: the eclipses, the Milky Way's core in the moon-free dark, the
// meteor showers' peaks and the perigee full Moons, each with the figures
// that say whether it is worth going out for at the run's site.

enum class SkyItemKind {
    lunar_eclipse,
    solar_eclipse,
    milky_way_core,
    meteor_shower,
    supermoon,
    conjunction,
    opposition,
    elongation,
};
inline constexpr std::size_t kSkyItemKinds = 8;

// "lunar_eclipse", "solar_eclipse", "milky_way_core", "meteor_shower",
// "supermoon", "conjunction", "opposition", "elongation": as --events and
// JSON's sky_calendar name them. The planets' three (planet_events.h) only
// on an ephemeris with the planets, the precise one.
std::string_view sky_item_kind_name(SkyItemKind kind);

// Whether `request` asks for any of them.
bool asks_sky_items(const FigureRequest& request);

// A supermoon: a full Moon closer than this, km (the usual reading of a
// perigee full Moon, some 1.5 per cent inside the mean perigee distance).
inline constexpr double kSupermoonDistanceKm = 360000;

// One instant of an event: a contact, a window's end, a peak, and where the
// body it concerns stands then seen from the site (the Moon at a lunar
// eclipse's contact, the Sun at a solar one's, the core, a radiant).
struct SkyItemInstant {
    std::string_view label;  // "P1", "greatest", "begin", "highest", "radiant_before_dawn", ...
    double mjd;              // MJD UT
    std::optional<double> altitude_deg;
    std::optional<double> azimuth_deg;
};

// One figure of an event: "umbral_magnitude", "obscuration", "zhr",
// "moon_illuminated_percent", "distance_km", ...
struct SkyItemFigure {
    std::string_view label;
    double value;
};

struct SkyItem {
    SkyItemKind kind;
    // "total lunar eclipse", "annular solar eclipse", "Milky Way core",
    // "Perseids", "supermoon", "Venus-Jupiter conjunction", "Mars
    // opposition", "Mercury greatest eastern elongation".
    std::string_view name;
    // The event's span (P1 to P4, first to last contact, a window), or for
    // a peak or a full Moon its instant and no end; MJD UT.
    double begin_mjd;
    std::optional<double> end_mjd;
    // The instant the period's list gives it at: the greatest eclipse, the
    // core's highest, the peak, the full Moon.
    double main_mjd;
    std::vector<SkyItemInstant> instants;
    std::vector<SkyItemFigure> figures;
};

// The events `request` asks for in the run's period (from the start of
// its first row to the end of its last), in time order of their main
// instants, for the site and on the ephemeris of `params`. The core's
// windows lie within each night's moon-free dark windows (`figures`' by
// night; none by day). A solar eclipse the site does not see is left out.
std::vector<SkyItem> sky_calendar(const RunParameters& params, const std::vector<PeriodRow>& rows,
                                   const std::vector<ObserverFigures>& figures, const FigureRequest& request);

}  // namespace velnor
