#include "tables/run_clock.h"

namespace velnor {

std::int32_t RunClock::offset_at(std::int64_t unix_seconds) const
{
    return zone != nullptr ? zone->offset_at(unix_seconds) : row_offset_seconds;
}

std::string RunClock::name() const
{
    return zone != nullptr ? zone->name : std::string();
}

std::int64_t RunClock::instant_reading_from(std::int64_t local_seconds) const
{
    return zone != nullptr ? zone->instant_reading_from(local_seconds) : local_seconds - row_offset_seconds;
}

}  // namespace velnor
