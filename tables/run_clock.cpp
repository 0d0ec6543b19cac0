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

std::int64_t RunClock::first_instant_reading(std::int64_t local_seconds) const
{
    if (zone == nullptr || zone->changes.empty()) {
        return local_seconds - offset_at(local_seconds);
    }
    // The clock reads t + offset on each stretch between two changes, so
    // the first instant of a stretch reading local_seconds or later is the
    // later of its start and local_seconds less its offset. The earliest
    // over all stretches is the answer; the clock may step back (a
    // repeated hour or day), so no stretch can be skipped on a guess.
    const auto& changes = zone->changes;
    std::optional<std::int64_t> best;
    const auto consider = [&](std::int64_t from, std::optional<std::int64_t> to, std::int32_t offset) {
        std::int64_t t = local_seconds - offset;
        if (t < from) {
            t = from;
        }
        if ((!to || t < *to) && (!best || t < *best)) {
            best = t;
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
    return *best;
}

}  // namespace velnor
