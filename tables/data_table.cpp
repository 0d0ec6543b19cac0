#include "tables/data_table.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "dates/time_units.h"

namespace velnor {

bool has_named_clock(const DataTable& table)
{
    return table.clock.zone != nullptr;
}

std::vector<PeriodPhase> clock_phases(const TableRun& run, const FigureRequest& request)
{
    std::vector<PeriodPhase> phases = period_phases(run.rows, request.seasons, request.apsides);
    if (has_named_clock(run)) {
        // Read off the zone's clock at the phase's instant.
        for (PeriodPhase& phase : phases) {
            const std::int64_t instant = std::llround((phase.mjd - kUnixEpochMjd) * kSecondsPerDay);
            const ZonedTime zoned = zoned_time_at(instant, *run.clock.zone);
            phase.local = zoned.time;
            phase.utc_offset_seconds = zoned.utc_offset_seconds;
        }
    }
    return phases;
}

DataTable data_table(const TableRun& run, const FigureRequest& request, std::vector<ObserverFigures> figures,
                     const std::string& place_name)
{
    const bool by_night = run.params.by_night;
    const bool named = has_named_clock(run);
    DataTable table{run.params,
                    run.clock,
                    {},
                    place_name,
                    figure_field_names(by_night, request, named),
                    clock_phases(run, request)};
    table.rows.reserve(run.rows.size());
    for (std::size_t r = 0; r < run.rows.size(); ++r) {
        const OleDate& date = run.rows[r].date;
        const std::int32_t reading_offset =
            named ? row_reading_offset(run.rows[r], by_night) : run.clock.row_offset_seconds;
        ClockTimeMap shown;
        if (named) {
            shown = [&run, reading_offset](const ClockTime& time) {
                return zone_clock_time(time, reading_offset, *run.clock.zone);
            };
        }
        DataRow row{make_event_record(date, by_night, run.clock_rows[r].values), run.clock_rows[r].utc_offsets,
                    reading_offset, {}, {}};
        if (r < figures.size()) {
            row.figure_values = figure_field_values(date, by_night, figures[r], shown);
            row.figures = std::move(figures[r]);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

DataTable data_table(const RunParameters& params, const FigureRequest& request, astro& observer)
{
    const TableRun run = table_run(params, nullptr, RowEvents::as_printed, observer);
    return data_table(run, request, run_figures(run, request));
}

std::vector<PeriodPhase> kept_phases(const std::vector<PeriodPhase>& phases, const EventSelection& events)
{
    std::vector<PeriodPhase> kept;
    std::copy_if(phases.begin(), phases.end(), std::back_inserter(kept),
                 [&](const PeriodPhase& p) { return !p.other.empty() || events.has(p.phase); });
    return kept;
}

std::vector<bool> kept_columns(const DataTable& table, const std::vector<std::string>& names)
{
    std::vector<bool> kept(names.size(), true);
    if (!table.events.has_all()) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            kept[i] = keeps_column(table.events, names[i]);
        }
    }
    return kept;
}

}  // namespace velnor
