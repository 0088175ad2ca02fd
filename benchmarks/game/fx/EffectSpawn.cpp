// Spawning a ten-component effect from its cached definition, beside parsing the
// same effect from its file (goal: the cached spawn at least 5 times faster,
// a ratio of at most 0.2).
#include "benchmarks/support/PairedReporter.h"
#include "game/fx/core/krEffectCache.h"
#include "game/fx/core/krEffectSystem.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krTestRunningGame.h"
#include "tools/fx/EffectFileWriter.h"

#include <memory>
#include <optional>
#include <string>

namespace
{

// Ten timed components: rumbles, controllers with ramps and components without a class.
std::string TenPartEffect()
{
    fxfile::EffectFile file;
    for (int i = 0; i < 4; ++i)
        file.Add(fxfile::CameraRumble({{"Start0", "0"}, {"Start1", std::to_string(i)}, {"TTL", "2"}}, 1, 10,
                                      2, 5));
    for (int i = 0; i < 4; ++i)
        file.Add(fxfile::VarController({{"Start", "0.1"}, {"Repeat", "1"}},
                                       {{"Fade", "0", "1", "0.5"}, {"Size", "1", "3", "1"}}));
    file.Add({"Null", {{"TTL", "1"}}, {}});
    file.Add({"Null", {{"Start", "0.5"}, {"TTL", "1"}}, {}});
    file.Add(fxfile::DestroyEffect("FX\\Bench.xml"));
    return file.Text();
}

void Spawn(benchmark::State& state, bool cached)
{
    MemoryFileSystem files;
    files.Put(u"FX\\Bench.xml", TenPartEffect());
    const krString name(u"FX\\Bench.xml");
    // The game whose lookups hold the cache, as a level's global effect makes it.
    TestRunningGame game;
    const std::unique_ptr<krEffectSystem> definition = std::make_unique<krEffectSystem>(game, name, true);
    if (definition->timedParts.size() != 10) return state.SkipWithError("the effect did not read");
    std::optional<krEffectCache> cache;
    if (cached)
    {
        cache.emplace(game);
        cache->Insert(name.Hash(), definition.get());
    }
    const krEffectCache* found = krEffectCache::Of(game);
    if ((found && found->Find(name.Hash()) == definition.get()) != cached)
        return state.SkipWithError(cached ? "the cache does not hold the definition" : "a cache answers");
    for (auto _ : state)
    {
        const krEffectSystem effect(game, name, true);
        benchmark::DoNotOptimize(effect.timedParts.data());
    }
}

void CachedSpawn(benchmark::State& state)
{
    Spawn(state, true);
}

void ParsedSpawn(benchmark::State& state)
{
    Spawn(state, false);
}

BENCHMARK(CachedSpawn)->Name("spawning a ten-part effect/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ParsedSpawn)->Name("spawning a ten-part effect/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
