// One krUpdate through a scene's update listener list to 10,000 stopped time
// triggers, beside the same send to 10,000 entities whose krUpdate handler is
// empty (goal: at most 1.2).
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/scene/krListenerList.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "game/missions/logic/krTimeTrigger.h"
#include "tools/mission/MissionWriter.h"

#include <memory>

namespace
{

constexpr int32_t kTimeTriggerUpdateEntities = 10000;

class EmptyUpdate : public krMessageReceiver
{
    KR_CLASS(EmptyUpdate, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<EmptyUpdate>& messages)
    {
        messages.Handle<krUpdate, &EmptyUpdate::OnUpdate>();
    }
    void OnUpdate(krUpdateData*) {}
};

template <class T> void SendUpdates(benchmark::State& state)
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    krListenerList updates;
    // The list listens for krUpdate before any entity is added. The size check below shows that
    // every entity added afterwards joined it.
    updates.AddMessageId(krUpdate::ClassId);
    scene->AddListener(&updates);
    for (int32_t i = 0; i < kTimeTriggerUpdateEntities; ++i)
        scene->AddEntity(std::make_unique<T>());
    if (updates.GetMembers().size() != size_t(kTimeTriggerUpdateEntities))
        state.SkipWithError("not every entity listens");
    krUpdateData step{};
    // Both kinds get the same step of one sixtieth of a second, so the only difference measured is
    // the handler each entity runs.
    step.stepTime = 1.0f / 60.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(updates.Send<krUpdate>(step));
    // The list is a local declared after the scene, so it is destroyed first. It is taken off the
    // scene here so the scene holds no pointer to it afterwards.
    scene->RemoveListener(&updates);
}

BENCHMARK(SendUpdates<krTimeTrigger>)->Name("krUpdate to 10,000 stopped time triggers/ours");
BENCHMARK(SendUpdates<EmptyUpdate>)->Name("krUpdate to 10,000 stopped time triggers/baseline");

} // namespace

RUVEX_BENCHMARK_MAIN();
