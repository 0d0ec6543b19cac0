#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/data_table.h"
#include "tables/event_records.h"

namespace velnor {

// One field of a CSV line (RFC 4180): unchanged, or, when it holds a comma,
// a double quote, CR or LF, enclosed in double quotes with each double quote
// doubled.
std::string csv_field(std::string_view text);

// The table as CSV: a header row of record_field_names (a named zone's
// table: each event with its offset) and the figures' names, then one
// line per row with the texts of record_field_texts,
// an empty cell for both fields of an event that does not occur, and the
// figures' values: a number as written, none as an empty cell, a list of
// clock spans as START/END with each end as YYYY-MM-DDTHH:MM:SS, joined
// by ";" (empty for none). Comma separated, LF line ends, the last line
// ended too.
std::string csv_table(const DataTable& table);

// The principal phases as CSV, the companion of a CSV table: a header row
// "date,time,phase", then one line per phase with its local date, clock
// time and period_phase_name; a named zone's phases (with their offsets)
// add utc_offset before phase. LF line ends.
std::string phases_csv(const std::vector<PeriodPhase>& phases);

}  // namespace velnor
