#pragma once

#include <cstdint>

#include "dates/ole_date.h"

namespace velnor {

// Whole days of the OLE day count and the Unix seconds they begin at, for
// instants on either side of an epoch.

// a / b rounded down (b > 0), for instants before an epoch too.
std::int64_t floor_quotient(std::int64_t a, std::int64_t b);

// The OLE day count of the date `date` falls on (its value rounded down).
std::int64_t whole_ole_day(const OleDate& date);

// Unix seconds of midnight UT of the whole OLE day `ole_day`.
std::int64_t unix_seconds_of_ole_day(std::int64_t ole_day);

}  // namespace velnor
