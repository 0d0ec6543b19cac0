#include "dates/zone_clock.h"

#include <algorithm>
#include <optional>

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

std::int64_t ZoneClock::instant_reading_from(std::int64_t local_seconds) const
{
    if (changes.empty()) {
        return local_seconds;
    }
    // The clock reads t + offset on each stretch between two changes; the
    // answer is the latest instant at which it still read earlier than
    // local_seconds: the end of the latest stretch's part that does. The
    // clock may step back (a repeated hour or day), so every stretch near
    // the reading takes part; the time it reads twice then belongs to the
    // earlier date, whose day it lengthens, never to a later one.
    std::optional<std::int64_t> best;
    const auto consider = [&](std::int64_t from, std::optional<std::int64_t> to, std::int32_t offset) {
        std::int64_t end = local_seconds - offset;
        if (to && *to < end) {
            end = *to;
        }
        if (end > from && (!best || end > *best)) {
            best = end;
        }
    };
    // Only stretches within two days of the reading can hold it: no
    // offset reaches a day and two hours.
    constexpr std::int64_t kReach = 2 * 86400;
    const auto near = std::lower_bound(changes.begin(), changes.end(), local_seconds - 2 * kReach,
                                       [](const OffsetChange& c, std::int64_t t) { return c.utc_seconds < t; });
    std::size_t i = static_cast<std::size_t>(near - changes.begin());
    if (i == 0) {
        // Before the first change its offset holds too.
        const std::int64_t far_past = changes.front().utc_seconds - (std::int64_t{1} << 40);
        consider(far_past, changes.size() > 1 ? std::optional(changes[1].utc_seconds) : std::nullopt,
                 changes.front().offset_seconds);
        i = 1;
    } else {
        i -= 1;
    }
    for (; i < changes.size() && changes[i].utc_seconds <= local_seconds + kReach; ++i) {
        const std::optional<std::int64_t> to =
            i + 1 < changes.size() ? std::optional(changes[i + 1].utc_seconds) : std::nullopt;
        consider(changes[i].utc_seconds, to, changes[i].offset_seconds);
    }
    return best ? *best : local_seconds - offset_at(local_seconds);
}

}  // namespace velnor
