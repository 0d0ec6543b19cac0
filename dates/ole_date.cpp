#include "dates/ole_date.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <optional>
#include <string_view>

#include "dates/calendar.h"
#include "dates/two_digits.h"

namespace velnor {

namespace {

constexpr const char* kInvalidText = "Invalid DateTime";
constexpr std::size_t kFormatBufferSize = 256;

// `pattern` expanded as strftime would when it holds no conversions but
// %Y, %m, %d and %% (the dates every table prints, tens of thousands a
// run): strftime's %Y is the year unpadded, as to_chars writes it, and its
// %m and %d two digits. Nothing for any other pattern.
std::optional<std::string> plain_date(std::string_view pattern, const CalendarFields& fields)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (++i == pattern.size()) {
            return std::nullopt;
        }
        switch (pattern[i]) {
        case 'Y': {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, fields.year).ptr;
            out.append(digits, end);
            break;
        }
        case 'm':
            append_two_digits(out, fields.month);
            break;
        case 'd':
            append_two_digits(out, fields.day);
            break;
        case '%':
            out += '%';
            break;
        default:
            return std::nullopt;
        }
    }
    // strftime gives nothing for a result that does not fit its buffer.
    if (out.size() >= kFormatBufferSize) {
        return std::string();
    }
    return out;
}

}  // namespace

void OleDate::set_date_time(int year, int month, int day, int hour, int minute, int second)
{
    const CalendarFields given{year, month, day, hour, minute, second};
    const auto converted = ole_from_fields(given);
    value = converted.value_or(0.0);
    // The round trip, not the first conversion alone, decides: a field set
    // is valid only if it comes back exactly as given.
    const auto back = converted ? fields_from_ole(*converted) : std::nullopt;
    const bool same = back && back->year == year && back->month == month && back->day == day && back->hour == hour &&
                      back->minute == minute && back->second == second;
    status = same ? Status::valid : Status::invalid;
}

int OleDate::get_year() const
{
    if (status != Status::valid) {
        return -1;
    }
    const auto fields = fields_from_ole(value);
    return fields ? fields->year : -1;
}

int OleDate::get_month() const
{
    if (status != Status::valid) {
        return -1;
    }
    const auto fields = fields_from_ole(value);
    return fields ? fields->month : -1;
}

void OleDate::add_days(double days)
{
    // Below day 0 the encoding runs backwards within each day (-1.25 lies
    // after -1.0), so the value is mirrored into a continuous count, moved,
    // and mirrored back. Half a second of slack keeps values that round to
    // midnight of day 0 on the positive side.
    double d = value;
    if (d <= -kHalfSecondDays) {
        const double c = std::ceil(d);
        d = c - (d - c);
    }
    d = days + d;
    if (d <= -kHalfSecondDays) {
        const double f = std::floor(d);
        d = f + (f - d);
    }
    value = d;
}

std::string OleDate::format_date(const char* pattern) const
{
    if (status != Status::valid) {
        return kInvalidText;
    }
    const auto day = calendar_day_from_ole(value);
    if (!day) {
        return kInvalidText;
    }
    if (std::optional<std::string> plain = plain_date(pattern, day->fields)) {
        return *plain;
    }
    std::tm record{};
    record.tm_sec = day->fields.second;
    record.tm_min = day->fields.minute;
    record.tm_hour = day->fields.hour;
    record.tm_mday = day->fields.day;
    record.tm_mon = day->fields.month - 1;
    record.tm_year = day->fields.year - 1900;
    record.tm_wday = day->day_of_week;
    record.tm_yday = day->day_of_year - 1;
    record.tm_isdst = 0;
    char buffer[kFormatBufferSize];
    // A result that does not fit gives 0 and leaves the buffer undefined.
    const std::size_t length = std::strftime(buffer, sizeof buffer, pattern, &record);
    return std::string(buffer, length);
}

}  // namespace velnor
