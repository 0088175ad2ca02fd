// The per-step update and the pre-render of 32 seated drivers (their boost,
// steering and pedals, then the sit and boost layers posed and the feet put
// on the pedals) beside the skeleton's own pose of the same two layers on 32
// bare skeletons (goal: at most 1.5).
#include "benchmarks/support/PairedReporter.h"
#include "engine/mesh/krAnimation.h"
#include "engine/mesh/krSkeleton.h"
#include "engine/net/krNetScene.h"
#include "game/characters/krAnimatedDriver.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krBareCar.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestRunningGame.h"
#include "tools/characters/CharacterWriter.h"

#include <memory>
#include <vector>

namespace
{
constexpr int32_t kDrivers = 32;
constexpr float kSeatedDriversStep = 1.0f / 60.0f;

// GetScene is const, so scene is mutable in order to hand out a non-const pointer.
class SeatGame : public TestRunningGame
{
public:
    krNetScene* GetScene() const override { return &scene; }

    mutable krNetScene scene;
};

struct SeatFiles
{
    // Sit and Boost get the same file contents. Each benchmark builds SeatFiles first, so the
    // files exist before any character or animation loads.
    SeatFiles()
    {
        characterfile::WriteCharacter(files);
        files.Put(u"Characters\\Player01\\Sit.KRA", characterfile::FlyFile());
        files.Put(u"Characters\\Player01\\Boost.KRA", characterfile::FlyFile());
    }
    MemoryFileSystem files;
};

void SeatedDrivers(benchmark::State& state)
{
    SeatFiles files;
    SeatGame game;
    std::unique_ptr<krNewCar> made = NewBareCar(game);
    krCarInternals::Fields(*made).settings->SeatAnimations[0] = {krString(u"Sit.KRA"),
                                                                 krString(u"Boost.KRA")};
    // A nonzero throttle gives the drivers' pedals something to follow.
    krCarInternals::Inputs(*made).controls.Throttle = 0.7f;
    krNewCar* car = krAddToScene(game.scene, std::move(made));
    std::vector<krAnimatedDriver*> drivers;
    // All 32 drivers sit on the same car and read its steering and throttle.
    for (int32_t i = 0; i < kDrivers; ++i)
        drivers.push_back(krAddToScene(
            game.scene, std::make_unique<krAnimatedDriver>(game, krString(u"Characters\\Player01"), car, 0)));
    for (const krAnimatedDriver* driver : drivers)
        if (!driver || !driver->skeleton) return state.SkipWithError("a driver's character did not load");
    float steer = 0.0f;
    for (auto _ : state)
    {
        // Steering sweeps up by 0.01 until it passes 1, then jumps to -1; one cycle takes about
        // 200 steps.
        steer = steer > 1.0f ? -1.0f : steer + 0.01f;
        krCarInternals::Aids(*car).steerValue = steer;
        for (krAnimatedDriver* driver : drivers)
        {
            // The step data carries the step length, its rate of 60 per second and 1.
            driver->OnPostUpdate(krStepData{kSeatedDriversStep, 1.0f / kSeatedDriversStep, 1});
            driver->OnPreRender(krRenderPhaseData{});
        }
    }
}

void BareSkeletons(benchmark::State& state)
{
    SeatFiles files;
    krAnimation sit(krString(u"Characters\\Player01\\Sit.KRA"), 1);
    krAnimation boost(krString(u"Characters\\Player01\\Boost.KRA"), 1);
    std::vector<std::unique_ptr<krSkeleton>> skeletons;
    std::vector<std::vector<krAnimationInstance>> layers(kDrivers);
    for (int32_t i = 0; i < kDrivers; ++i)
    {
        auto& skeleton = skeletons.emplace_back(
            std::make_unique<krSkeleton>(krString(u"Characters\\Player01\\Body.KRSK"), nullptr));
        // Every skeleton shares the same two animation objects.
        skeleton->AddAnimation(&sit);
        skeleton->AddAnimation(&boost);
    }
    // A frame count of zero means that animation's file did not load.
    if (sit.GetFrameCount() == 0 || boost.GetFrameCount() == 0)
        return state.SkipWithError("the character's animations did not load");
    float time = 0.0f;
    for (auto _ : state)
    {
        // Time sweeps from 0 to just above 0.5 in steps of 0.005, then restarts.
        time = time > 0.5f ? 0.0f : time + 0.005f;
        for (size_t i = 0; i < skeletons.size(); ++i)
        {
            // The two half-weight layers are rebuilt on every step. Clearing layers[i] rather than
            // replacing it keeps its storage.
            skeletons[i]->ClearInstances();
            layers[i].clear();
            for (krAnimation* animation : {&sit, &boost})
            {
                krAnimationInstance& layer = layers[i].emplace_back();
                layer.animation = animation;
                layer.weight = 0.5f;
                layer.startTime = time;
                layer.loops = 1;
                layer.fadeInTime = 0.0f;
            }
            skeletons[i]->AdoptInstances(layers[i]);
            skeletons[i]->Update(0.0f);
        }
    }
    // Instances are cleared before returning because layers was declared after skeletons and is
    // therefore destroyed first.
    for (auto& skeleton : skeletons)
        skeleton->ClearInstances();
}

BENCHMARK(SeatedDrivers)->Name("32 seated drivers, step and pose/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSkeletons)->Name("32 seated drivers, step and pose/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
