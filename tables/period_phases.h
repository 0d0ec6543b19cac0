#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/principal_phases.h"
#include "tables/event_records.h"
#include "tables/period_walk.h"

// The principal phases of the Moon that fall in a run's period, as local
// clock times.

struct PeriodPhase {
    PrincipalPhase phase;
    double mjd;       // the instant, MJD UT
    ClockTime local;  // the local date and clock time, rounded to the second
    // A named zone's offset in force at the phase (zone_phases); nullopt
    // at a fixed offset.
    std::optional<std::int32_t> utc_offset_seconds = std::nullopt;
};

// Every principal phase from local midnight at the start of the first
// walked date up to (not including) local midnight at the end of the last,
// in time order; by night too the calendar dates of the period, not the
// nights' noon-to-noon spans. A phase's clock time is rounded as the
// table's times are, so one half a second or less before midnight is
// 00:00:00 of the next date. Empty for no rows.
std::vector<PeriodPhase> period_phases(const std::vector<PeriodRow>& rows);
