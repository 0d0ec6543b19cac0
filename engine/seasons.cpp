#include "engine/seasons.h"

#include "engine/quarter_crossings.h"

namespace velnor {

namespace {

// The Sun moves 0.95 to 1.02 degrees a day: 60 days stay under 90 degrees.
constexpr double kStepDays = 60;
constexpr double kSlowestDegPerDay = 0.95;
}  // namespace

std::string_view season_name(Season season)
{
    switch (season) {
    case Season::march_equinox:
        return "march equinox";
    case Season::june_solstice:
        return "june solstice";
    case Season::september_equinox:
        return "september equinox";
    case Season::december_solstice:
        return "december solstice";
    }
    return "";
}

std::vector<SeasonInstant> seasons(const Ephemeris& ephemeris, double begin_mjd, double end_mjd)
{
    const GrowingAngle longitude{[&ephemeris](double mjd) { return ephemeris.sun(mjd).longitude_deg; }, kStepDays,
                                 kSlowestDegPerDay};
    std::vector<SeasonInstant> found;
    for (const QuarterCrossing& c : quarter_crossings(longitude, begin_mjd, end_mjd)) {
        found.push_back({static_cast<Season>(c.quarter), c.mjd});
    }
    return found;
}

}  // namespace velnor
