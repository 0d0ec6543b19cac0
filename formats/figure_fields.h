#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tables/event_records.h"
#include "tables/observer_figures.h"
#include "tables/table_run.h"

namespace velnor {

// The observer's figures of a row as the named fields CSV and JSON write
// after the row's events. Angles in degrees to one decimal (azimuths 0.0
// to 359.9), clock times as a date and a time like the events', lengths
// of time as HH:MM:SS.

// A stretch between two clock times; in a named zone's table with the
// offset in force at each end.
struct ClockSpan {
    ClockTime start;
    ClockTime end;
    std::optional<std::int32_t> start_utc_offset_seconds;
    std::optional<std::int32_t> end_utc_offset_seconds;
};

// One field's value: none (an empty CSV cell, JSON null), a text, a
// number already written (CSV as it is, JSON unquoted), or a list of
// clock spans.
struct FieldValue {
    enum class Kind { none, text, number, spans };
    Kind kind = Kind::none;
    std::string text;
    std::vector<ClockSpan> spans;
};

// The fields, in order:
//   moon_illuminated_percent, moon_phase, moonrise_azimuth_deg,
//   moonset_azimuth_deg, moon_state, solar_noon_date, solar_noon_time,
//   solar_noon_altitude_deg, day_length, sunrise_azimuth_deg,
//   sunset_azimuth_deg, sun_state, civil_twilight_state,
//   nautical_twilight_state, astronomical_twilight_state;
// by night then dark_windows, dark_duration, astronomical_night_duration;
// then for each asked Sun altitude A (as sun_altitude_label writes it)
//   sun_altitude_A_morning_date, sun_altitude_A_morning_time,
//   sun_altitude_A_evening_date, sun_altitude_A_evening_time,
//   sun_altitude_A_state;
// then as asked: moon_upper_transit_date, moon_upper_transit_time,
//   moon_upper_transit_altitude_deg, moon_upper_transit_state, the same for
//   moon_lower_transit; moon_age_days; moon_distance_km,
//   moon_diameter_arcmin; solunar_major, solunar_minor.
// `zoned` (a named zone's table) adds after each clock time's _time field
// its _utc_offset and _timestamp: solar_noon_utc_offset,
// solar_noon_timestamp, sun_altitude_A_morning_utc_offset, ...,
// moon_upper_transit_utc_offset, ...
std::vector<std::string> figure_field_names(bool by_night, const FigureRequest& request, bool zoned = false);

// The values of `figures` of the row of `row_date`, in the order of
// figure_field_names. A state is "up", "down" or "crosses", none when both
// events are printed; a phase name as moon_phase_text gives it. By night
// dark_windows is a list of spans, empty when the night has no moon-free
// astronomical darkness; with `shown`, each span holds its ends' offsets.
// `shown`, when given, turns each clock time (at the row's offset) into
// the one written, a named zone's clock time with the offset in force, and
// adds the offset (utc_offset_iso) and the timestamp (rfc3339_timestamp)
// of each clock time, as figure_field_names(..., true) names them. A
// transit's state is "none" when the row holds none, "two" when it holds
// two (a day longer than 24 hours), of which the first is given; the
// distance is in whole km; the solunar periods are lists of spans.
using ClockTimeMap = std::function<ZonedTime(const ClockTime&)>;
std::vector<FieldValue> figure_field_values(const OleDate& row_date, bool by_night, const ObserverFigures& figures,
                                            const ClockTimeMap& shown = {});

// A state's field: none for occurs, else event_state_text.
FieldValue state_value(EventState state);

// The fields of one clock time `time` (none: empty fields), as
// figure_field_values writes each: its date and time, and with `shown`
// the zone's clock time, the offset and the timestamp.
void add_clock_time(std::vector<FieldValue>& values, const std::optional<ClockTime>& time, const ClockTimeMap& shown);
// Their names: `prefix` and _date, _time (`zoned`: _utc_offset, _timestamp).
void add_clock_time_names(std::vector<std::string>& names, const std::string& prefix, bool zoned);

// The clock time, at the rows' offset, of a value of the row's counting
// that may fall before the row (below 0: a solunar period that begins the
// evening before) or after it, as the spans of the fields give it.
ClockTime spanned_clock_time(const OleDate& row_date, bool by_night, double value);

// An asked altitude in a field name: always signed, the shortest decimal
// that reads back as the same number: "+6", "-4", "+0", "-0.5".
std::string sun_altitude_label(double altitude_deg);

// `value` to one decimal, never in the C locale's form, never "-0.0".
std::string one_decimal(double value);

// An azimuth (0 to below 360) to one decimal, 0.0 for one that rounds to
// 360.0: that is north.
std::string azimuth_text(double azimuth_deg);

}  // namespace velnor
