#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/event_state.h"
#include "tables/observer_figures.h"
#include "tables/table_run.h"

namespace velnor {

// The golden and the blue hour of a row as spans, the light photographers
// plan by: the morning's blue hour from civil dawn (the Sun's centre at
// -6 degrees) to -4, its golden hour from -4 to +6, and the evening's the
// same in reverse. Built from the row's crossings of those three
// altitudes, which the run finds with the asked ones.

inline constexpr double kBlueHourLowAltitude = -6;
inline constexpr double kPhotoHourEdgeAltitudes[] = {-6, -4, 6};

// One kind of hour in a row, in the row's counting (by night from noon).
struct PhotoHour {
    std::optional<RowSpan> morning;
    std::optional<RowSpan> evening;
    // Why a span is missing: the state of its first edge the Sun does not
    // cross (up: it stays above all day, down: below, crosses: the crossing
    // falls on another date); occurs when both spans are there.
    EventState state = EventState::occurs;
};

struct PhotoHours {
    PhotoHour golden;
    PhotoHour blue;
};

// `request` with the edges' altitudes it lacks added after its own.
FigureRequest with_photo_hour_edges(const FigureRequest& request);

// The hours of a row from its crossings, which hold the three edges. A
// span is given only when both its edges happen, in order: never half. By
// day (`next` given: the next date's crossings) an evening edge that falls
// after midnight (the summer dusk of 60 degrees north) is the next date's
// setting crossing that comes before that date's rising one: the span ends
// past the row, its value above 1.
PhotoHours photo_hours(const std::vector<AltitudeCrossings>& crossings,
                       const std::vector<AltitudeCrossings>* next = nullptr);

// The hours of every row of `figures`, the figures of `run`'s rows for
// `widened` (with_photo_hour_edges of `asked`): by day each with the next
// date's crossings, as photo_hours, the last row's from the run's pass
// beyond the period. Then takes from each row the crossings of the
// altitudes `asked` does not name.
std::vector<PhotoHours> take_photo_hours(std::vector<ObserverFigures>& figures, const FigureRequest& asked,
                                         const TableRun& run, const FigureRequest& widened);

// "golden_hour" or "blue_hour": the --events name and the fields' prefix.
const char* photo_hour_name(bool golden);

}  // namespace velnor
