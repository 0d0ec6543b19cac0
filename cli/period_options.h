#pragma once

#include <functional>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "tables/almanac_run.h"
#include "tables/date_range.h"

namespace velnor {

// velnor-table's period: --year with --month or --whole-year, or a range
// of dates, --from with --to or --days.
struct PeriodOptions {
    CLI::Option* year;
    CLI::Option* month;
    CLI::Option* whole_year;
    CLI::Option* from;
    CLI::Option* to;
    CLI::Option* days;
};

// The date `today` stands for in --from and --to: the wall clock's local
// date unless a test gives its own.
using TodayFunction = std::function<CivilDate()>;
CivilDate wall_clock_today();

PeriodOptions add_period_options(CLI::App& app);

// The line refusing a missing --year, --month together with --whole-year,
// or neither of the two; --from with any of those, --from without --to or
// --days or with both, --to or --days without --from; nullopt when the
// period is complete.
std::optional<std::string> missing_period_option(const PeriodOptions& options);

// Reads the year and the month (1 for a whole year), or the range of dates
// (`today` for the date "today"), into `params`. Returns the line refusing
// a bad value, or nullopt.
std::optional<std::string> read_period_options(const PeriodOptions& options, RunParameters& params,
                                               const TodayFunction& today = wall_clock_today);

}  // namespace velnor
