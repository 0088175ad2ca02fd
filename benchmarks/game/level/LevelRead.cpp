// Reading and checking generated city levels: one of 20,000 objects against
// twenty reads of one of 1,000, so both runs read as many objects and the ratio
// is that of the time per object (goal: at most 1.5).
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/io/krMemoryStream.h"
#include "game/level/krLevelReader.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <vector>

namespace
{

constexpr int32_t kLargeCity = 20000;
constexpr int32_t kSmallCity = 1000;

void ReadCity(benchmark::State& state, int32_t nodes, int32_t reads)
{
    const std::vector<uint8_t> bytes = levelfile::WriteLevel(levelfile::CityLevel(nodes)).bytes;
    for (auto _ : state)
        for (int32_t i = 0; i < reads; ++i)
        {
            krMemoryReadStream stream(bytes);
            std::unique_ptr<krLevelData> level = krReadLevel(stream, krString(u"City.KRW"));
            if (!level) return state.SkipWithError("the generated level did not read");
            benchmark::DoNotOptimize(level.get());
        }
    state.counters["per node"] = benchmark::Counter(
        double(nodes) * reads, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LargeCity(benchmark::State& state)
{
    ReadCity(state, kLargeCity, 1);
}

void SmallCities(benchmark::State& state)
{
    ReadCity(state, kSmallCity, kLargeCity / kSmallCity);
}

BENCHMARK(LargeCity)->Name("level read of 20,000 objects/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SmallCities)->Name("level read of 20,000 objects/baseline")->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
