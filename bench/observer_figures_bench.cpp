// The cost of the observer's figures beside the events, at the example
// site. Run by hand: build/bin/velnor_bench --benchmark_filter=Figure
//
// Each case steps through a year a day at a time, so no answer is asked
// twice and the numbers compare with BM_WholeDate's (one date's ten events).

#include <benchmark/benchmark.h>

#include "engine/astro.h"
#include "engine/ephemeris.h"
#include "engine/event_state.h"
#include "engine/horizon_azimuth.h"
#include "engine/moon_phase.h"
#include "engine/principal_phases.h"
#include "engine/sun_transit.h"

namespace velnor {

namespace {

constexpr double kLatitude = 38.34416;
constexpr double kLongitudeWest = 122.70638;
constexpr double kZone = -8;
constexpr double kDaysPerYear = 365;

// Local midnight of the dates of 2001 at the example site, in turn.
class Dates {
public:
    double next()
    {
        day_ = day_ + 1 >= kDaysPerYear ? 0 : day_ + 1;
        return first_ + day_;
    }

private:
    double first_ = astro::modified_julian_date(1, 1, 2001, 0) - kZone / 24;
    double day_ = 0;
};

void BM_FigureMoonPhase(benchmark::State& state)
{
    Dates dates;
    for (auto _ : state) {
        benchmark::DoNotOptimize(moon_phase(compact_ephemeris(), dates.next()));
    }
}
BENCHMARK(BM_FigureMoonPhase);

void BM_FigureIlluminationOnly(benchmark::State& state)
{
    Dates dates;
    for (auto _ : state) {
        benchmark::DoNotOptimize(moon_illuminated_percent(compact_ephemeris(), dates.next()));
    }
}
BENCHMARK(BM_FigureIlluminationOnly);

// A month's list, as a table of one month asks it once.
void BM_FigurePrincipalPhasesOfAMonth(benchmark::State& state)
{
    Dates dates;
    for (auto _ : state) {
        const double begin = dates.next();
        benchmark::DoNotOptimize(principal_phases(compact_ephemeris(), begin, begin + 31));
    }
}
BENCHMARK(BM_FigurePrincipalPhasesOfAMonth);

void BM_FigureSolarNoon(benchmark::State& state)
{
    Dates dates;
    for (auto _ : state) {
        benchmark::DoNotOptimize(solar_noon(compact_ephemeris(), dates.next(), kLatitude, kLongitudeWest));
    }
}
BENCHMARK(BM_FigureSolarNoon);

// One azimuth (a rise or a set); a date's four take four times this.
void BM_FigureAzimuth(benchmark::State& state)
{
    Dates dates;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            body_azimuth_deg(compact_ephemeris(), astro::kMoon, dates.next() + 0.3, kLatitude, kLongitudeWest));
    }
}
BENCHMARK(BM_FigureAzimuth);

// The dearest state: both events missing, so all 25 samples are read.
void BM_FigureEventStateBothMissing(benchmark::State& state)
{
    Dates dates;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            event_state(astro::kSun, -18, dates.next(), kLatitude, kLongitudeWest, astro::kNoEvent, astro::kNoEvent));
    }
}
BENCHMARK(BM_FigureEventStateBothMissing);

}  // namespace

}  // namespace velnor
