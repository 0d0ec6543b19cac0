#include "tables/zone_text.h"

#include <cmath>

#include "tables/clock_text.h"
#include "tables/plain_output.h"
#include "tables/table_text.h"

namespace {

constexpr std::int64_t kHalfDaySeconds = 43200;
constexpr std::string_view kDateCellEnd = "   \t";

// A row of a named zone's table: its clock times as any table prints them.
void append_zone_row(std::string& out, const PeriodRow& row, const ClockRow& clock_row, bool by_night)
{
    out += row.date.format_date("%Y/%m/%d");
    out += kDateCellEnd;
    for (const EventKind kind : layout_order(by_night)) {
        append_time_cell(out, event_value(clock_row.values, kind));
    }
    out += '\n';
}

}  // namespace

std::string zone_line(std::string_view zone_name, bool saves_daylight)
{
    return "Time zone " + std::string(zone_name) + (saves_daylight ? ", daylight saving time included\n" : "\n");
}

bool period_saves_daylight(const ZoneRun& run)
{
    if (run.clock == nullptr || run.rows.empty()) {
        return false;
    }
    // From the first row's clock midnight (by night, noon) to the last
    // row's end, reckoned at the offsets either side.
    const auto at = [&](const OleDate& date, std::int64_t days) {
        const std::int64_t clock_start = unix_seconds_of_ole_day(whole_ole_day(date) + days) +
                                         (run.params.by_night ? kHalfDaySeconds : 0);
        return clock_start - run.clock->offset_at(clock_start);
    };
    return run.clock->saves_daylight_between(at(run.rows.front().date, 0), at(run.rows.back().date, 1));
}

RunResult write_zone_almanac(const ZoneRun& run, int fd)
{
    // A fixed offset's rows print as any other table's.
    if (run.clock == nullptr) {
        return write_almanac_rows(run.params, run.rows, fd, {});
    }
    const auto append = [&](std::string& out, const PeriodRow& row) {
        const auto r = static_cast<std::size_t>(&row - run.rows.data());
        append_zone_row(out, row, run.clock_rows[r], run.params.by_night);
    };
    return write_table_text(run.params, run.rows, fd, zone_line(run.clock->name, period_saves_daylight(run)), append,
                            {});
}

RunResult write_zone_almanac_file(const ZoneRun& run, const std::string& path)
{
    return write_whole_file(path, [&](int fd) { return write_zone_almanac(run, fd); });
}
