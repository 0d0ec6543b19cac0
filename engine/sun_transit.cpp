#include "engine/sun_transit.h"

#include <algorithm>
#include <cmath>

#include "dates/time_units.h"
#include "engine/angles.h"
#include "engine/astro.h"

namespace velnor {

namespace {

constexpr double kMiddleOfDay = 0.5;
// The Sun's hour angle gains 24 hours a solar day, to within a part in a
// thousand, so each step cuts the error a thousandfold: three steps from
// the middle of the day reach a microsecond; the fourth is to spare.
constexpr int kSteps = 4;

// The Sun's local hour angle at `mjd` in hours, -12 to below 12.
double sun_hour_angle_hours(const Ephemeris& e, double mjd, double longitude_deg)
{
    const double hour_angle_deg =
        kDegreesPerHour * (e.local_sidereal_time_hours(mjd, longitude_deg) - e.sun(mjd).ra_hours);
    return signed_degrees(hour_angle_deg) / kDegreesPerHour;
}

}  // namespace

std::optional<SolarNoon> solar_noon(const Ephemeris& ephemeris, double midnight_mjd, double latitude_deg,
                                    double longitude_deg, double length_days)
{
    double fraction = kMiddleOfDay * length_days;
    for (int step = 0; step < kSteps; ++step) {
        fraction -= sun_hour_angle_hours(ephemeris, midnight_mjd + fraction, longitude_deg) / kHoursPerDay;
    }
    if (!(fraction >= 0 && fraction < length_days)) {
        return std::nullopt;
    }
    // On the meridian the altitude is the colatitude plus the declination,
    // folded back past the zenith or the nadir.
    const double dec = ephemeris.sun(midnight_mjd + fraction).dec_deg;
    const double sine = astro::sin_degrees(latitude_deg) * astro::sin_degrees(dec) +
                        astro::cos_degrees(latitude_deg) * astro::cos_degrees(dec);
    return SolarNoon{fraction, std::asin(std::clamp(sine, -1.0, 1.0)) * kDegreesPerRadian};
}

}  // namespace velnor
