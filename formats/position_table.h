#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dates/zone_clock.h"
#include "engine/sky_place.h"
#include "tables/event_records.h"
#include "tables/run_parameters.h"

namespace velnor {

// The Sun's and the Moon's places through a run's period at a fixed step
// (--positions): for lining the Moon up over a landmark or drawing the
// Sun's path.

inline constexpr int kLeastPositionStepMinutes = 1;
inline constexpr int kMostPositionStepMinutes = 240;

struct PositionRow {
    ClockTime local;  // the clock time shown: the run's offset, or the named zone's in force
    SkyPlace sun;
    SkyPlace moon;
    double moon_illuminated_percent;
};

// One row every `step_minutes` (1 to 240) from local midnight starting the
// period's first date up to, not including, the one ending its last (the
// dates of period_dates, by night too): the midnights of the run's offset
// (params.time_zone hours ahead of UT, which may reach +14) or, with
// `clock`, those its wall clock shows, each row in the clock time in force.
// Empty for an invalid period.
std::vector<PositionRow> position_rows(const RunParameters& params, int step_minutes, const ZoneClock* clock);

// As CSV (LF): the header date,time,sun_altitude_deg,sun_azimuth_deg,
// moon_altitude_deg,moon_azimuth_deg,moon_illuminated_percent and a line
// per row, angles and the percentage to one decimal.
std::string positions_csv(const std::vector<PositionRow>& rows);

// As JSON (LF): {"step_minutes": N, "positions": [objects with the CSV's
// fields, numbers unquoted]}.
std::string positions_json(const std::vector<PositionRow>& rows, int step_minutes);

}  // namespace velnor
