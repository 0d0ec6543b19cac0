#include "engine/moon_transit.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "engine/astro.h"
#include "engine/quarter_crossings.h"

namespace velnor {

namespace {

// The Moon's hour angle grows by 345 to 350 degrees a day (the Earth's
// turn less the Moon's own 11 to 15 degrees): a quarter of a day steps
// under 90 degrees.
constexpr double kStepDays = 0.25;
constexpr double kSlowestDegPerDay = 340;
constexpr double kEarthRadiusKm = 6378.14;
constexpr int kUpperQuarter = 0;
constexpr int kLowerQuarter = 2;

struct MoonPlace {
    double hour_angle_deg;  // 0 to below 360
    double dec_deg;
    double distance_km;
};

// The Moon along its orbit, the Earth turned under it by sidereal time.
MoonPlace moon_place(const Ephemeris& e, double mjd, double longitude_deg)
{
    const BodyPlace moon = e.moon(mjd);
    return {circle_degrees(kDegreesPerHour * (e.local_sidereal_time_hours(mjd, longitude_deg) - moon.ra_hours)),
            moon.dec_deg, moon.distance_km};
}

}  // namespace

double moon_hour_angle_deg(const Ephemeris& ephemeris, double mjd, double longitude_deg)
{
    return moon_place(ephemeris, mjd, longitude_deg).hour_angle_deg;
}

double moon_topocentric_altitude_deg(const Ephemeris& ephemeris, double mjd, double latitude_deg, double longitude_deg)
{
    const MoonPlace place = moon_place(ephemeris, mjd, longitude_deg);
    const double sine = astro::cos_degrees(place.hour_angle_deg) * astro::cos_degrees(place.dec_deg) *
                            astro::cos_degrees(latitude_deg) +
                        astro::sin_degrees(place.dec_deg) * astro::sin_degrees(latitude_deg);
    const double geocentric = std::asin(std::clamp(sine, -1.0, 1.0));
    // Seen from the surface, one Earth radius above the centre along the
    // vertical: the Moon's place in the vertical plane moved by that.
    const double distance = place.distance_km;
    return std::atan2(distance * std::sin(geocentric) - kEarthRadiusKm, distance * std::cos(geocentric)) *
           kDegreesPerRadian;
}

std::vector<MoonTransit> moon_transits(const Ephemeris& ephemeris, Meridian meridian, double midnight_mjd,
                                       double latitude_deg, double longitude_deg, double length_days)
{
    const GrowingAngle hour_angle{
        [&ephemeris, longitude_deg](double mjd) { return moon_hour_angle_deg(ephemeris, mjd, longitude_deg); },
        kStepDays, kSlowestDegPerDay};
    const int wanted = meridian == Meridian::upper ? kUpperQuarter : kLowerQuarter;
    std::vector<MoonTransit> found;
    for (const QuarterCrossing& c : quarter_crossings(hour_angle, midnight_mjd, midnight_mjd + length_days)) {
        if (c.quarter == wanted) {
            found.push_back(
                {c.mjd - midnight_mjd, moon_topocentric_altitude_deg(ephemeris, c.mjd, latitude_deg, longitude_deg)});
        }
    }
    return found;
}

}  // namespace velnor
