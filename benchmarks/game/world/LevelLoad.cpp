// The full load of generated city levels, reading and building the world
// without a window: one of 20,000 objects against twenty loads of one of
// 1,000, so both runs load as many objects and the ratio is that of the time
// per object (goal: at most 1.5).
#include "benchmarks/support/PairedReporter.h"
#include "engine/runtime/krEngine.h"
#include "game/root/context/krGameContext.h"
#include "game/root/layer/krGameLayer.h"
#include "game/world/objects/krWorldRender.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int32_t kLevelLoadLargeCity = 20000;
constexpr int32_t kLevelLoadSmallCity = 1000;

void LoadCity(benchmark::State& state, int32_t nodes, int32_t loads)
{
    MemoryFileSystem files;
    const std::vector<uint8_t> bytes = levelfile::WriteLevel(levelfile::CityLevel(nodes)).bytes;
    files.Put(u"Maps\\City.KRW", std::string(bytes.begin(), bytes.end()));
    krEngine engine;
    engine.Init(nullptr, nullptr, nullptr);
    krGameContext context(engine);
    context.CreateNetSessions();
    for (auto _ : state)
        for (int32_t i = 0; i < loads; ++i)
        {
            context.gameLayer = std::make_unique<krGameLayer>(&context, krString(u"Maps\\City.KRW"),
                                                              krString(u"Scripts\\City.krScript"), true);
            context.gameLayer->LoadStep();
            if (context.gameLayer->World->worldRender->objects.size() != size_t(nodes))
                return state.SkipWithError("the generated level did not load");
            state.PauseTiming();
            context.gameLayer.reset();
            state.ResumeTiming();
        }
    state.counters["per node"] = benchmark::Counter(
        double(nodes) * loads, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LevelLoadLargeCity(benchmark::State& state)
{
    LoadCity(state, kLevelLoadLargeCity, 1);
}

void LevelLoadSmallCities(benchmark::State& state)
{
    LoadCity(state, kLevelLoadSmallCity, kLevelLoadLargeCity / kLevelLoadSmallCity);
}

BENCHMARK(LevelLoadLargeCity)->Name("level load of 20,000 objects/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LevelLoadSmallCities)->Name("level load of 20,000 objects/baseline")->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
