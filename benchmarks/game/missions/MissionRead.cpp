// Reading a mission of 10,000 relay nodes against a hundred readings of one of
// 100, so both runs read as many nodes and the ratio is that of the time per
// node (goal: at most 1.5).
#include "benchmarks/game/missions/BenchRelay.h"
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/io/krMemoryStream.h"
#include "game/missions/krSerializeFactory.h"
#include "game/missions/krSerializeLoad.h"
#include "tools/mission/MissionWriter.h"

#include <memory>
#include <vector>

namespace
{

constexpr int32_t kLargeMission = 10000;
constexpr int32_t kSmallMission = 100;

// A root node linked to the others, each of which links back to the root.
std::vector<uint8_t> RelayMission(int32_t nodes)
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    auto rootOwned = std::make_unique<BenchRelay>();
    auto* root = rootOwned.get();
    const int32_t rootId = scene->AddEntity(std::move(rootOwned));
    for (int32_t i = 1; i < nodes; ++i)
    {
        auto relayOwned = std::make_unique<BenchRelay>();
        auto* relay = relayOwned.get();
        root->links.push_back(scene->AddEntity(std::move(relayOwned)));
        relay->links = {rootId};
    }
    return mission::SaveMission(*scene, {rootId});
}

void ReadMissions(benchmark::State& state, int32_t nodes, int32_t reads)
{
    const std::vector<uint8_t> bytes = RelayMission(nodes);
    const krTriggerClassFactory<BenchRelay> factory;
    for (auto _ : state)
        for (int32_t i = 0; i < reads; ++i)
        {
            std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
            krSerializeLoad reader;
            reader.scene = scene.get();
            reader.AddFactory(factory);
            krMemoryReadStream stream(bytes);
            std::vector<int32_t> roots;
            reader.ReadDump(stream, roots, 1);
            if (scene->GetEntityCount() != nodes) return state.SkipWithError("the mission did not read");
            state.PauseTiming();
            scene.reset();
            state.ResumeTiming();
        }
    state.counters["per node"] = benchmark::Counter(
        double(nodes) * reads, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LargeMission(benchmark::State& state)
{
    ReadMissions(state, kLargeMission, 1);
}

void SmallMissions(benchmark::State& state)
{
    ReadMissions(state, kSmallMission, kLargeMission / kSmallMission);
}

BENCHMARK(LargeMission)->Name("reading 10,000 mission nodes/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SmallMissions)->Name("reading 10,000 mission nodes/baseline")->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
