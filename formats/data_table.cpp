#include "formats/data_table.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velnor {

bool has_named_clock(const DataTable& table)
{
    return table.clock.zone != nullptr;
}

std::vector<PeriodPhase> clock_phases(const TableRun& run, const FigureRequest& request)
{
    std::vector<PeriodPhase> phases = period_phases(run.rows, request.seasons, request.apsides);
    if (has_named_clock(run)) {
        for (PeriodPhase& phase : phases) {
            const ZonedTime zoned = zone_clock_time(phase.local, run.clock.row_offset_seconds, *run.clock.zone);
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
    ClockTimeMap shown;
    if (named) {
        shown = [&run](const ClockTime& time) {
            return zone_clock_time(time, run.clock.row_offset_seconds, *run.clock.zone);
        };
    }
    table.rows.reserve(run.rows.size());
    for (std::size_t r = 0; r < run.rows.size(); ++r) {
        const OleDate& date = run.rows[r].date;
        DataRow row{make_event_record(date, by_night, run.clock_rows[r].values), run.clock_rows[r].utc_offsets, {}, {}};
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
    const TableRun run = table_run(params, nullptr, RowsFor::text, observer);
    return data_table(run, request, observer_figures(run.params, request, run.rows));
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
