#include "engine/solar_eclipses.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "dates/time_units.h"
#include "engine/angles.h"
#include "engine/bracket_search.h"
#include "engine/eclipse_geometry.h"
#include "engine/principal_phases.h"
#include "engine/topocentric_place.h"

namespace velnor {

namespace {

// The Moon's latitude beyond which a new Moon's penumbra misses the Earth
// (at most about 1.58 degrees).
constexpr double kLatitudeLimitDeg = 1.7;
// The site's greatest lies within a few hours of the geocentric
// conjunction, its contacts within three hours of its greatest.
constexpr double kGreatestWindowDays = 5.0 / 24;
constexpr double kContactWindowDays = 3.5 / 24;
constexpr double kToleranceDays = 0.1 / kSecondsPerDay;

// The two discs seen from the site at one instant, degrees.
struct Discs {
    double separation;
    double sun;         // the Sun's semi-diameter
    double moon;        // the Moon's, outer contacts
    double moon_inner;  // the Moon's, inner contacts
};

struct Site {
    const Ephemeris& ephemeris;
    GeodeticSite geodetic;

    TopocentricVector sun_vector(double mjd) const
    {
        return topocentric_vector(ephemeris, ephemeris.sun(mjd), mjd, geodetic);
    }

    Discs discs(double mjd) const
    {
        const TopocentricVector sun = sun_vector(mjd);
        const TopocentricVector moon =
            topocentric_vector(ephemeris, ephemeris.moon(mjd), mjd, geodetic);
        const double sun_radius_km = kSunSemiDiameterAtUnitArcsec / 3600 / kDegreesPerRadian * kAstronomicalUnitKm;
        return {topocentric_separation_deg(sun, moon), semi_diameter_deg(sun_radius_km, sun.distance_km()),
                semi_diameter_deg(kMoonRadiusRatio * kEarthEquatorialRadiusKm, moon.distance_km()),
                semi_diameter_deg(kMoonInnerRadiusRatio * kEarthEquatorialRadiusKm, moon.distance_km())};
    }

    SolarContact contact_at(double mjd) const
    {
        const TopocentricVector sun = sun_vector(mjd);
        return {mjd, {sun.altitude_deg(geodetic), sun.azimuth_deg(geodetic)}};
    }

    // The contact before (`sign` -1) or after (+1) `greatest` where `gap`
    // passes zero; none when it is not below zero at greatest.
    std::optional<SolarContact> contact(const std::function<double(double)>& gap, double greatest, int sign) const
    {
        if (gap(greatest) >= 0) {
            return std::nullopt;
        }
        return contact_at(zero_between(gap, greatest, greatest + sign * kContactWindowDays, kToleranceDays));
    }
};

// The part of the Sun's disc (radius `s`) the Moon's (radius `m`) covers
// at centres `d` apart: the lens of two circles over the Sun's area.
double obscuration(double d, double s, double m)
{
    if (d >= s + m) {
        return 0;
    }
    if (d <= m - s) {
        return 1;
    }
    if (d <= s - m) {
        return (m * m) / (s * s);
    }
    const double a = std::acos(std::clamp((d * d + s * s - m * m) / (2 * d * s), -1.0, 1.0));
    const double b = std::acos(std::clamp((d * d + m * m - s * s) / (2 * d * m), -1.0, 1.0));
    const double lens = s * s * (a - std::sin(2 * a) / 2) + m * m * (b - std::sin(2 * b) / 2);
    return lens / (M_PI * s * s);
}

// Whether the eclipse at this conjunction touches the Earth at all: the
// geocentric discs closer than the Moon's parallax less the Sun's, plus
// both semi-diameters.
bool touches_earth(const Ephemeris& ephemeris, double mjd)
{
    const BodyPlace sun = ephemeris.sun(mjd);
    const BodyPlace moon = ephemeris.moon(mjd);
    const double reach = semi_diameter_deg(kEarthEquatorialRadiusKm, moon.distance_km) -
                         semi_diameter_deg(kEarthEquatorialRadiusKm, sun.distance_km) +
                         semi_diameter_deg(kMoonRadiusRatio * kEarthEquatorialRadiusKm, moon.distance_km) +
                         kSunSemiDiameterAtUnitArcsec / 3600 * kAstronomicalUnitKm / sun.distance_km;
    return separation_deg(sun.longitude_deg, sun.latitude_deg, moon.longitude_deg, moon.latitude_deg) < reach;
}

// Whether the Sun's upper limb stands above the horizon (34' of
// refraction, 16' of semi-diameter) at some instant of [begin, end]: at
// an end, or where its altitude is greatest between (a few hours hold one
// extreme at most).
bool sun_up_between(const Site& site, double begin, double end)
{
    constexpr double kHorizonDeg = -50.0 / 60;
    const auto depth = [&](double mjd) { return -site.contact_at(mjd).sun.altitude_deg; };
    const double highest = minimum_between(depth, begin, end, kToleranceDays * 100);
    return -depth(begin) > kHorizonDeg || -depth(end) > kHorizonDeg || -depth(highest) > kHorizonDeg;
}

}  // namespace

std::string_view solar_eclipse_kind_name(SolarEclipseKind kind)
{
    switch (kind) {
    case SolarEclipseKind::none:
        return "none";
    case SolarEclipseKind::partial:
        return "partial";
    case SolarEclipseKind::annular:
        return "annular";
    case SolarEclipseKind::total:
        return "total";
    }
    return "";
}

std::vector<LocalSolarEclipse> local_solar_eclipses(const Ephemeris& ephemeris, double begin_mjd, double end_mjd,
                                                    double latitude_deg, double longitude_deg)
{
    const Site site{ephemeris, GeodeticSite(latitude_deg, longitude_deg)};
    std::vector<LocalSolarEclipse> found;
    for (const PhaseInstant& phase : principal_phases(ephemeris, begin_mjd, end_mjd)) {
        if (phase.phase != PrincipalPhase::new_moon ||
            std::fabs(ephemeris.moon(phase.mjd).latitude_deg) > kLatitudeLimitDeg) {
            continue;
        }
        // The geocentric closest approach, for whether the Earth sees it.
        const auto geocentric = [&](double mjd) {
            const BodyPlace sun = ephemeris.sun(mjd);
            const BodyPlace moon = ephemeris.moon(mjd);
            return separation_deg(sun.longitude_deg, sun.latitude_deg, moon.longitude_deg, moon.latitude_deg);
        };
        const double closest =
            minimum_between(geocentric, phase.mjd - kGreatestWindowDays, phase.mjd + kGreatestWindowDays, kToleranceDays);
        if (!touches_earth(ephemeris, closest)) {
            continue;
        }
        const auto separation = [&](double mjd) { return site.discs(mjd).separation; };
        const double greatest =
            minimum_between(separation, phase.mjd - kGreatestWindowDays, phase.mjd + kGreatestWindowDays, kToleranceDays);
        const Discs at = site.discs(greatest);
        LocalSolarEclipse e{};
        e.greatest = site.contact_at(greatest);
        e.magnitude = (at.sun + at.moon - at.separation) / (2 * at.sun);
        e.obscuration = obscuration(at.separation, at.sun, at.moon);
        const auto outer = [&](double mjd) {
            const Discs d = site.discs(mjd);
            return d.separation - d.sun - d.moon;
        };
        const auto inner = [&](double mjd) {
            const Discs d = site.discs(mjd);
            return d.separation - std::fabs(d.moon_inner - d.sun);
        };
        e.first = site.contact(outer, greatest, -1);
        e.last = site.contact(outer, greatest, 1);
        e.second = site.contact(inner, greatest, -1);
        e.third = site.contact(inner, greatest, 1);
        if (!e.first) {
            e.kind = SolarEclipseKind::none;
            e.magnitude = 0;
        } else if (!sun_up_between(site, e.first->mjd, e.last->mjd)) {
            e.kind = SolarEclipseKind::none;
        } else if (!e.second) {
            e.kind = SolarEclipseKind::partial;
        } else {
            e.kind = at.moon_inner > at.sun ? SolarEclipseKind::total : SolarEclipseKind::annular;
        }
        found.push_back(e);
    }
    return found;
}

}  // namespace velnor
