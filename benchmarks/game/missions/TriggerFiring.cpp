// One node firing 1,000 links to relay nodes, beside the least a firing must
// do: one scene look-up and one HandleMessage per link (goal: at most 3.5).
#include "benchmarks/game/missions/BenchRelay.h"
#include "benchmarks/support/PairedReporter.h"
#include "tests/support/krSceneTestEntity.h"
#include "tools/mission/MissionWriter.h"

#include <memory>
#include <vector>

namespace
{

constexpr int32_t kTriggerFiringLinks = 1000;

struct FiringScene
{
    FiringScene()
    {
        // The source is the only node that gets links: the relays keep empty link lists, so a
        // firing stops one step past the source.
        source = krAddToScene(*scene, std::make_unique<BenchRelay>());
        // Each node is handed the single-player BenchGame as its context, and so must not outlive
        // the fixture that owns it.
        source->context = &game;
        for (int32_t i = 0; i < kTriggerFiringLinks; ++i)
        {
            auto* relay = krAddToScene(*scene, std::make_unique<BenchRelay>());
            relay->context = &game;
            source->links.push_back(relay->GetEntityId());
        }
    }
    BenchGame game;
    std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    BenchRelay* source = nullptr;
};

void Firing(benchmark::State& state)
{
    FiringScene fixture;
    // One untimed firing first: the last relay's count must read exactly 1, proving that the
    // firing reached the end of the link list before any timing counts.
    fixture.source->Fire(false);
    const auto* last = static_cast<const BenchRelay*>(fixture.scene->GetEntity(fixture.source->links.back()));
    if (fixture.source->links.size() != size_t(kTriggerFiringLinks) || !last || last->fired != 1)
        return state.SkipWithError("the firing did not reach the relays");
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.source->Fire(false));
}

void LookUpAndSend(benchmark::State& state)
{
    FiringScene fixture;
    if (fixture.source->links.size() != size_t(kTriggerFiringLinks))
        return state.SkipWithError("the relays were not made");
    for (auto _ : state)
        for (const int32_t id : fixture.source->links)
            if (krMessageReceiver* entity = fixture.scene->GetEntity(id))
            {
                // The baseline sends the same message with a zero instigator, sized 4 bytes for
                // its int32_t, straight to each looked-up entity, skipping whatever Fire does
                // around the sends.
                int32_t instigator = 0;
                benchmark::DoNotOptimize(
                    entity->HandleMessage(krTriggerMessage::ClassId, &instigator, 4, 0, 0));
            }
}

BENCHMARK(Firing)->Name("firing 1,000 relay links/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(LookUpAndSend)->Name("firing 1,000 relay links/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
