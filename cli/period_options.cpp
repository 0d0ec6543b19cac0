#include "cli/period_options.h"

#include <array>
#include <string_view>

#include "cli/option_text.h"

namespace velnor {

namespace {

constexpr int kFirstYear = 1000;
constexpr int kLastYear = 3000;

constexpr std::array<std::string_view, 12> kFullMonthNames = {"january", "february", "march",     "april",
                                                               "may",     "june",     "july",      "august",
                                                               "september", "october", "november", "december"};

constexpr const char* kYearAllowed = "a whole year from 1000 to 3000";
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

}  // namespace

PeriodOptions add_period_options(CLI::App& app)
{
    PeriodOptions options{};
    options.year = add_text_option(app, "--year", "year, 1000 to 3000, e.g. 2001 (required)")->type_name("YEAR");
    options.month = add_text_option(app, "--month",
                                    "month, 1 to 12 or Jan to Dec, e.g. 5 or May\n"
                                    "(or --whole-year)")
                        ->type_name("MONTH");
    // A std::string: with a literal the flag's overloads are ambiguous.
    const std::string whole_year_description = "the whole year from 1 January (instead of --month)";
    options.whole_year = app.add_flag("--whole-year", whole_year_description)
                             ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                             ->disable_flag_override();
    return options;
}

std::optional<std::string> missing_period_option(const PeriodOptions& options)
{
    if (options.year->results().empty()) {
        return std::string("--year is required: give ") + kYearAllowed;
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

std::optional<std::string> read_period_options(const PeriodOptions& options, RunParameters& params)
{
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
