#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velnor {

class OleDate;

// The clock text of a span of days, rounded to the nearest second.
//
// `days` >= 0 (negative spans are outside the contract) and below 2^31 days.
// The pattern is copied, with these replaced: %D the whole days; %H, %M, %S
// the hours within the day, minutes and seconds, two digits; %#H, %#M, %#S
// the same without leading zeros; %#D as %D; %% and %#% a percent sign.
// So "%H:%M:%S" gives a 24-hour clock time HH:MM:SS of the time of day:
// 1.25 gives 06:00:00, and 23:59:59.5 carries into the next day (00:00:00).
// Throws std::invalid_argument when a % (or %#) is followed by any other
// character or ends the pattern.
std::string format_day_span(double days, std::string_view pattern);

// The span rounded to whole seconds, as format_day_span counts it: the
// days, hours, minutes and seconds are cut from days + half a second with
// mixed 32/64-bit truncations, so that every k/86400 gives k seconds.
std::int64_t span_seconds(double days);

// The clock time HH:MM:SS of `seconds` (>= 0) counted from a midnight: the
// time of day, whole days dropped, as format_day_span's "%H:%M:%S" gives
// it for span_seconds(days).
void append_clock_text(std::string& out, std::int64_t seconds);
std::string clock_text(std::int64_t seconds);

// A length of time of `seconds` (>= 0) as HH:MM:SS, the hours not wrapped
// at a day: 86400 gives 24:00:00 (a whole day of sunshine), 90000 gives
// 25:00:00. At least two digits of hours.
std::string duration_text(std::int64_t seconds);

// The date as YYYY-MM-DD (ISO 8601), as every dated output writes it.
std::string iso_date(const OleDate& date);

// A zone's offset from UTC as ISO 8601 writes it: "+02:00", "-03:30",
// "+05:45"; seconds only when there are any ("+00:53:28", an old local
// mean time).
std::string utc_offset_iso(std::int32_t offset_seconds);

}  // namespace velnor
