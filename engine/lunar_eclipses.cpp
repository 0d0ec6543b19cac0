#include "engine/lunar_eclipses.h"

#include <cmath>
#include <functional>

#include "dates/time_units.h"
#include "engine/angles.h"
#include "engine/bracket_search.h"
#include "engine/eclipse_geometry.h"
#include "engine/principal_phases.h"

namespace velnor {

namespace {

constexpr double kDanjonEnlargement = 1.01;
// The Moon's latitude beyond which a full Moon misses the penumbra
// (at most about 1.6 degrees: its radius and the penumbra's).
constexpr double kLatitudeLimitDeg = 1.8;
// A lunar eclipse lasts under seven hours from P1 to P4; its greatest
// lies within half an hour of the full Moon.
constexpr double kGreatestWindowDays = 2.0 / 24;
constexpr double kContactWindowDays = 4.5 / 24;
constexpr double kToleranceDays = 0.1 / kSecondsPerDay;

// The Moon against the shadow at one instant, degrees.
struct ShadowPlace {
    double distance;         // the Moon's centre from the shadow's axis
    double umbra;            // the umbra's radius
    double penumbra;         // the penumbra's radius
    double moon;             // the Moon's semi-diameter, outer contacts
    double moon_inner;       // for the umbral contacts
};

ShadowPlace shadow_place(const Ephemeris& ephemeris, double mjd)
{
    const BodyPlace sun = ephemeris.sun(mjd);
    const BodyPlace moon = ephemeris.moon(mjd);
    const double axis_longitude = sun.longitude_deg + kHalfCircleDeg;
    const double distance = separation_deg(axis_longitude, -sun.latitude_deg, moon.longitude_deg, moon.latitude_deg);
    const double moon_parallax = semi_diameter_deg(kEarthEquatorialRadiusKm, moon.distance_km);
    const double sun_parallax = semi_diameter_deg(kEarthEquatorialRadiusKm, sun.distance_km);
    const double sun_radius = kSunSemiDiameterAtUnitArcsec / 3600 * kAstronomicalUnitKm / sun.distance_km;
    const double core = kDanjonEnlargement * moon_parallax + sun_parallax;
    return {distance, core - sun_radius, core + sun_radius,
            semi_diameter_deg(kMoonRadiusRatio * kEarthEquatorialRadiusKm, moon.distance_km),
            semi_diameter_deg(kMoonInnerRadiusRatio * kEarthEquatorialRadiusKm, moon.distance_km)};
}

// The contact before (`sign` -1) or after (+1) `greatest` where `gap` (the
// distance less a shadow radius and the Moon's) passes zero; NaN if the
// Moon never reaches it.
double contact(const std::function<double(double)>& gap, double greatest, int sign)
{
    if (gap(greatest) >= 0) {
        return NAN;
    }
    return zero_between(gap, greatest, greatest + sign * kContactWindowDays, kToleranceDays);
}

}  // namespace

std::string_view lunar_eclipse_kind_name(LunarEclipseKind kind)
{
    switch (kind) {
    case LunarEclipseKind::penumbral:
        return "penumbral";
    case LunarEclipseKind::partial:
        return "partial";
    case LunarEclipseKind::total:
        return "total";
    }
    return "";
}

std::vector<LunarEclipse> lunar_eclipses(const Ephemeris& ephemeris, double begin_mjd, double end_mjd)
{
    std::vector<LunarEclipse> found;
    // A greatest may lie a little either side of its full Moon.
    for (const PhaseInstant& phase :
         principal_phases(ephemeris, begin_mjd - kGreatestWindowDays, end_mjd + kGreatestWindowDays)) {
        if (phase.phase != PrincipalPhase::full_moon ||
            std::fabs(ephemeris.moon(phase.mjd).latitude_deg) > kLatitudeLimitDeg) {
            continue;
        }
        const auto distance = [&](double mjd) { return shadow_place(ephemeris, mjd).distance; };
        const double greatest = minimum_between(distance, phase.mjd - kGreatestWindowDays,
                                                phase.mjd + kGreatestWindowDays, kToleranceDays);
        const ShadowPlace at = shadow_place(ephemeris, greatest);
        if (at.distance >= at.penumbra + at.moon || greatest < begin_mjd || greatest >= end_mjd) {
            continue;
        }
        const auto penumbral = [&](double mjd) {
            const ShadowPlace s = shadow_place(ephemeris, mjd);
            return s.distance - s.penumbra - s.moon;
        };
        const auto partial = [&](double mjd) {
            const ShadowPlace s = shadow_place(ephemeris, mjd);
            return s.distance - s.umbra - s.moon_inner;
        };
        const auto total = [&](double mjd) {
            const ShadowPlace s = shadow_place(ephemeris, mjd);
            return s.distance - s.umbra + s.moon_inner;
        };
        LunarEclipse e{};
        e.greatest = greatest;
        e.p1 = contact(penumbral, greatest, -1);
        e.p4 = contact(penumbral, greatest, 1);
        e.u1 = contact(partial, greatest, -1);
        e.u4 = contact(partial, greatest, 1);
        e.u2 = contact(total, greatest, -1);
        e.u3 = contact(total, greatest, 1);
        e.kind = !std::isnan(e.u2)   ? LunarEclipseKind::total
                 : !std::isnan(e.u1) ? LunarEclipseKind::partial
                                     : LunarEclipseKind::penumbral;
        e.umbral_magnitude = (at.umbra + at.moon_inner - at.distance) / (2 * at.moon_inner);
        e.penumbral_magnitude = (at.penumbra + at.moon - at.distance) / (2 * at.moon);
        found.push_back(e);
    }
    return found;
}

}  // namespace velnor
