// Class ids of names read at run time (menu element names, attribute values)
// against trying the seeds one by one, the way the id is defined.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/base/krClassId.h"

#include <string_view>

namespace
{

int32_t ClassIdBySeedSearch(std::string_view name)
{
    for (uint32_t seed = 0;; ++seed)
    {
        const uint32_t v = krClassIdDetail::Crc(seed, name.data(), name.size()) ^ uint32_t(name.size());
        if (v != 0 && v < 0x80000000u) return int32_t(v);
    }
}

void ComputedIds(benchmark::State& state, std::string_view name)
{
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(name);
        benchmark::DoNotOptimize(ComputeClassId(name));
    }
}

void SearchedIds(benchmark::State& state, std::string_view name)
{
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(name);
        benchmark::DoNotOptimize(ClassIdBySeedSearch(name));
    }
}

BENCHMARK_CAPTURE(ComputedIds, one_character, std::string_view("a"))
    ->Name("class id of a one-character name/ours");
BENCHMARK_CAPTURE(SearchedIds, one_character, std::string_view("a"))
    ->Name("class id of a one-character name/baseline");
// A name whose seed 0 gives a negative number: the seed is worked out.
BENCHMARK_CAPTURE(ComputedIds, seed_one, std::string_view("krManualUpdate"))
    ->Name("class id of a name that needs seed 1/ours");
BENCHMARK_CAPTURE(SearchedIds, seed_one, std::string_view("krManualUpdate"))
    ->Name("class id of a name that needs seed 1/baseline");

} // namespace

RUVEX_BENCHMARK_MAIN();
