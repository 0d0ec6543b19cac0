#include "tables/timestamp_text.h"

#include "dates/day_count.h"
#include "dates/time_units.h"
#include "tables/clock_text.h"

namespace velnor {

namespace {

std::string date_time_text(std::int64_t seconds)
{
    const std::int64_t day = floor_quotient(seconds, kSecondsPerDay);
    OleDate date;
    date.value = static_cast<double>(kUnixEpochOleDay);
    date.add_days(static_cast<double>(day));
    return iso_date(date) + "T" + clock_text(seconds - day * kSecondsPerDay);
}

}  // namespace

std::int64_t clock_time_seconds(const ClockTime& time)
{
    return unix_seconds_of_ole_day(whole_ole_day(time.date)) + time.second_of_day;
}

std::string rfc3339_timestamp(const ClockTime& local, std::int32_t utc_offset_seconds)
{
    const std::int64_t clock = clock_time_seconds(local);
    if (utc_offset_seconds % kSecondsPerMinute != 0) {
        return date_time_text(clock - utc_offset_seconds) + "Z";
    }
    return date_time_text(clock) + utc_offset_iso(utc_offset_seconds);
}

}  // namespace velnor
