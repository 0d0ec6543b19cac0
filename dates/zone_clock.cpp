#include "dates/zone_clock.h"

#include <algorithm>

namespace velnor {

namespace {

// The change in force at `utc_seconds`: the last at or before it; before
// the first, the first. `changes` is not empty.
const OffsetChange& change_at(const std::vector<OffsetChange>& changes, std::int64_t utc_seconds)
{
    const auto after = std::upper_bound(changes.begin(), changes.end(), utc_seconds,
                                        [](std::int64_t t, const OffsetChange& c) { return t < c.utc_seconds; });
    return after == changes.begin() ? *after : *std::prev(after);
}

}  // namespace

std::int32_t ZoneClock::offset_at(std::int64_t utc_seconds) const
{
    return changes.empty() ? 0 : change_at(changes, utc_seconds).offset_seconds;
}

std::int32_t ZoneClock::save_at(std::int64_t utc_seconds) const
{
    return changes.empty() ? 0 : change_at(changes, utc_seconds).save_seconds;
}

bool ZoneClock::saves_daylight_between(std::int64_t from_unix_seconds, std::int64_t to_unix_seconds) const
{
    if (save_at(from_unix_seconds) != 0) {
        return true;
    }
    return std::any_of(changes.begin(), changes.end(), [&](const OffsetChange& c) {
        return c.utc_seconds > from_unix_seconds && c.utc_seconds < to_unix_seconds && c.save_seconds != 0;
    });
}

std::int32_t ZoneClock::standard_offset_at(std::int64_t utc_seconds) const
{
    return offset_at(utc_seconds) - save_at(utc_seconds);
}

}  // namespace velnor
