#include "tables/clock_text.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "dates/ole_date.h"
#include "dates/time_units.h"
#include "dates/two_digits.h"

namespace velnor {

namespace {

constexpr std::size_t kInitialCapacity = 128;

void append_number(std::string& out, std::int64_t number, int min_digits)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string_view text(digits, static_cast<std::size_t>(end - digits));
    // printf's zero padding goes after the sign.
    if (!text.empty() && text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
        --min_digits;
    }
    for (auto n = static_cast<int>(text.size()); n < min_digits; ++n) {
        out += '0';
    }
    out += text;
}

}  // namespace

std::int64_t span_seconds(double days)
{
    // The fields are cut from one rounded value with these exact mixed
    // 32/64-bit truncations so that every k/86400 gives k seconds exactly.
    const double a = days + OleDate::kHalfSecondDays;
    const auto whole_days = static_cast<std::int32_t>(a);
    const auto hours24 = static_cast<std::int64_t>(kHoursPerDay * a);
    const auto minutes1440 = static_cast<std::int64_t>(kMinutesPerDay * a);
    const auto seconds86400 = static_cast<std::int64_t>(kSecondsPerDay * a);
    // The differences are small whole numbers, exact in 64 bits.
    const std::int64_t hours = (hours24 - kHoursPerDay * whole_days) % kHoursPerDay;
    const std::int64_t minutes = (minutes1440 - kMinutesPerHour * hours24) % kMinutesPerHour;
    const std::int64_t seconds = (seconds86400 - kSecondsPerMinute * minutes1440) % kSecondsPerMinute;
    return whole_days * kSecondsPerDay + hours * kSecondsPerHour + minutes * kSecondsPerMinute + seconds;
}

std::string format_day_span(double days, std::string_view pattern)
{
    const std::int64_t t = span_seconds(days);
    std::string out;
    out.reserve(kInitialCapacity);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        bool bare = false;
        if (++i < pattern.size() && pattern[i] == '#') {
            bare = true;
            ++i;
        }
        if (i >= pattern.size()) {
            throw std::invalid_argument("span pattern ends with a lone %");
        }
        switch (pattern[i]) {
        case 'D':
            append_number(out, t / kSecondsPerDay, 1);
            break;
        case 'H':
            append_number(out, t / kSecondsPerHour - kHoursPerDay * (t / kSecondsPerDay), bare ? 1 : 2);
            break;
        case 'M':
            append_number(out, t / kSecondsPerMinute - kMinutesPerHour * (t / kSecondsPerHour), bare ? 1 : 2);
            break;
        case 'S':
            append_number(out, t - kSecondsPerMinute * (t / kSecondsPerMinute), bare ? 1 : 2);
            break;
        case '%':
            out += '%';
            break;
        default:
            throw std::invalid_argument(std::string("span pattern has an unknown field %") + pattern[i]);
        }
    }
    return out;
}

void append_clock_text(std::string& out, std::int64_t seconds)
{
    // The same fields as format_day_span cuts from its count; each is below
    // 100, so always two digits.
    const std::int64_t fields[3] = {seconds / kSecondsPerHour - kHoursPerDay * (seconds / kSecondsPerDay),
                                    seconds / kSecondsPerMinute - kMinutesPerHour * (seconds / kSecondsPerHour),
                                    seconds - kSecondsPerMinute * (seconds / kSecondsPerMinute)};
    char text[8] = {'0', '0', ':', '0', '0', ':', '0', '0'};
    for (int i = 0; i < 3; ++i) {
        text[3 * i] = static_cast<char>('0' + fields[i] / 10);
        text[3 * i + 1] = static_cast<char>('0' + fields[i] % 10);
    }
    out.append(text, sizeof text);
}

std::string clock_text(std::int64_t seconds)
{
    std::string text;
    append_clock_text(text, seconds);
    return text;
}

std::string duration_text(std::int64_t seconds)
{
    std::string text;
    append_number(text, seconds / kSecondsPerHour, 2);
    text += ':';
    append_two_digits(text, static_cast<int>(seconds / kSecondsPerMinute % kMinutesPerHour));
    text += ':';
    append_two_digits(text, static_cast<int>(seconds % kSecondsPerMinute));
    return text;
}

std::string iso_date(const OleDate& date)
{
    // A row's dozens of dates are its own and the next day's: the last
    // one's text is kept.
    struct Kept {
        std::uint64_t value_bits;
        OleDate::Status status;
        std::string text;
    };
    thread_local std::optional<Kept> kept;
    const auto bits = std::bit_cast<std::uint64_t>(date.value);
    if (!kept || kept->value_bits != bits || kept->status != date.status) {
        kept = Kept{bits, date.status, date.format_date("%Y-%m-%d")};
    }
    return kept->text;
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
