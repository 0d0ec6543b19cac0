#pragma once

#include <optional>
#include <string_view>

#include "dates/day_count.h"
#include "tables/run_parameters.h"

namespace velnor {

// Any range of dates as a run's period (--from with --to or --days), the
// same for velnor-table and the window's Export: inclusive, across months
// and years, within the years a table takes.

inline constexpr int kFirstTableYear = 1000;
inline constexpr int kLastTableYear = 3000;

// A date of the calendar, as --from reads it.
struct CivilDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31

    bool operator==(const CivilDate&) const = default;
};

// Why a range is refused.
enum class RangeFault {
    not_a_date,     // --from or --to is not an ISO date (YYYY-MM-DD) that exists
    outside_years,  // a date falls outside kFirstTableYear..kLastTableYear
    backwards,      // --to is before --from
    bad_day_count,  // --days is not a whole number from 1 on
};

// "2027-03-15": a date that exists, with four digits of year and two of
// month and day; nullopt for anything else.
std::optional<CivilDate> parse_iso_day(std::string_view text);

// The date `days` after `date` (before it for a negative count).
CivilDate date_after(const CivilDate& date, int days);

// The days from `from` to `to`, both included; the fault when `to` comes
// first or either lies outside the table's years.
struct RangeDays {
    int days = 0;
    std::optional<RangeFault> fault;
};
RangeDays days_between(const CivilDate& from, const CivilDate& to);

// `days` dates from `from`: the fault when the count is below 1 or the
// last date lies outside the table's years.
std::optional<RangeFault> range_fault(const CivilDate& from, int days);

// Makes the range the period of `params`: its first date, `days` of them.
void set_date_range(RunParameters& params, const CivilDate& from, int days);

// Whether `params` asks a range of dates rather than a month or a year.
inline bool has_date_range(const RunParameters& params)
{
    return params.range_days > 0;
}

// The first and the last date of the period of `params`.
CivilDate period_first_date(const RunParameters& params);
CivilDate period_last_date(const RunParameters& params);

}  // namespace velnor
