#include "tables/period_dates.h"

namespace velnor {

namespace {

constexpr double kStepDays = 1.0;
constexpr int kWholeYearEndMonth = 13;
constexpr std::size_t kDaysInLongestYear = 366;

}  // namespace

std::vector<OleDate> period_dates(const RunParameters& params)
{
    // The same walk as the text table's, so that every format has the same
    // rows: the period ends when the year changes or the month reaches the
    // end month. An invalid start reads as month -1, so nothing is walked.
    OleDate current;
    if (params.range_days > 0) {
        std::vector<OleDate> dates;
        current.set_date_time(params.year, params.month, params.first_day, 0, 0, 0);
        if (current.status != OleDate::Status::valid) {
            return dates;
        }
        dates.reserve(static_cast<std::size_t>(params.range_days));
        for (int i = 0; i < params.range_days; ++i) {
            dates.push_back(current);
            current.add_days(kStepDays);
        }
        return dates;
    }
    current.set_date_time(params.year, params.whole_year ? 1 : params.month, 1, 0, 0, 0);
    const int end_month = params.whole_year ? kWholeYearEndMonth : current.get_month() + 1;
    std::vector<OleDate> dates;
    dates.reserve(kDaysInLongestYear);
    while (current.get_year() == params.year && current.get_month() < end_month) {
        dates.push_back(current);
        current.add_days(kStepDays);
    }
    return dates;
}

}  // namespace velnor
