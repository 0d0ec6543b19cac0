// Place lookups in the index the place module reads: one lookup, and many
// threads looking up at once (as a --sites batch's jobs do), which share
// the index's descriptor and take no lock, so lookups a second should grow
// with the threads up to the cores. Opening reads only the header.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "places/place_index.h"

namespace velnor {

namespace {

const PlaceIndex& index()
{
    static const PlaceIndex::Opened opened = PlaceIndex::open(VELNOR_PLACE_INDEX_FILE);
    if (!opened.index) {
        std::cerr << opened.reason << '\n';
        std::abort();
    }
    return *opened.index;
}

// Names as a batch's sites give them: whole, accented, in another
// language, shared by many places, narrowed by country.
constexpr const char* kQueries[] = {"Berlin",     "Zürich", "Wien",          "Portsmouth", "São Paulo",
                                    "Santa Rosa", "Lisboa", "New York City", "Paris, FR",  "Springfield"};

void BM_FindPlace(benchmark::State& state)
{
    const PlaceIndex& places = index();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(places.find(kQueries[next]));
        next = (next + 1) % std::size(kQueries);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindPlace)->Threads(1)->Threads(2)->UseRealTime();

void BM_OpenIndex(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlaceIndex::open(VELNOR_PLACE_INDEX_FILE));
    }
}
BENCHMARK(BM_OpenIndex);

}  // namespace

}  // namespace velnor
