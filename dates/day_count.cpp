#include "dates/day_count.h"

#include <cmath>

#include "dates/time_units.h"

namespace velnor {

std::int64_t floor_quotient(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

std::int64_t whole_ole_day(const OleDate& date)
{
    return static_cast<std::int64_t>(std::floor(date.value));
}

std::int64_t unix_seconds_of_ole_day(std::int64_t ole_day)
{
    return (ole_day - kUnixEpochOleDay) * kSecondsPerDay;
}

}  // namespace velnor
