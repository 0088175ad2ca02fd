// One worker cycle of a billboard layer over a full 1,024 x 1,024 map (every
// cell at a level of one instance, the camera at the centre with a range that
// reaches every cell, all planes open), beside a loop of the same number of
// generator steps and record writes alone (goal: at most 2). The figure is
// the time of a cycle; items are instances.
#include "benchmarks/support/PairedReporter.h"
#include "game/fx/environment/krFoliageInstances.h"

#include <vector>

namespace
{
constexpr int32_t kFoliageBenchSide = 1024;
// The cycle leaves the map's outer ring of cells out (the first row and column
// as well as the last), so one instance a cell gives this many.
constexpr int32_t kFoliageBenchInstances = (kFoliageBenchSide - 2) * (kFoliageBenchSide - 2);

struct FoliageBench
{
    std::vector<uint32_t> map =
        std::vector<uint32_t>(size_t(kFoliageBenchSide) * kFoliageBenchSide, 0x10000u | 500u);
    std::vector<int32_t> amounts{0, 1};
    std::vector<int16_t> objects{0, 1, 2};
    std::vector<krFoliageInstance> out = std::vector<krFoliageInstance>(size_t(kFoliageInstanceCapacity));
    krFoliageGenerator generator;
    krFoliageCameraSlot slot;

    FoliageBench()
    {
        generator = {map.data(),
                     kFoliageBenchSide,
                     kFoliageBenchSide,
                     0xFFFF,
                     0.5f,
                     1.0f / 65536.0f,
                     0.5f,
                     0x10000u,
                     16,
                     amounts,
                     7,
                     objects};
        for (float& d : slot.distances)
            d = -1e30f;
        slot.column = kFoliageBenchSide / 2;
        slot.row = kFoliageBenchSide / 2;
        slot.range = kFoliageBenchSide;
    }
};

void FoliageCycleOurs(benchmark::State& state)
{
    FoliageBench bench;
    int32_t count = GenerateFoliageInstances(bench.generator, bench.slot, bench.out);
    if (count < kFoliageBenchInstances)
        return state.SkipWithError("the cycle made less than an instance a cell");
    for (auto _ : state)
        benchmark::DoNotOptimize(count = GenerateFoliageInstances(bench.generator, bench.slot, bench.out));
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.counters["instances"] = double(count);
}

// Three generator steps and one record a instance, nothing else.
void FoliageCycleBaseline(benchmark::State& state)
{
    FoliageBench bench;
    const int32_t count = GenerateFoliageInstances(bench.generator, bench.slot, bench.out);
    if (count < kFoliageBenchInstances)
        return state.SkipWithError("the cycle made less than an instance a cell");
    for (auto _ : state)
    {
        uint32_t s = 12345u;
        for (int32_t i = 0; i < count; ++i)
        {
            const uint32_t t1 = s * 1664525u + 1013904223u;
            const uint32_t t2 = t1 * 1664525u + 1013904223u;
            s = t2 * 1664525u + 1013904223u;
            bench.out[size_t(i)] = {int16_t(t1 & 1023u), int16_t(t2 & 1023u), int16_t(i & 0x7FFF),
                                    int16_t(s % 3u)};
        }
        benchmark::DoNotOptimize(bench.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

BENCHMARK(FoliageCycleOurs)->Name("Foliage cycle, 1,024 x 1,024 map/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FoliageCycleBaseline)
    ->Name("Foliage cycle, 1,024 x 1,024 map/baseline")
    ->Unit(benchmark::kMillisecond);
} // namespace

RUVEX_BENCHMARK_MAIN();
