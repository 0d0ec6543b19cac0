#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/principal_phases.h"
#include "tables/event_records.h"
#include "tables/period_walk.h"

namespace velnor {

// The principal phases of the Moon that fall in a run's period, as local
// clock times.

struct PeriodPhase {
    PrincipalPhase phase;
    double mjd;       // the instant, MJD UT
    ClockTime local;  // the local date and clock time, rounded to the second
    // A season's or an apsis's name (season_name, apsis_name) for the
    // instants that join the phases when asked; empty for a principal
    // phase, which `phase` names.
    std::string_view other{};
    // A named zone's offset in force at the phase (clock_phases); nullopt
    // at a fixed offset.
    std::optional<std::int32_t> utc_offset_seconds = std::nullopt;
};

// The name an instant of the list goes by: the principal phase's, or the
// other's.
std::string_view period_phase_name(const PeriodPhase& phase);

// Every principal phase from local midnight at the start of the first
// walked date up to (not including) local midnight at the end of the last,
// in time order; by night too the calendar dates of the period, not the
// nights' noon-to-noon spans. A phase's clock time is rounded as the
// table's times are, so one half a second or less before midnight is
// 00:00:00 of the next date. Empty for no rows.
std::vector<PeriodPhase> period_phases(const Ephemeris& ephemeris, const std::vector<PeriodRow>& rows);

// The same, joined in time order by the equinoxes and solstices (seasons)
// and the Moon's perigees and apogees (apsides) of the same span when
// asked (`with_seasons`, `with_apsides`).
std::vector<PeriodPhase> period_phases(const Ephemeris& ephemeris, const std::vector<PeriodRow>& rows,
                                       bool with_seasons, bool with_apsides);

// An instant of another list that joins the period's by its name: a sky
// event's (sky_calendar.h) main instant.
struct NamedInstant {
    double mjd;
    std::string_view name;
};

// The same, joined too by `joined` where they fall in the span.
std::vector<PeriodPhase> period_phases(const Ephemeris& ephemeris, const std::vector<PeriodRow>& rows,
                                       bool with_seasons, bool with_apsides, const std::vector<NamedInstant>& joined);

}  // namespace velnor
