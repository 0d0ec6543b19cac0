#include "tables/threshold_margin.h"

#include "dates/time_units.h"
#include "engine/topocentric_events.h"

namespace velnor {

namespace {

// The step the ephemeris search samples its day with, so that a whole
// hour here is the very instant of its sample.
constexpr double kDaysPerHour = 1.0 / static_cast<double>(kHoursPerDay);

}  // namespace

SeenThreshold seen_threshold(const RunParameters& p, const EventThreshold& threshold)
{
    return threshold.rise_set ? SeenThreshold{limb_rise_altitude_deg(p), true}
                              : SeenThreshold{threshold.altitude_deg, false};
}

double threshold_margin(const RunParameters& p, const EventThreshold& threshold, double midnight_mjd, double hour)
{
    if (!p.event_ephemeris) {
        const double altitude = !threshold.rise_set              ? threshold.altitude_deg
                                : threshold.body == astro::kMoon ? moon_rise_altitude_deg(p)
                                                                 : sun_rise_altitude_deg(p);
        return astro::sine_of_altitude(threshold.body, midnight_mjd, hour, p.longitude, astro::cos_degrees(p.latitude),
                                       astro::sin_degrees(p.latitude)) -
               astro::sin_degrees(altitude);
    }
    const SkyBody body = threshold.body == astro::kMoon ? SkyBody::moon : SkyBody::sun;
    const SeenBody seen =
        seen_body(*p.event_ephemeris, body, midnight_mjd + hour * kDaysPerHour, GeodeticSite(p.latitude, p.longitude));
    const SeenThreshold at = seen_threshold(p, threshold);
    return seen.above(at.altitude_deg, at.upper_limb);
}

ThresholdMargin threshold_margin(const RunParameters& p, const EventThreshold& threshold, double start_mjd)
{
    return [&p, threshold, start_mjd](double hour) { return threshold_margin(p, threshold, start_mjd, hour); };
}

}  // namespace velnor
