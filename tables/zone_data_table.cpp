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
            phase.local = zone_clock_time(phase.local, row_offset_seconds(run), *run.clock).time;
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
    table.utc_offsets.resize(table.records.size());
    for (std::size_t r = 0; r < table.records.size(); ++r) {
        for (std::size_t k = 0; k < kEventKinds; ++k) {
            auto& time = table.records[r].events[k];
            table.utc_offsets[r][k] = row_offset;
            if (time) {
                const ZonedTime zoned = zone_clock_time(*time, row_offset, clock);
                *time = zoned.time;
                table.utc_offsets[r][k] = zoned.utc_offset_seconds;
            }
        }
    }
    const ClockTimeMap shown = [&](const ClockTime& time) { return zone_clock_time(time, row_offset, clock).time; };
    for (std::size_t r = 0; r < table.figure_values.size(); ++r) {
        table.figure_values[r] = figure_field_values(run.rows[r].date, run.params.by_night, figures[r], shown);
    }
    table.phases = zone_phases(run, request);
    return table;
}
