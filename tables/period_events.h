#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/astro.h"
#include "tables/run_clock.h"
#include "tables/run_parameters.h"

namespace velnor {

// Every event of a period, each found once by its instant, whatever clock
// shows it. The observer answers one event of a kind per local day; where
// two of a kind fall in one day it keeps one. So the period is asked on
// the clock's own dates at the offset in force (a fixed offset's table is
// exactly its per-date search), again at the later offset on a date the
// clock changes, and, wherever a kind's events lie further apart than
// any day can hold, on windows shifted by half a day; the answers are
// joined by instant.

// The kinds searched: the ten table events (EventKind's order), then a
// morning and an evening crossing for each asked Sun altitude.
inline constexpr std::size_t kTableEventKinds = 10;
inline std::size_t altitude_dawn_kind(std::size_t altitude) { return kTableEventKinds + 2 * altitude; }
inline std::size_t altitude_dusk_kind(std::size_t altitude) { return kTableEventKinds + 2 * altitude + 1; }

// One answer of the observer: the day it was asked and its answer there.
struct SkyInstant {
    std::int64_t unix_seconds;         // the instant, rounded to the second as a table prints it
    std::int64_t asked_start_unix;     // the start of the observer's day that answered
    std::int32_t asked_offset_seconds; // the clock's offset that day was asked at
    double day_fraction;               // the observer's answer, from that start
};

// A day the observer was asked on the clock's own dates at the offset in
// force at its start, and the start as the observer reckons it.
struct AskedDay {
    std::int64_t start_unix;
    double start_mjd;  // MJD, UT, the observer's own value
};

struct PeriodEvents {
    // Indexed by kind (above); each in time order, no event twice.
    std::vector<std::vector<SkyInstant>> kinds;
    std::vector<AskedDay> asked_days;  // in time order
    // The instants searched: every event from `from_unix` to before `to_unix`.
    std::int64_t from_unix = 0;
    std::int64_t to_unix = 0;
    bool site_taken = false;  // false: the observer refused the site; no events
};

// Every event of the clock's dates from `first_ole_day` to `last_ole_day`
// (whole OLE days of the clock, inclusive), with `margin_days` more each
// side, at the site of `params` (its latitude, longitude and horizon) for
// the Sun altitudes `sun_altitudes_deg` besides the table's own. Without
// `fill_gaps` only the clock's own dates are asked (at the offset in force
// at each date's start and, on a date the clock changes, at its later
// offset): a fixed offset's answers are then its per-date search's.
PeriodEvents find_period_events(const RunParameters& params, const RunClock& clock, std::int64_t first_ole_day,
                                std::int64_t last_ole_day, std::int64_t margin_days,
                                const std::vector<double>& sun_altitudes_deg, bool fill_gaps, astro& observer);

// The instant the clock's date `ole_day` begins (by night: its noon).
std::int64_t clock_row_start(const RunClock& clock, std::int64_t ole_day, bool by_night);

// The events of `kind` from `from_unix` to before `to_unix`, in time order.
std::vector<SkyInstant> events_between(const PeriodEvents& events, std::size_t kind, std::int64_t from_unix,
                                       std::int64_t to_unix);

// The value of `event` counted in days from the instant `start_unix`:
// exactly the observer's answer when that is the start of its day.
double days_from(const SkyInstant& event, std::int64_t start_unix);

// The observer's own MJD of the instant `unix_seconds` when an asked day
// starts there, else the MJD reckoned from it.
double start_mjd_of(const PeriodEvents& events, std::int64_t unix_seconds);

}  // namespace velnor
