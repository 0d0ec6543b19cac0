/*
 * Works out the Sun's and the Moon's places at evenly spaced instants over a run's dates and
 * writes them as CSV or JSON. position_rows turns the bounding local midnights into Unix seconds,
 * steps from one to the other and gives each row its own local date and time. Both writers take
 * their values from field_texts, so a row reads the same in either format.
 */
#include "formats/position_table.h"

#include <cmath>

#include "dates/day_count.h"
#include "dates/time_units.h"
#include "engine/moon_phase.h"
#include "formats/figure_fields.h"
#include "formats/json_table.h"
#include "tables/clock_text.h"
#include "tables/period_dates.h"

namespace velnor {

namespace {

// The order is shared with field_texts: a field added, dropped or moved here must be so there too,
// and the date and the time must stay the first two, which positions_json quotes.
constexpr const char* kFieldNames[] = {"date",
                                       "time",
                                       "sun_altitude_deg",
                                       "sun_azimuth_deg",
                                       "moon_altitude_deg",
                                       "moon_azimuth_deg",
                                       "moon_illuminated_percent"};

// The clock time `utc_seconds + offset_seconds` as a date and a time of day.
ClockTime clock_time_at(std::int64_t utc_seconds, std::int32_t offset_seconds)
{
    const std::int64_t local = utc_seconds + offset_seconds;
    // Rounded down, not towards zero, so the second of day stays from 0 to 86399 before 1970 as
    // well: a local value of -3600 is day -1 and second 82800.
    const std::int64_t day = floor_quotient(local, kSecondsPerDay);
    OleDate date{static_cast<double>(day + kUnixEpochOleDay), OleDate::Status::valid};
    return {date, static_cast<int>(local - day * kSecondsPerDay)};
}

std::vector<std::string> field_texts(const PositionRow& row)
{
    return {iso_date(row.local.date),
            clock_text(row.local.second_of_day),
            one_decimal(row.sun.altitude_deg),
            azimuth_text(row.sun.azimuth_deg),
            one_decimal(row.moon.altitude_deg),
            azimuth_text(row.moon.azimuth_deg),
            one_decimal(row.moon_illuminated_percent)};
}

}  // namespace

std::vector<PositionRow> position_rows(const RunParameters& params, int step_minutes, const ZoneClock* clock)
{
    const std::vector<OleDate> dates = period_dates(params);
    std::vector<PositionRow> rows;
    if (dates.empty()) {
        return rows;
    }
    // A named zone's rows run on its own clock, from the wall midnight
    // starting the first date to the one after the last, however many
    // hours the changes of clocks between make of it.
    const std::int64_t first_midnight = unix_seconds_of_ole_day(whole_ole_day(dates.front()));
    const std::int64_t after_last = first_midnight + static_cast<std::int64_t>(dates.size()) * kSecondsPerDay;
    const std::int32_t offset =
        clock != nullptr ? 0 : static_cast<std::int32_t>(std::lround(params.time_zone * kSecondsPerHour));
    // Local midnight comes before UT's where the offset is positive: at +2 hours the rows begin at
    // 22:00 UT of the date before.
    const std::int64_t begin = clock != nullptr ? clock->instant_reading_from(first_midnight) : first_midnight - offset;
    const std::int64_t end = clock != nullptr ? clock->instant_reading_from(after_last) : after_last - offset;
    const std::int64_t step = step_minutes * kSecondsPerMinute;
    // A step that does not divide the span makes one row more than this: 1440 minutes by 7 reserve
    // 205, and the loop gives 206. The step must not be 0 here.
    rows.reserve(static_cast<std::size_t>((end - begin) / step));
    // Counting in UT keeps the rows evenly spaced through a change of clocks: only the clock time
    // shown jumps. A 23-hour day at 60 minutes has 23 rows.
    for (std::int64_t t = begin; t < end; t += step) {
        const double mjd = kUnixEpochMjd + static_cast<double>(t) / kSecondsPerDay;
        const std::int32_t shown = clock != nullptr ? clock->offset_at(t) : offset;
        const SkyPlaces places = sky_places(figure_ephemeris(params), mjd, params.latitude, params.longitude);
        rows.push_back({clock_time_at(t, shown), places.sun, places.moon, places.moon_illuminated_percent});
    }
    return rows;
}

std::string positions_csv(const std::vector<PositionRow>& rows)
{
    std::string out;
    for (const char* name : kFieldNames) {
        out += out.empty() ? "" : ",";
        out += name;
    }
    out += '\n';
    for (const PositionRow& row : rows) {
        const std::vector<std::string> texts = field_texts(row);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            out += (i == 0 ? "" : ",") + texts[i];
        }
        out += '\n';
    }
    return out;
}

std::string positions_json(const std::vector<PositionRow>& rows, int step_minutes)
{
    std::string out = "{\n  " + json_string("step_minutes") + ": " + std::to_string(step_minutes) + ",\n  " +
                      json_string("positions") + ": [";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string> texts = field_texts(rows[r]);
        out += r == 0 ? "\n    {" : ",\n    {";
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // The date and the time are texts, the rest numbers.
            out +=
                (i == 0 ? "" : ", ") + json_string(kFieldNames[i]) + ": " + (i < 2 ? json_string(texts[i]) : texts[i]);
        }
        out += "}";
    }
    // Without rows the bracket closes at once, leaving an empty array on one line.
    out += rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace velnor
