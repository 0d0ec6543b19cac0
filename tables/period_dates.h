#pragma once

#include <vector>

#include "dates/ole_date.h"
#include "tables/run_parameters.h"

namespace velnor {

// The dates a run walks, in order, each a whole day (local midnight): every
// date of the month, or of the whole year from 1 January, or of the range
// (has_date_range). By night each is
// the date on whose evening a night begins. Empty when the start date is not
// valid (a year outside 100..9999 or a month outside 1..12).
std::vector<OleDate> period_dates(const RunParameters& params);

}  // namespace velnor
