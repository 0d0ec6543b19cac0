// The file names of a --sites batch: as many sites as a sites file may
// hold, all of one name or all different. Each name's next number is
// remembered, so both grow linearly with the sites (the time a site stays
// about the same from 25,000 to 200,000).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cli/sites_file.h"

namespace velnor {

namespace {

void one_name(benchmark::State& state)
{
    const std::vector<std::string> names(static_cast<std::size_t>(state.range(0)), "\xe6\x9d\xb1\xe4\xba\xac");
    for (auto _ : state) {
        benchmark::DoNotOptimize(safe_file_names(names, "csv", {"index.csv"}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(one_name)->RangeMultiplier(2)->Range(25000, 200000)->Unit(benchmark::kMillisecond);

void all_different(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int n = 0; n < state.range(0); ++n) {
        names.push_back("Site " + std::to_string(n));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(safe_file_names(names, "csv", {"index.csv"}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(all_different)->RangeMultiplier(2)->Range(25000, 200000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace velnor
