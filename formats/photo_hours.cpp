#include "formats/photo_hours.h"

#include <algorithm>

#include "tables/named_sun_altitudes.h"

namespace velnor {

namespace {

const AltitudeCrossings* crossings_of(const std::vector<AltitudeCrossings>& all, double altitude_deg)
{
    const auto at = std::find_if(all.begin(), all.end(),
                                 [altitude_deg](const AltitudeCrossings& c) { return c.altitude_deg == altitude_deg; });
    return at == all.end() ? nullptr : &*at;
}

// The hour between the altitudes `low` and `high`: rising from low to high
// in the morning, setting from high to low in the evening.
PhotoHour hour_between(const AltitudeCrossings* low, const AltitudeCrossings* high)
{
    PhotoHour hour;
    if (low == nullptr || high == nullptr) {
        hour.state = EventState::down;
        return hour;
    }
    if (low->morning >= 0 && high->morning > low->morning) {
        hour.morning = RowSpan{low->morning, high->morning};
    }
    if (high->evening >= 0 && low->evening > high->evening) {
        hour.evening = RowSpan{high->evening, low->evening};
    }
    if (!hour.morning || !hour.evening) {
        // The low edge first: below it the Sun makes neither hour.
        hour.state = low->state != EventState::occurs ? low->state : high->state;
        if (hour.state == EventState::occurs) {
            // Both edges happen on the date, but out of order (a crossing
            // of the night's other side): the span straddles another date.
            hour.state = EventState::crosses;
        }
    }
    return hour;
}

}  // namespace

FigureRequest with_photo_hour_edges(const FigureRequest& request)
{
    FigureRequest widened = request;
    for (const double altitude : kPhotoHourEdgeAltitudes) {
        if (std::find(widened.sun_altitudes_deg.begin(), widened.sun_altitudes_deg.end(), altitude) ==
            widened.sun_altitudes_deg.end()) {
            widened.sun_altitudes_deg.push_back(altitude);
        }
    }
    return widened;
}

PhotoHours photo_hours(const std::vector<AltitudeCrossings>& crossings)
{
    const AltitudeCrossings* civil = crossings_of(crossings, kBlueHourLowAltitude);
    const AltitudeCrossings* blue_top = crossings_of(crossings, kBlueHourAltitude);
    const AltitudeCrossings* golden_top = crossings_of(crossings, kGoldenHourAltitude);
    return {hour_between(blue_top, golden_top), hour_between(civil, blue_top)};
}

PhotoHours take_photo_hours(ObserverFigures& figures, const FigureRequest& asked)
{
    PhotoHours hours = photo_hours(figures.sun_altitudes);
    const auto unasked = [&asked](const AltitudeCrossings& c) {
        return std::find(asked.sun_altitudes_deg.begin(), asked.sun_altitudes_deg.end(), c.altitude_deg) ==
               asked.sun_altitudes_deg.end();
    };
    figures.sun_altitudes.erase(std::remove_if(figures.sun_altitudes.begin(), figures.sun_altitudes.end(), unasked),
                                figures.sun_altitudes.end());
    return hours;
}

const char* photo_hour_name(bool golden)
{
    return golden ? "golden_hour" : "blue_hour";
}

}  // namespace velnor
