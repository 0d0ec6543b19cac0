#include "cli/period_options.h"

#include <array>
#include <ctime>
#include <string_view>

#include "cli/option_text.h"

namespace velnor {

namespace {

constexpr int kFirstYear = kFirstTableYear;
constexpr int kLastYear = kLastTableYear;

constexpr std::array<std::string_view, 12> kFullMonthNames = {"january", "february", "march",     "april",
                                                               "may",     "june",     "july",      "august",
                                                               "september", "october", "november", "december"};

constexpr const char* kYearAllowed = "a whole year from 1000 to 3000";
constexpr const char* kDateAllowed = "a date YYYY-MM-DD from 1000-01-01 to 3000-12-31, or today";
constexpr const char* kDaysAllowed = "a whole number of days from 1, the last date in 3000 at the latest";
constexpr std::string_view kToday = "today";
constexpr const char* kMonthAllowed = "1 to 12, or a month's name in English (Jan, January)";

std::optional<int> parse_month(std::string_view text)
{
    if (const auto number = parse_whole(text)) {
        if (*number >= 1 && *number <= 12) {
            return number;
        }
        return std::nullopt;
    }
    // "Jan", "January", "JANUARY", "Sept": a month's name from its first three letters on.
    for (std::size_t i = 0; i < kFullMonthNames.size(); ++i) {
        const std::string_view full = kFullMonthNames[i];
        if (text.size() >= 3 && text.size() <= full.size() && equals_ignoring_case(text, full.substr(0, text.size()))) {
            return static_cast<int>(i) + 1;
        }
    }
    return std::nullopt;
}

std::optional<CivilDate> parse_day(std::string_view text, const TodayFunction& today)
{
    if (equals_ignoring_case(text, kToday)) {
        return today();
    }
    return parse_iso_day(text);
}

// The line refusing a period option given with --from.
std::optional<std::string> with_range(const PeriodOptions& options)
{
    for (const CLI::Option* option : {options.year, options.month, options.whole_year}) {
        if (option->count() > 0) {
            return option->get_name() + " is not allowed with --from: give a month or year (--year with --month "
                                        "or --whole-year), or a range of dates (--from with --to or --days)";
        }
    }
    if (options.to->count() > 0 && options.days->count() > 0) {
        return std::string("--to is not allowed with --days: give one of the two");
    }
    if (options.to->count() == 0 && options.days->count() == 0) {
        return std::string("--from needs --to DATE or --days N: the range's last date or its number of days");
    }
    return std::nullopt;
}

std::optional<std::string> read_range(const PeriodOptions& options, RunParameters& params, const TodayFunction& today)
{
    const std::string& from_text = option_value(options.from);
    const std::optional<CivilDate> from = parse_day(from_text, today);
    if (!from) {
        return bad_value("--from", from_text, kDateAllowed);
    }
    int days = 0;
    if (options.to->count() > 0) {
        const std::string& to_text = option_value(options.to);
        const std::optional<CivilDate> to = parse_day(to_text, today);
        if (!to) {
            return bad_value("--to", to_text, kDateAllowed);
        }
        const RangeDays range = days_between(*from, *to);
        if (range.fault == RangeFault::outside_years) {
            return bad_value(from->year < kFirstTableYear || from->year > kLastTableYear ? "--from" : "--to",
                             from->year < kFirstTableYear || from->year > kLastTableYear ? from_text : to_text,
                             kDateAllowed);
        }
        if (range.fault) {
            return "--to " + to_text + " is before --from " + from_text + ": give a last date on or after the first";
        }
        days = range.days;
    } else {
        const std::string& days_text = option_value(options.days);
        const std::optional<int> count = parse_whole(days_text);
        if (!count) {
            return bad_value("--days", days_text, kDaysAllowed);
        }
        if (const std::optional<RangeFault> fault = range_fault(*from, *count)) {
            return *fault == RangeFault::outside_years && (from->year < kFirstTableYear || from->year > kLastTableYear)
                       ? bad_value("--from", from_text, kDateAllowed)
                       : bad_value("--days", days_text, kDaysAllowed);
        }
        days = *count;
    }
    set_date_range(params, *from, days);
    return std::nullopt;
}

}  // namespace

CivilDate wall_clock_today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

PeriodOptions add_period_options(CLI::App& app)
{
    PeriodOptions options{};
    options.year = add_text_option(app, "--year", "year, 1000 to 3000, e.g. 2001 (or --from)")->type_name("YEAR");
    options.month = add_text_option(app, "--month",
                                    "month, 1 to 12 or Jan to Dec, e.g. 5 or May\n"
                                    "(or --whole-year)")
                        ->type_name("MONTH");
    // A std::string: with a literal the flag's overloads are ambiguous.
    const std::string whole_year_description = "the whole year from 1 January (instead of --month)";
    options.whole_year = app.add_flag("--whole-year", whole_year_description)
                             ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                             ->disable_flag_override();
    options.from = add_text_option(app, "--from",
                                   "instead of --year: the first date of a range,\n"
                                   "YYYY-MM-DD or today, with --to or --days, e.g.\n"
                                   "--from 2027-03-15 --to 2027-05-14")
                       ->type_name("DATE");
    options.to =
        add_text_option(app, "--to", "the range's last date, included: YYYY-MM-DD or\ntoday")->type_name("DATE");
    options.days = add_text_option(app, "--days", "the range's number of dates, e.g. --days 60")->type_name("N");
    return options;
}

std::optional<std::string> missing_period_option(const PeriodOptions& options)
{
    if (options.from->count() > 0) {
        return with_range(options);
    }
    for (const CLI::Option* option : {options.to, options.days}) {
        if (option->count() > 0) {
            return option->get_name() + " is allowed only with --from: give --from DATE too";
        }
    }
    if (options.year->results().empty()) {
        return std::string("--year is required, or --from: give ") + kYearAllowed + ", or a range --from DATE";
    }
    const bool is_whole_year = options.whole_year->count() == 1;
    if (is_whole_year && !options.month->results().empty()) {
        return "--month \"" + option_value(options.month) + "\" is not allowed with --whole-year: give one of the two";
    }
    if (!is_whole_year && options.month->results().empty()) {
        return "--month or --whole-year is required: give --month 1 to 12 or Jan to Dec, or --whole-year";
    }
    return std::nullopt;
}

std::optional<std::string> read_period_options(const PeriodOptions& options, RunParameters& params,
                                               const TodayFunction& today)
{
    if (options.from->count() > 0) {
        return read_range(options, params, today);
    }
    const std::string& year_text = option_value(options.year);
    const auto year_value = parse_whole(year_text);
    if (!year_value || *year_value < kFirstYear || *year_value > kLastYear) {
        return bad_value("--year", year_text, kYearAllowed);
    }
    params.year = *year_value;
    params.whole_year = options.whole_year->count() == 1;
    params.month = 1;
    if (!params.whole_year) {
        const std::string& month_text = option_value(options.month);
        const auto month_value = parse_month(month_text);
        if (!month_value) {
            return bad_value("--month", month_text, kMonthAllowed);
        }
        params.month = *month_value;
    }
    return std::nullopt;
}

}  // namespace velnor
