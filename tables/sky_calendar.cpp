#include "tables/sky_calendar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dates/time_units.h"
#include "engine/bracket_search.h"
#include "engine/galactic_core.h"
#include "engine/lunar_eclipses.h"
#include "engine/meteor_showers.h"
#include "engine/planet_events.h"
#include "engine/principal_phases.h"
#include "engine/sky_place.h"
#include "engine/solar_eclipses.h"
#include "engine/star_place.h"
#include "engine/topocentric_place.h"

namespace velnor {

namespace {

constexpr double kAstronomicalDawnDeg = -18;
constexpr double kDawnStepDays = 10.0 / kMinutesPerDay;
constexpr double kToleranceDays = 1.0 / kSecondsPerDay;

std::string_view lunar_name(LunarEclipseKind kind)
{
    switch (kind) {
    case LunarEclipseKind::penumbral:
        return "penumbral lunar eclipse";
    case LunarEclipseKind::partial:
        return "partial lunar eclipse";
    case LunarEclipseKind::total:
        return "total lunar eclipse";
    }
    return "";
}

std::string_view solar_name(SolarEclipseKind kind)
{
    switch (kind) {
    case SolarEclipseKind::none:
        return "";
    case SolarEclipseKind::partial:
        return "partial solar eclipse";
    case SolarEclipseKind::annular:
        return "annular solar eclipse";
    case SolarEclipseKind::total:
        return "total solar eclipse";
    }
    return "";
}

// The names of the planets' events, made once: the items hold views of them.
std::string capitalised(std::string_view name)
{
    std::string out(name);
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// "Moon-Venus conjunction", ...: index by the pair, the Moon as kPlanets.size().
const std::string& conjunction_name(std::optional<Planet> first, Planet second)
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (std::size_t a = 0; a <= kPlanets.size(); ++a) {
            for (const Planet b : kPlanets) {
                const std::string first_name =
                    a == kPlanets.size() ? std::string("Moon") : capitalised(planet_name(kPlanets[a]));
                all.push_back(first_name + "-" + capitalised(planet_name(b)) + " conjunction");
            }
        }
        return all;
    }();
    const std::size_t a = first ? static_cast<std::size_t>(*first) : kPlanets.size();
    return names[a * kPlanets.size() + static_cast<std::size_t>(second)];
}

const std::string& opposition_name(Planet planet)
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Planet p : kPlanets) {
            all.push_back(capitalised(planet_name(p)) + " opposition");
        }
        return all;
    }();
    return names[static_cast<std::size_t>(planet)];
}

const std::string& elongation_name(Planet planet, bool eastern)
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Planet p : kPlanets) {
            for (const char* side : {"western", "eastern"}) {
                all.push_back(capitalised(planet_name(p)) + " greatest " + side + " elongation");
            }
        }
        return all;
    }();
    return names[2 * static_cast<std::size_t>(planet) + (eastern ? 1 : 0)];
}

struct Finder {
    const RunParameters& params;
    const Ephemeris& ephemeris;
    double begin;
    double end;

    SkyItemInstant moon_at(std::string_view label, double mjd) const
    {
        const SkyPlace moon = moon_sky_place(ephemeris, mjd, params.latitude, params.longitude);
        return {label, mjd, moon.altitude_deg, moon.azimuth_deg};
    }

    void lunar(std::vector<SkyItem>& out) const
    {
        for (const LunarEclipse& e : lunar_eclipses(ephemeris, begin, end)) {
            SkyItem event{SkyItemKind::lunar_eclipse, lunar_name(e.kind), e.p1, e.p4, e.greatest, {}, {}};
            const std::pair<std::string_view, double> contacts[] = {{"P1", e.p1}, {"U1", e.u1}, {"U2", e.u2},
                                                                    {"greatest", e.greatest}, {"U3", e.u3},
                                                                    {"U4", e.u4}, {"P4", e.p4}};
            for (const auto& [label, mjd] : contacts) {
                if (!std::isnan(mjd)) {
                    event.instants.push_back(moon_at(label, mjd));
                }
            }
            event.figures = {{"umbral_magnitude", e.umbral_magnitude}, {"penumbral_magnitude", e.penumbral_magnitude}};
            out.push_back(std::move(event));
        }
    }

    void solar(std::vector<SkyItem>& out) const
    {
        for (const LocalSolarEclipse& e :
             local_solar_eclipses(ephemeris, begin, end, params.latitude, params.longitude)) {
            if (e.kind == SolarEclipseKind::none) {
                continue;
            }
            SkyItem event{SkyItemKind::solar_eclipse, solar_name(e.kind), e.first->mjd, e.last->mjd,
                           e.greatest.mjd, {}, {}};
            const std::pair<std::string_view, std::optional<SolarContact>> contacts[] = {
                {"C1", e.first}, {"C2", e.second}, {"greatest", e.greatest}, {"C3", e.third}, {"C4", e.last}};
            for (const auto& [label, contact] : contacts) {
                if (contact) {
                    event.instants.push_back({label, contact->mjd, contact->sun.altitude_deg, contact->sun.azimuth_deg});
                }
            }
            event.figures = {{"magnitude", e.magnitude}, {"obscuration", e.obscuration}};
            out.push_back(std::move(event));
        }
    }

    void core(const std::vector<PeriodRow>& rows, const std::vector<ObserverFigures>& figures, double altitude,
              std::vector<SkyItem>& out) const
    {
        for (std::size_t r = 0; r < rows.size() && r < figures.size(); ++r) {
            for (const RowSpan& dark : figures[r].dark_windows) {
                for (const CoreWindow& w : core_windows(ephemeris, rows[r].start_mjd + dark.begin,
                                                        rows[r].start_mjd + dark.end, params.latitude,
                                                        params.longitude, altitude)) {
                    out.push_back({SkyItemKind::milky_way_core,
                                   "Milky Way core",
                                   w.begin_mjd,
                                   w.end_mjd,
                                   w.highest_mjd,
                                   {{"begin", w.begin_mjd, std::nullopt, std::nullopt},
                                    {"highest", w.highest_mjd, w.highest_altitude_deg, w.highest_azimuth_deg},
                                    {"end", w.end_mjd, std::nullopt, std::nullopt}},
                                   {}});
                }
            }
        }
    }

    // The first instant after `mjd` the Sun's centre rises through -18
    // degrees: where the dark before dawn ends; nullopt within 36 hours
    // (a summer's night that never gets dark, a polar night).
    std::optional<double> astronomical_dawn_after(double mjd) const
    {
        const auto above = [&](double t) {
            return sun_sky_place(ephemeris, t, params.latitude, params.longitude).altitude_deg - kAstronomicalDawnDeg;
        };
        double low = mjd;
        double f_low = above(low);
        for (double high = mjd + kDawnStepDays; high <= mjd + 1.5; high += kDawnStepDays) {
            const double f_high = above(high);
            if (f_low < 0 && f_high >= 0) {
                return zero_between(above, low, high, kToleranceDays);
            }
            low = high;
            f_low = f_high;
        }
        return std::nullopt;
    }

    void showers(std::vector<SkyItem>& out) const
    {
        for (const MeteorShowerPeak& peak : meteor_shower_peaks(ephemeris, begin, end)) {
            SkyItem event{SkyItemKind::meteor_shower, peak.shower->name, peak.mjd, std::nullopt, peak.mjd,
                           {{"peak", peak.mjd, std::nullopt, std::nullopt}}, {}};
            event.figures.push_back({"zhr", static_cast<double>(peak.shower->zenithal_hourly_rate)});
            // The dawn that ends the night of the peak: the half day before
            // it is searched, so that a peak in the small hours keeps its own.
            if (const std::optional<double> dawn = astronomical_dawn_after(peak.mjd - 0.5)) {
                const SkyPlace radiant =
                    star_sky_place(ephemeris, peak.shower->radiant, *dawn, params.latitude, params.longitude);
                event.instants.push_back({"radiant_before_dawn", *dawn, radiant.altitude_deg, radiant.azimuth_deg});
                event.figures.push_back(
                    {"moon_illuminated_percent",
                     sky_places(ephemeris, *dawn, params.latitude, params.longitude).moon_illuminated_percent});
            }
            out.push_back(std::move(event));
        }
    }

    // A planet's place seen from the site at `mjd`, as an instant of its event.
    SkyItemInstant planet_at(std::string_view label, Planet planet, double mjd) const
    {
        const std::optional<PlanetPlace> p = ephemeris.planet(planet, mjd);
        if (!p) {
            return {label, mjd, std::nullopt, std::nullopt};
        }
        const GeodeticSite site(params.latitude, params.longitude);
        const TopocentricVector seen = topocentric_vector(ephemeris, p->place, mjd, site);
        return {label, mjd, seen.altitude_deg(site), seen.azimuth_deg(site)};
    }

    void conjunctions(std::vector<SkyItem>& out, double separation) const
    {
        for (const Conjunction& c : velnor::conjunctions(ephemeris, begin, end, separation)) {
            out.push_back({SkyItemKind::conjunction, conjunction_name(c.first, c.second), c.mjd, std::nullopt, c.mjd,
                           {planet_at("conjunction", c.second, c.mjd)}, {{"separation_deg", c.separation_deg}}});
        }
    }

    void oppositions(std::vector<SkyItem>& out) const
    {
        for (const Opposition& o : velnor::oppositions(ephemeris, begin, end)) {
            out.push_back({SkyItemKind::opposition, opposition_name(o.planet), o.mjd, std::nullopt, o.mjd,
                           {planet_at("opposition", o.planet, o.mjd)}, {}});
        }
    }

    void elongations(std::vector<SkyItem>& out) const
    {
        for (const GreatestElongation& g : greatest_elongations(ephemeris, begin, end)) {
            out.push_back({SkyItemKind::elongation, elongation_name(g.planet, g.eastern), g.mjd, std::nullopt, g.mjd,
                           {planet_at("greatest", g.planet, g.mjd)}, {{"elongation_deg", g.elongation_deg}}});
        }
    }

    void supermoons(std::vector<SkyItem>& out) const
    {
        for (const PhaseInstant& phase : principal_phases(ephemeris, begin, end)) {
            if (phase.phase != PrincipalPhase::full_moon) {
                continue;
            }
            const double distance = ephemeris.moon(phase.mjd).distance_km;
            if (distance < kSupermoonDistanceKm) {
                out.push_back({SkyItemKind::supermoon, "supermoon", phase.mjd, std::nullopt, phase.mjd,
                               {moon_at("full_moon", phase.mjd)}, {{"distance_km", distance}}});
            }
        }
    }
};

}  // namespace

bool asks_sky_items(const FigureRequest& request)
{
    return request.lunar_eclipses || request.solar_eclipses || request.milky_way_core || request.meteor_showers || request.supermoons ||
           request.conjunctions || request.oppositions || request.elongations;
}

std::string_view sky_item_kind_name(SkyItemKind kind)
{
    switch (kind) {
    case SkyItemKind::lunar_eclipse:
        return "lunar_eclipse";
    case SkyItemKind::solar_eclipse:
        return "solar_eclipse";
    case SkyItemKind::milky_way_core:
        return "milky_way_core";
    case SkyItemKind::meteor_shower:
        return "meteor_shower";
    case SkyItemKind::supermoon:
        return "supermoon";
    case SkyItemKind::conjunction:
        return "conjunction";
    case SkyItemKind::opposition:
        return "opposition";
    case SkyItemKind::elongation:
        return "elongation";
    }
    return "";
}

std::vector<SkyItem> sky_calendar(const RunParameters& params, const std::vector<PeriodRow>& rows,
                                   const std::vector<ObserverFigures>& figures, const FigureRequest& request)
{
    std::vector<SkyItem> out;
    if (rows.empty() || !asks_sky_items(request)) {
        return out;
    }
    const Finder finder{params, figure_ephemeris(params), rows.front().start_mjd,
                        rows.back().start_mjd + rows.back().length_days};
    if (request.lunar_eclipses) {
        finder.lunar(out);
    }
    if (request.solar_eclipses) {
        finder.solar(out);
    }
    if (request.milky_way_core) {
        finder.core(rows, figures, request.core_altitude_deg, out);
    }
    if (request.meteor_showers) {
        finder.showers(out);
    }
    if (request.supermoons) {
        finder.supermoons(out);
    }
    if (request.conjunctions) {
        finder.conjunctions(out, request.conjunction_separation_deg);
    }
    if (request.oppositions) {
        finder.oppositions(out);
    }
    if (request.elongations) {
        finder.elongations(out);
    }
    std::stable_sort(out.begin(), out.end(), [](const SkyItem& a, const SkyItem& b) { return a.main_mjd < b.main_mjd; });
    return out;
}

}  // namespace velnor
