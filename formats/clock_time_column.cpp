#include "formats/clock_time_column.h"

#include <algorithm>
#include <cmath>

#include "dates/time_units.h"

namespace velnor {

namespace {

struct Source {
    const ChartColumn* column;
    std::int64_t start_unix;
    double hours_shift;  // -24 for the previous column
};

// Paints `span` over `spans`: what it covers is taken from the others.
void paint(std::vector<BandSpan>& spans, const BandSpan& span)
{
    std::vector<BandSpan> kept;
    for (const BandSpan& s : spans) {
        if (s.end_hours <= span.begin_hours || s.begin_hours >= span.end_hours) {
            kept.push_back(s);
            continue;
        }
        if (s.begin_hours < span.begin_hours) {
            kept.push_back({s.begin_hours, span.begin_hours, s.band});
        }
        if (s.end_hours > span.end_hours) {
            kept.push_back({span.end_hours, s.end_hours, s.band});
        }
    }
    kept.push_back(span);
    spans = std::move(kept);
}

}  // namespace

ChartColumn clock_time_column(const ChartColumn& previous, std::int64_t previous_start_unix, const ChartColumn& current,
                              std::int64_t current_start_unix, std::int32_t standard_offset_seconds,
                              const ZoneClock& clock)
{
    const auto moved_hours = [&](const Source& source, double hours) {
        const auto instant = source.start_unix + std::llround(hours * kSecondsPerHour);
        return hours + source.hours_shift +
               static_cast<double>(clock.offset_at(instant) - standard_offset_seconds) / kSecondsPerHour;
    };
    // The stretch [begin, end) of a source column in clock hours: split
    // where the clocks change, each piece moved, clipped to the column.
    const auto moved_pieces = [&](const Source& source, double begin, double end) {
        std::vector<double> cuts{begin};
        for (const OffsetChange& change : clock.changes) {
            const double hours = static_cast<double>(change.utc_seconds - source.start_unix) / kSecondsPerHour;
            if (hours > begin && hours < end) {
                cuts.push_back(hours);
            }
        }
        cuts.push_back(end);
        std::vector<HourSpan> pieces;
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            const double shift = moved_hours(source, cuts[i]) - cuts[i];
            const double piece_begin = std::max(0.0, cuts[i] + shift);
            const double piece_end = std::min(static_cast<double>(kHoursPerDay), cuts[i + 1] + shift);
            if (piece_begin < piece_end) {
                pieces.push_back({piece_begin, piece_end});
            }
        }
        return pieces;
    };
    ChartColumn column{current.date, {}, {}, {}, {}, current.moon_illuminated_percent};
    const Source sources[] = {{&previous, previous_start_unix, -kHoursPerDay}, {&current, current_start_unix, 0}};
    for (const Source& source : sources) {
        for (const BandSpan& span : source.column->bands) {
            for (const HourSpan& piece : moved_pieces(source, span.begin_hours, span.end_hours)) {
                paint(column.bands, {piece.begin_hours, piece.end_hours, span.band});
            }
        }
        for (const HourSpan& lit : source.column->moonlit_night) {
            for (const HourSpan& piece : moved_pieces(source, lit.begin_hours, lit.end_hours)) {
                column.moonlit_night.push_back(piece);
            }
        }
        const auto move_events = [&](const std::vector<double>& from, std::vector<double>& to) {
            for (const double hours : from) {
                const double moved = moved_hours(source, hours);
                if (moved >= 0 && moved < kHoursPerDay) {
                    to.push_back(moved);
                }
            }
        };
        move_events(source.column->moonrise_hours, column.moonrise_hours);
        move_events(source.column->moonset_hours, column.moonset_hours);
        // The asked figures' marks, moved as the Moon's events and spans.
        move_events(source.column->moon_transit_hours, column.moon_transit_hours);
        for (std::size_t planet = 0; planet < kPlanets.size(); ++planet) {
            move_events(source.column->planet_transit_hours[planet], column.planet_transit_hours[planet]);
        }
        for (const HourSpan& period : source.column->solunar_major) {
            for (const HourSpan& piece : moved_pieces(source, period.begin_hours, period.end_hours)) {
                column.solunar_major.push_back(piece);
            }
        }
    }
    std::sort(column.bands.begin(), column.bands.end(),
              [](const BandSpan& a, const BandSpan& b) { return a.begin_hours < b.begin_hours; });
    std::vector<BandSpan> joined;
    for (const BandSpan& span : column.bands) {
        if (!joined.empty() && joined.back().band == span.band && joined.back().end_hours == span.begin_hours) {
            joined.back().end_hours = span.end_hours;
        } else {
            joined.push_back(span);
        }
    }
    column.bands = std::move(joined);
    return column;
}

}  // namespace velnor
