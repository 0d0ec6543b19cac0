#include "tables/date_range.h"

#include <charconv>

#include "dates/calendar.h"

namespace velnor {

namespace {

constexpr std::size_t kIsoDayLength = 10;  // YYYY-MM-DD
constexpr int kLastMonth = 12;
constexpr int kLastDayOfMonths = 31;

std::optional<int> digits(std::string_view text)
{
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> ole_day_of(const CivilDate& date)
{
    const std::optional<double> day = ole_from_fields({date.year, date.month, date.day, 0, 0, 0});
    if (!day) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*day);
}

bool in_years(const CivilDate& date)
{
    return date.year >= kFirstTableYear && date.year <= kLastTableYear;
}

}  // namespace

std::optional<CivilDate> parse_iso_day(std::string_view text)
{
    if (text.size() != kIsoDayLength || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = digits(text.substr(0, 4));
    const auto month = digits(text.substr(5, 2));
    const auto day = digits(text.substr(8, 2));
    if (!year || !month || !day || *month < 1 || *month > kLastMonth || *day < 1 || *day > kLastDayOfMonths) {
        return std::nullopt;
    }
    const CivilDate date{*year, *month, *day};
    // 2027-02-30 does not exist; ole_from_fields refuses it.
    if (!ole_day_of(date)) {
        return std::nullopt;
    }
    return date;
}

CivilDate date_after(const CivilDate& date, int days)
{
    const std::optional<std::int64_t> first = ole_day_of(date);
    const std::optional<CalendarFields> fields =
        first ? fields_from_ole(static_cast<double>(*first + days)) : std::nullopt;
    if (!fields) {
        return {};
    }
    return {fields->year, fields->month, fields->day};
}

RangeDays days_between(const CivilDate& from, const CivilDate& to)
{
    if (!in_years(from) || !in_years(to)) {
        return {0, RangeFault::outside_years};
    }
    const std::int64_t first = *ole_day_of(from);
    const std::int64_t last = *ole_day_of(to);
    if (last < first) {
        return {0, RangeFault::backwards};
    }
    return {static_cast<int>(last - first + 1), std::nullopt};
}

std::optional<RangeFault> range_fault(const CivilDate& from, int days)
{
    if (days < 1) {
        return RangeFault::bad_day_count;
    }
    if (!in_years(from)) {
        return RangeFault::outside_years;
    }
    const CivilDate last = date_after(from, days - 1);
    if (!in_years(last)) {
        return RangeFault::outside_years;
    }
    return std::nullopt;
}

void set_date_range(RunParameters& params, const CivilDate& from, int days)
{
    params.year = from.year;
    params.month = from.month;
    params.first_day = from.day;
    params.range_days = days;
    params.whole_year = false;
}

CivilDate period_first_date(const RunParameters& params)
{
    return {params.year, params.whole_year ? 1 : params.month, has_date_range(params) ? params.first_day : 1};
}

CivilDate period_last_date(const RunParameters& params)
{
    if (has_date_range(params)) {
        return date_after(period_first_date(params), params.range_days - 1);
    }
    if (params.whole_year) {
        return {params.year, kLastMonth, kLastDayOfMonths};
    }
    return date_after({params.month == kLastMonth ? params.year + 1 : params.year,
                       params.month == kLastMonth ? 1 : params.month + 1, 1},
                      -1);
}

}  // namespace velnor
