#include "engine/planet_day.h"

#include <array>
#include <cmath>
#include <optional>

#include "dates/time_units.h"
#include "engine/angles.h"
#include "engine/topocentric_events.h"

namespace velnor {

namespace {

constexpr double kMiddleOfDay = 0.5;
// The hour angle gains 24 hours in a sidereal day, less the planet's own
// motion (a few minutes a day at most): each step cuts the error a
// hundredfold; four from the middle of the day reach far under a second.
constexpr int kSteps = 4;
constexpr double kSiderealDaysPerSolarDay = 1.0027379;
constexpr double kSiderealDay = 1 / kSiderealDaysPerSolarDay;
// Two answers of one kind closer than this are one event found from both
// halves' samples; two events of a kind are nearly a day apart.
constexpr double kSameEventDays = 600.0 / kSecondsPerDay;
// How far the planet's own motion may move its next transit from a day of
// the stars after the last, with room to spare.
constexpr double kTransitGuessDays = 1.0 / kHoursPerDay;

std::optional<double> hour_angle_hours(const Ephemeris& e, Planet planet, double mjd, double longitude_deg)
{
    const std::optional<PlanetPlace> p = e.planet(planet, mjd);
    if (!p) {
        return std::nullopt;
    }
    const double h = kDegreesPerHour * (e.local_sidereal_time_hours(mjd, longitude_deg) - p->place.ra_hours);
    return signed_degrees(h) / kDegreesPerHour;
}

// The transit the hour angle leads to from `fraction` of the day.
double transit_from(const Ephemeris& e, Planet planet, double midnight_mjd, double longitude_deg, double fraction)
{
    for (int step = 0; step < kSteps; ++step) {
        fraction -= *hour_angle_hours(e, planet, midnight_mjd + fraction, longitude_deg) /
                    (kHoursPerDay * kSiderealDaysPerSolarDay);
    }
    return fraction;
}

}  // namespace

PlanetDay planet_day(const Ephemeris& ephemeris, Planet planet, double midnight_mjd, double latitude_deg,
                     double longitude_deg, double limb_altitude_deg, double length_days)
{
    PlanetDay day;
    const auto inside = [&](const SkyEvent& fraction) {
        return fraction && *fraction >= 0 && *fraction < length_days ? fraction : SkyEvent();
    };
    // One sampling of the whole date finds its rise and set, and any
    // second before it ends (or in the last hour of a 25-hour date).
    const GeodeticSite site(latitude_deg, longitude_deg);
    const TopocentricDay seen(ephemeris, planet_body(planet), midnight_mjd, site, length_days);
    day.at_start = seen.at_start();
    // An ephemeris without planets sees none.
    if (std::isnan(day.at_start.altitude_deg)) {
        return day;
    }
    for (const Crossing& c : seen.every_crossing(limb_altitude_deg, true)) {
        const SkyEvent fraction = inside(c.fraction);
        SkyEvent& first = c.rising ? day.rise : day.set;
        SkyEvent& second = c.rising ? day.second_rise : day.second_set;
        if (!fraction) {
            continue;
        }
        if (!first) {
            first = fraction;
        } else if (!second && *fraction > *first + kSameEventDays) {
            second = fraction;
        }
    }
    // The transit nearer the middle of the day, then the one a day of the
    // stars before or after it, if the day holds it.
    const double nearer = transit_from(ephemeris, planet, midnight_mjd, longitude_deg, kMiddleOfDay);
    for (const double start : {nearer, nearer - kSiderealDay, nearer + kSiderealDay}) {
        // A day of the stars from one transit is within minutes of the next.
        if (start < -kTransitGuessDays || start > length_days + kTransitGuessDays) {
            continue;
        }
        const double fraction =
            start == nearer ? nearer : transit_from(ephemeris, planet, midnight_mjd, longitude_deg, start);
        if (!inside(fraction) || (day.transit && std::fabs(fraction - *day.transit) < kSameEventDays)) {
            continue;
        }
        const double altitude =
            seen_body(ephemeris, planet_body(planet), midnight_mjd + fraction, site).altitude_deg;
        if (!day.transit) {
            day.transit = fraction;
            day.transit_altitude_deg = altitude;
        } else {
            day.second_transit = fraction;
            day.second_transit_altitude_deg = altitude;
            break;
        }
    }
    return day;
}

double angular_separation_deg(const BodyPlace& a, const BodyPlace& b)
{
    const auto unit = [](const BodyPlace& p) {
        const double ra = p.ra_hours * kDegreesPerHour / kDegreesPerRadian;
        const double dec = p.dec_deg / kDegreesPerRadian;
        return std::array<double, 3>{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
    };
    const auto u = unit(a), v = unit(b);
    // The sine from the cross product and the cosine from the dot, so the
    // angle stays exact near 0 and 180 degrees.
    const double cx = u[1] * v[2] - u[2] * v[1], cy = u[2] * v[0] - u[0] * v[2], cz = u[0] * v[1] - u[1] * v[0];
    const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) * kDegreesPerRadian;
}

std::optional<PlanetLook> planet_look(const Ephemeris& ephemeris, Planet planet, double mjd)
{
    const std::optional<PlanetPlace> p = ephemeris.planet(planet, mjd);
    if (!p) {
        return std::nullopt;
    }
    return PlanetLook{
        planet_magnitude(planet, p->sun_distance_au, p->earth_distance_au, p->phase_angle_deg, p->ring_tilt_deg),
        angular_separation_deg(p->place, ephemeris.sun(mjd))};
}

}  // namespace velnor
