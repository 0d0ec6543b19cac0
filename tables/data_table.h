#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tables/event_records.h"
#include "tables/event_selection.h"
#include "tables/figure_fields.h"
#include "tables/observer_figures.h"
#include "tables/period_phases.h"
#include "tables/period_walk.h"

// What the CSV and JSON outputs write: per row the dated events and the
// observer's figures, and the period's principal phases.
struct DataTable {
    bool by_night = false;
    std::vector<EventRecord> records;
    // A named zone's: per record the offset in force at each event
    // (seconds ahead of UT, indexed by EventKind), which CSV and JSON add
    // to the event; empty for a fixed offset.
    std::vector<std::array<std::int32_t, kEventKinds>> utc_offsets;
    // For JSON's site: the place's name and the named zone's; "" for none.
    std::string place_name;
    std::string time_zone;
    std::vector<std::string> figure_names;               // figure_field_names
    std::vector<std::vector<FieldValue>> figure_values;  // one list per record, in that order
    std::vector<PeriodPhase> phases;
    // The events whose columns (keeps_column) and phases are written.
    EventSelection events = EventSelection::all();
};

// The phases of `phases` that `events` keeps, in their order; the seasons
// and apsides (asked by --figures, not --events) are always kept.
std::vector<PeriodPhase> kept_phases(const std::vector<PeriodPhase>& phases, const EventSelection& events);

// Which of `names` (a table's columns) `table.events` keeps.
std::vector<bool> kept_columns(const DataTable& table, const std::vector<std::string>& names);

// The table of the walked rows of the run `params`, their figures (one per
// row, as observer_figures gives them for `request`) and their phases.
DataTable data_table(const RunParameters& params, const FigureRequest& request, const std::vector<PeriodRow>& rows,
                     const std::vector<ObserverFigures>& figures);

// The same, walking the period with `observer` (given the site here) and
// working out the figures.
DataTable data_table(const RunParameters& params, const FigureRequest& request, astro& observer);
