#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/data_table.h"
#include "tables/event_records.h"

namespace velnor {

// A JSON string literal of UTF-8 `text`: in double quotes, with the double
// quote, the backslash and every control character below U+0020 escaped
// (\" \\ \b \f \n \r \t, the others as \u00XX); other bytes unchanged.
std::string json_string(std::string_view text);

// A finite number as JSON: the shortest text that reads back as the same
// double, never in the C locale's form; zero of either sign is 0.
std::string json_number(double value);

// The table as one JSON object, LF line ends:
//   "site": the place's name ("name", first) when the table has one,
//           latitude_deg_north (north positive), longitude_deg_east (EAST
//           positive, the opposite of the run's west-positive longitude),
//           utc_offset_hours (local clock time minus Universal Time; a
//           named zone's standard offset), the named zone ("time_zone")
//           when there is one, and a note saying so;
//   "period": year, month (1..12, null for a whole year), first_date and
//           last_date of the rows (null when there is none);
//   "layout": "day" or "night";
//   "principal_phases": one object per phase of the period, in time order:
//           "date" and "time" (local) and "phase" (period_phase_name:
//           a principal phase's, or when asked a season's or an apsis's);
//   "rows": one object per record, the fields of record_field_names with
//           the texts of record_field_texts (a named zone's table: each
//           event with its offset and timestamp), null for an event that does
//           not occur; then the figures' fields: a number unquoted, none as
//           null, a list of clock spans as an array of objects with
//           start_date, start_time, end_date and end_time.
std::string json_table(const DataTable& table);

}  // namespace velnor
