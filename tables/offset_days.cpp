#include "tables/offset_days.h"

#include <cmath>
#include <cstddef>

#include "dates/day_count.h"
#include "dates/time_units.h"
#include "tables/clock_text.h"

namespace velnor {

DateAnswers date_answers(const OffsetDay& day)
{
    DateAnswers answers{{}, day.midnight_mjd};
    for (std::size_t k = 0; k < kEventKinds; ++k) {
        const std::optional<std::int64_t>& instant = day.instants[k];
        set_event_value(answers.events, static_cast<EventKind>(k),
                        instant ? static_cast<double>(*instant - day.midnight_unix_seconds) / kSecondsPerDay
                                : astro::kNoEvent);
    }
    return answers;
}

std::vector<OffsetDay> offset_days(const std::vector<OleDate>& dates, std::int32_t row_offset_seconds, double latitude,
                                   double longitude, double observer_zone_hours, astro& observer)
{
    std::vector<OffsetDay> days;
    if (dates.empty()) {
        return days;
    }
    const std::int64_t first_day = whole_ole_day(dates.front());
    const auto observer_offset = static_cast<std::int64_t>(std::llround(observer_zone_hours * kSecondsPerHour));
    const std::int64_t row_offset = row_offset_seconds;
    const auto row_start = [&](std::int64_t index) { return unix_seconds_of_ole_day(first_day + index) - row_offset; };
    const auto count = static_cast<std::int64_t>(dates.size());
    // The observer's date whose own row is date d is d - shift.
    const std::int64_t shift =
        static_cast<std::int64_t>(std::llround(static_cast<double>(row_offset - observer_offset) / kSecondsPerDay));
    // Exactly 0 when the offsets differ by whole days.
    const double midnight_shift_days =
        static_cast<double>(shift * kSecondsPerDay - (row_offset - observer_offset)) / kSecondsPerDay;

    days.reserve(dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i) {
        days.push_back({dates[i], row_start(static_cast<std::int64_t>(i)), {}, 0.0});
    }

    const std::optional<SkySite> site = SkySite::take(observer, latitude, longitude, observer_zone_hours);
    // The observer's dates, as OLE days, whose day at its offset overlaps the rows.
    const auto observer_day = [&](std::int64_t unix_seconds) {
        return floor_quotient(unix_seconds + observer_offset, kSecondsPerDay) + kUnixEpochOleDay;
    };
    const std::int64_t first_asked = observer_day(row_start(0));
    const std::int64_t last_asked = observer_day(row_start(count));
    for (std::int64_t day = first_asked; site && day <= last_asked; ++day) {
        const DayEvents answers = ask_date(*site, OleDate{static_cast<double>(day), OleDate::Status::valid});
        const std::int64_t own = day + shift - first_day;
        if (own >= 0 && own < count) {
            // The row's midnight from the observer's own (less the days of
            // the shift), so that with whole days between the offsets it
            // is the observer's to the last bit.
            days[static_cast<std::size_t>(own)].midnight_mjd = observer.get_midnight_mjd() + midnight_shift_days;
        }
        const std::int64_t day_start = unix_seconds_of_ole_day(day) - observer_offset;
        for (std::size_t k = 0; k < kEventKinds; ++k) {
            const double value = event_value(answers, static_cast<EventKind>(k));
            if (value < 0) {
                continue;
            }
            const std::int64_t instant = day_start + span_seconds(value);
            std::int64_t row = own;
            if (!(row >= 0 && row < count && instant >= row_start(row) && instant <= row_start(row + 1))) {
                row = floor_quotient(instant - row_start(0), kSecondsPerDay);
            }
            if (row < 0 || row >= count) {
                continue;
            }
            std::optional<std::int64_t>& held = days[static_cast<std::size_t>(row)].instants[k];
            if (!held || instant > *held) {
                held = instant;
            }
        }
    }
    return days;
}

}  // namespace velnor
