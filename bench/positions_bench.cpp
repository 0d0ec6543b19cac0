// --positions 1 for a whole year: 525,600 rows of the Sun's and the Moon's
// places and the Moon's illumination, and their CSV. Run by hand:
// build/bin/velnor_bench --benchmark_filter=Positions

#include <benchmark/benchmark.h>

#include <vector>

#include "formats/position_table.h"

namespace velnor {

namespace {

// 38.34416 N, 122.70638 W, eight hours behind UT.
constexpr RunParameters kExampleYear{38.34416, 122.70638, -8, 2001, 1, true, false};
constexpr int kEveryMinute = 1;

void BM_WholeYearPositionsEveryMinute(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(position_rows(kExampleYear, kEveryMinute, nullptr));
    }
}
BENCHMARK(BM_WholeYearPositionsEveryMinute)->Unit(benchmark::kMillisecond);

void BM_WholeYearPositionsEveryMinuteAsCsv(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(positions_csv(position_rows(kExampleYear, kEveryMinute, nullptr)));
    }
}
BENCHMARK(BM_WholeYearPositionsEveryMinuteAsCsv)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace velnor
