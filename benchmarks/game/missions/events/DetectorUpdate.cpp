// 100 fixed entity detectors watching the same 8 cars, 800 pair tests a step,
// beside the same 800 tests made directly with the world's pair test (goal: at
// most 1.5).
#include "benchmarks/game/missions/BenchRelay.h"
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/missions/events/krEntityDetector.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestWorldOwner.h"
#include "tools/mission/MissionWriter.h"

#include <memory>
#include <vector>

namespace
{

constexpr int32_t kDetectors = 100;
constexpr int32_t kDetectorUpdateCars = 8;

// A car as the detector sees it: a box that answers the geometry question.
class DetectorUpdateBenchCar : public krMessageReceiver
{
    KR_CLASS(DetectorUpdateBenchCar, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<DetectorUpdateBenchCar>& messages)
    {
        messages.Handle<krGetGeometry, &DetectorUpdateBenchCar::OnGeometry>();
    }
    DetectorUpdateBenchCar(krPhysicsWorld* world, const krVertex& at) : world_(world)
    {
        box.SetPosition(at);
        // The box joins the world when the car is built and leaves it in the destructor, so the
        // world must outlive every car.
        box.AddToWorld(world_);
    }
    ~DetectorUpdateBenchCar() override { box.RemoveFromWorld(world_); }
    krBoxGeometry box{krVertex{1.0f, 0.75f, 2.0f, 0.0f}};

private:
    // The detector gets a pointer to the car's own box, which stays valid only while the car
    // lives.
    void OnGeometry(krGetGeometryData* answer) { answer->geometry = &box; }
    krPhysicsWorld* world_;
};

class WorldGame : public BenchGame
{
public:
    // The detectors find their physics world through this game, so it is set to the test world's
    // before any detector is made.
    krPhysicsWorld* GetPhysicsWorld() const override { return world; }
    krPhysicsWorld* world = nullptr;
};

// Detectors on a 10 × 10 grid of 20-unit cells, cars along the first rows, so
// that some cars are inside a sphere and most are not.
struct DetectorField
{
    DetectorField()
    {
        game.world = &owner.world;
        std::vector<int32_t> carIds;
        for (int32_t i = 0; i < kDetectorUpdateCars; ++i)
        {
            cars.push_back(krAddToScene(
                *scene, std::make_unique<DetectorUpdateBenchCar>(
                            &owner.world, krVertex{10.0f + 25.0f * float(i), 0.0f, 12.0f, 0.0f})));
            carIds.push_back(cars.back()->GetEntityId());
        }
        for (int32_t i = 0; i < kDetectors; ++i)
        {
            // i % 10 picks the column and i / 10 the row. For example, i = 23 sits at (70, 0, 50).
            const krVertex at{10.0f + 20.0f * float(i % 10), 0.0f, 10.0f + 20.0f * float(i / 10), 0.0f};
            detectors.push_back(
                krAddToScene(*scene, std::make_unique<krEntityDetector>(&game, 0, at, 5.0f, 0, carIds)));
        }
        // One untimed update in the constructor fills every watch entry, so Tested can check them
        // and the timed loop measures later updates only.
        Update();
    }
    void Update()
    {
        // A single zeroed step is sent to every detector in turn.
        krUpdateData step{};
        for (krEntityDetector* detector : detectors)
            krSendMessage<krUpdate>(*detector, step);
    }

    // Members are destroyed in reverse order, so the scene and its cars go before the owner's
    // world they were added to.
    TestWorldOwner owner;
    WorldGame game;
    std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    std::vector<DetectorUpdateBenchCar*> cars;
    std::vector<krEntityDetector*> detectors;

    // The first update tested every pair, and some cars are inside a sphere.
    bool Tested() const
    {
        bool someInside = false;
        for (const krEntityDetector* detector : detectors)
            for (const krEntityDetector::WatchEntry& entry : detector->watchList)
            {
                // Any entry still negative means that pair was never tested, which fails the check
                // at once.
                if (entry.inside < 0) return false;
                someInside = someInside || entry.inside == 1;
            }
        // The count check keeps an empty detector list from passing.
        return detectors.size() == size_t(kDetectors) && someInside;
    }
};

void DetectorUpdates(benchmark::State& state)
{
    DetectorField field;
    if (!field.Tested()) return state.SkipWithError("the detectors did not test their cars");
    for (auto _ : state)
        field.Update();
}

void DirectPairTests(benchmark::State& state)
{
    DetectorField field;
    if (!field.Tested()) return state.SkipWithError("the detectors did not test their cars");
    for (auto _ : state)
        for (krEntityDetector* detector : field.detectors)
            for (DetectorUpdateBenchCar* car : field.cars)
                benchmark::DoNotOptimize(
                    krPhysicsWorld::CollideGeometries(&field.owner.world, &detector->GetSphere(), &car->box));
}

BENCHMARK(DetectorUpdates)->Name("100 detectors watching 8 cars/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectPairTests)->Name("100 detectors watching 8 cars/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
