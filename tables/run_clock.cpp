#include "tables/run_clock.h"

#include <algorithm>
#include <optional>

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
    if (zone == nullptr || zone->changes.empty()) {
        return local_seconds - offset_at(local_seconds);
    }
    // The clock reads t + offset on each stretch between two changes; the
    // answer is the latest instant at which it still read earlier than
    // local_seconds: the end of the latest stretch's part that does. The
    // clock may step back (a repeated hour or day), so every stretch near
    // the reading takes part; the time it reads twice then belongs to the
    // earlier date, whose day it lengthens, never to a later one.
    const auto& changes = zone->changes;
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
