#pragma once

#include <string>
#include <vector>

#include "tables/data_table.h"
#include "tables/observer_figures.h"
#include "tables/zone_run.h"

// What CSV and JSON write for a zone run: the data table of its rows with,
// for a named zone, every clock time (events, figures, principal phases)
// in the zone's clock time and each event's offset; and the place's name.
// The principal phases of the run's period (period_phases), in the named
// zone's clock time.
std::vector<PeriodPhase> zone_phases(const ZoneRun& run);
// The same, joined by the equinoxes and solstices and the perigees and
// apogees when `request` asks for them.
std::vector<PeriodPhase> zone_phases(const ZoneRun& run, const FigureRequest& request);

DataTable zone_data_table(const ZoneRun& run, const FigureRequest& request,
                          const std::vector<ObserverFigures>& figures, const std::string& place_name);
