#include "tables/data_table.h"

#include <algorithm>
#include <iterator>

DataTable data_table(const RunParameters& params, const FigureRequest& request, const std::vector<PeriodRow>& rows,
                     const std::vector<ObserverFigures>& figures)
{
    DataTable table;
    table.by_night = params.by_night;
    table.records = event_records(rows, params.by_night);
    table.figure_names = figure_field_names(params.by_night, request);
    table.figure_values.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size() && i < figures.size(); ++i) {
        table.figure_values.push_back(figure_field_values(rows[i].date, params.by_night, figures[i]));
    }
    table.phases = period_phases(rows, request.seasons, request.apsides);
    return table;
}

DataTable data_table(const RunParameters& params, const FigureRequest& request, astro& observer)
{
    const std::vector<PeriodRow> rows = walk_period(params, observer);
    return data_table(params, request, rows, observer_figures(params, request, rows));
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
