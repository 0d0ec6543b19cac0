#include "tables/zone_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dates/time_units.h"
#include "tables/clock_text.h"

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

std::int64_t ZoneClock::first_instant_showing(std::int64_t clock_seconds) const
{
    // The spans between changes in time order: the first span whose clock
    // reaches the wall time holds the answer, at its start when it starts
    // past that time.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::int64_t at = clock_seconds - changes[i].offset_seconds;
        const std::int64_t from = i == 0 ? at : std::max(at, changes[i].utc_seconds);
        if (i + 1 == changes.size() || from < changes[i + 1].utc_seconds) {
            return from;
        }
    }
    return clock_seconds;
}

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

std::string utc_offset_iso(std::int32_t offset_seconds)
{
    const std::int32_t magnitude = std::abs(offset_seconds);
    std::string text(1, offset_seconds < 0 ? '-' : '+');
    append_two_digits(text, magnitude / kSecondsPerHour);
    text += ':';
    append_two_digits(text, magnitude / kSecondsPerMinute % kSecondsPerMinute);
    if (magnitude % kSecondsPerMinute != 0) {
        text += ':';
        append_two_digits(text, magnitude % kSecondsPerMinute);
    }
    return text;
}

}  // namespace velnor
