#include "tables/period_phases.h"

#include <algorithm>

#include "engine/lunar_apsides.h"
#include "engine/seasons.h"

namespace velnor {

namespace {

constexpr double kOneDay = 1.0;

}  // namespace

std::string_view period_phase_name(const PeriodPhase& phase)
{
    return phase.other.empty() ? principal_phase_name(phase.phase) : phase.other;
}

std::vector<PeriodPhase> period_phases(const Ephemeris& ephemeris, const std::vector<PeriodRow>& rows)
{
    return period_phases(ephemeris, rows, false, false);
}

std::vector<PeriodPhase> period_phases(const Ephemeris& ephemeris, const std::vector<PeriodRow>& rows,
                                       bool with_seasons, bool with_apsides)
{
    return period_phases(ephemeris, rows, with_seasons, with_apsides, {});
}

std::vector<PeriodPhase> period_phases(const Ephemeris& ephemeris, const std::vector<PeriodRow>& rows,
                                       bool with_seasons, bool with_apsides, const std::vector<NamedInstant>& joined)
{
    std::vector<PeriodPhase> phases;
    if (rows.empty()) {
        return phases;
    }
    const double begin = rows.front().today.midnight_mjd;
    const double end = rows.back().today.midnight_mjd + kOneDay;
    std::vector<PeriodPhase> instants;
    for (const PhaseInstant& instant : principal_phases(ephemeris, begin, end)) {
        instants.push_back({instant.phase, instant.mjd, {}, {}});
    }
    if (with_seasons) {
        for (const SeasonInstant& season : seasons(ephemeris, begin, end)) {
            instants.push_back({PrincipalPhase::new_moon, season.mjd, {}, season_name(season.season)});
        }
    }
    if (with_apsides) {
        for (const ApsisInstant& apsis : lunar_apsides(ephemeris, begin, end)) {
            instants.push_back({PrincipalPhase::new_moon, apsis.mjd, {}, apsis_name(apsis.apsis)});
        }
    }
    for (const NamedInstant& other : joined) {
        if (other.mjd >= begin && other.mjd < end) {
            instants.push_back({PrincipalPhase::new_moon, other.mjd, {}, other.name});
        }
    }
    std::stable_sort(instants.begin(), instants.end(),
                     [](const PeriodPhase& a, const PeriodPhase& b) { return a.mjd < b.mjd; });
    auto row = rows.begin();
    for (PeriodPhase& instant : instants) {
        // The instants come in time order: the date holding one is the last
        // whose midnight is not after it.
        while (row + 1 != rows.end() && (row + 1)->today.midnight_mjd <= instant.mjd) {
            ++row;
        }
        instant.local = *clock_time_of(row->date, false, instant.mjd - row->today.midnight_mjd);
        phases.push_back(instant);
    }
    return phases;
}

}  // namespace velnor
