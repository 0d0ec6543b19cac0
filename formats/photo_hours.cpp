#include "formats/photo_hours.h"

#include <algorithm>
#include <cmath>

#include "dates/time_units.h"
#include "tables/named_sun_altitudes.h"
#include "tables/period_events.h"

namespace velnor {

namespace {

const AltitudeCrossings* crossings_of(const std::vector<AltitudeCrossings>& all, double altitude_deg)
{
    const auto at = std::find_if(all.begin(), all.end(),
                                 [altitude_deg](const AltitudeCrossings& c) { return c.altitude_deg == altitude_deg; });
    return at == all.end() ? nullptr : &*at;
}

// One edge of a row: its rising and setting values, and its state.
struct Edge {
    double morning;
    double evening;
    EventState state;
};

// The edge at `altitude_deg` of a row, none when the row lacks it. With
// `next`, a setting crossing the row lacks is the next date's that comes
// before that date's rising one (or where it has none), a day later.
std::optional<Edge> edge_of(const std::vector<AltitudeCrossings>& row, const std::vector<AltitudeCrossings>* next,
                            double altitude_deg)
{
    const AltitudeCrossings* own = crossings_of(row, altitude_deg);
    if (own == nullptr) {
        return std::nullopt;
    }
    Edge edge{own->morning, own->evening, own->state};
    // By day a setting crossing before the rising one is the previous
    // evening's, not this row's.
    const bool own_evening = edge.evening >= 0 && (edge.morning < 0 || edge.evening > edge.morning);
    if (next != nullptr && !own_evening) {
        edge.evening = -1;
        const AltitudeCrossings* later = crossings_of(*next, altitude_deg);
        if (later != nullptr && later->evening >= 0 && (later->morning < 0 || later->evening < later->morning)) {
            edge.evening = 1 + later->evening;
            edge.state = EventState::occurs;
        }
    }
    return edge;
}

// The hour between the edges `low` and `high`: rising from low to high in
// the morning, setting from high to low in the evening.
PhotoHour hour_between(const std::optional<Edge>& low, const std::optional<Edge>& high)
{
    PhotoHour hour;
    if (!low || !high) {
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

// The setting crossings, as the next row would hold them, of the date after
// the last row of `run`, for the altitudes of `widened` in the order the
// pass found them: the first of each before that date's first rising one.
std::vector<AltitudeCrossings> crossings_after(const TableRun& run, const FigureRequest& widened)
{
    std::vector<AltitudeCrossings> after;
    if (!run.events.site_taken || run.rows.empty()) {
        return after;
    }
    const PeriodRow& last = run.rows.back();
    const std::int64_t start = last.start_unix + std::llround(last.length_days * kSecondsPerDay);
    for (std::size_t i = 0; i < widened.sun_altitudes_deg.size(); ++i) {
        const std::vector<SkyInstant> dusks =
            events_between(run.events, altitude_dusk_kind(i), start, start + kSecondsPerHalfDay);
        const std::vector<SkyInstant> dawns =
            events_between(run.events, altitude_dawn_kind(i), start, start + kSecondsPerHalfDay);
        double evening = -1;
        if (!dusks.empty() && (dawns.empty() || dusks.front().unix_seconds < dawns.front().unix_seconds)) {
            // Counted from the last row's start, less the day edge_of adds.
            evening = days_from(dusks.front(), last.start_unix) - 1;
        }
        after.push_back({widened.sun_altitudes_deg[i], -1, evening, EventState::occurs});
    }
    return after;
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

PhotoHours photo_hours(const std::vector<AltitudeCrossings>& crossings, const std::vector<AltitudeCrossings>* next)
{
    const std::optional<Edge> civil = edge_of(crossings, next, kBlueHourLowAltitude);
    const std::optional<Edge> blue_top = edge_of(crossings, next, kBlueHourAltitude);
    const std::optional<Edge> golden_top = edge_of(crossings, next, kGoldenHourAltitude);
    return {hour_between(blue_top, golden_top), hour_between(civil, blue_top)};
}

std::vector<PhotoHours> take_photo_hours(std::vector<ObserverFigures>& figures, const FigureRequest& asked,
                                         const TableRun& run, const FigureRequest& widened)
{
    // By night a row runs noon to noon: its evening never passes it.
    const bool by_night = run.params.by_night;
    const std::vector<AltitudeCrossings> after =
        by_night ? std::vector<AltitudeCrossings>{} : crossings_after(run, widened);
    std::vector<PhotoHours> hours;
    hours.reserve(figures.size());
    for (std::size_t r = 0; r < figures.size(); ++r) {
        const std::vector<AltitudeCrossings>* next = by_night                 ? nullptr
                                                     : r + 1 < figures.size() ? &figures[r + 1].sun_altitudes
                                                                              : &after;
        hours.push_back(photo_hours(figures[r].sun_altitudes, next));
    }
    const auto unasked = [&asked](const AltitudeCrossings& c) {
        return std::find(asked.sun_altitudes_deg.begin(), asked.sun_altitudes_deg.end(), c.altitude_deg) ==
               asked.sun_altitudes_deg.end();
    };
    for (ObserverFigures& row : figures) {
        row.sun_altitudes.erase(std::remove_if(row.sun_altitudes.begin(), row.sun_altitudes.end(), unasked),
                                row.sun_altitudes.end());
    }
    return hours;
}

const char* photo_hour_name(bool golden)
{
    return golden ? "golden_hour" : "blue_hour";
}

}  // namespace velnor
