#include "tables/zone_data_table.h"

std::vector<PeriodPhase> zone_phases(const ZoneRun& run)
{
    return zone_phases(run, FigureRequest{});
}

std::vector<PeriodPhase> zone_phases(const ZoneRun& run, const FigureRequest& request)
{
    std::vector<PeriodPhase> phases = period_phases(run.rows, request.seasons, request.apsides);
    if (run.clock != nullptr) {
        for (PeriodPhase& phase : phases) {
            const ZonedTime zoned = zone_clock_time(phase.local, row_offset_seconds(run), *run.clock);
            phase.local = zoned.time;
            phase.utc_offset_seconds = zoned.utc_offset_seconds;
        }
    }
    return phases;
}

DataTable zone_data_table(const ZoneRun& run, const FigureRequest& request,
                          const std::vector<ObserverFigures>& figures, const std::string& place_name)
{
    DataTable table = data_table(run.params, request, run.rows, figures);
    table.place_name = place_name;
    if (run.clock == nullptr) {
        return table;
    }
    const ZoneClock& clock = *run.clock;
    const std::int32_t row_offset = row_offset_seconds(run);
    table.time_zone = clock.name;
    // The events from the rows of the zone's clock, each with its offset.
    table.utc_offsets.resize(table.records.size());
    for (std::size_t r = 0; r < table.records.size(); ++r) {
        table.records[r] = make_event_record(run.rows[r].date, run.params.by_night, run.clock_rows[r].values);
        table.utc_offsets[r] = run.clock_rows[r].utc_offsets;
    }
    table.figure_names = figure_field_names(run.params.by_night, request, true);
    const ClockTimeMap shown = [&](const ClockTime& time) { return zone_clock_time(time, row_offset, clock); };
    for (std::size_t r = 0; r < table.figure_values.size(); ++r) {
        table.figure_values[r] = figure_field_values(run.rows[r].date, run.params.by_night, figures[r], shown);
    }
    table.phases = zone_phases(run, request);
    return table;
}
