// Traffic on real physics: a car of the demo's settings driven into a traffic
// car marks it hit, the manager's links hear who killed it once the collision
// pass is over, and the wreck it becomes falls to the ground and is shoved on.
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/missions/actions/krTrafficManager.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTrafficTestGame.h"

#include <gtest/gtest.h>

namespace
{
class CrashListener : public krMessageReceiver
{
    KR_CLASS(CrashListener, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<CrashListener>& messages)
    {
        messages.Handle<krEntityKilled, &CrashListener::OnKilled>();
    }
    std::vector<krEntityKilledData> kills;

private:
    void OnKilled(const krEntityKilledData& kill) { kills.push_back(kill); }
};

// The driving rig's world, with one player whose camera stands beside the
// crash, so the wreck is seen and kept.
class CrashGame : public krNoRunningGame
{
public:
    explicit CrashGame(krPhysicsWorld& world) : world_(world) { camera.position = {10.0f, 2.0f, 0.0f, 0.0f}; }
    CrashGame(const CrashGame&) = delete;
    CrashGame& operator=(const CrashGame&) = delete;

    krPhysicsWorld* GetPhysicsWorld() const override { return &world_; }
    int32_t GetPlayerSlotCount() const override { return 1; }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override { return slot == 0 ? &camera : nullptr; }

    mutable krEntityCamera camera{nullptr};

private:
    krPhysicsWorld& world_;
};

// multicore: the collision pass on four workers, whose touches only mark.
void CrashIntoTraffic(bool multicore)
{
    DrivingRig rig(multicore);
    CrashGame game(rig.game.world);
    krNewCar& car = rig.AddSceneCar({0.0f, 1.2f, 0.0f, 0.0f});
    krCarInternals::Inputs(car).controls.Brake = 0.0f;
    krCarInternals::Inputs(car).controls.Gear = 1;
    krCarInternals::Inputs(car).controls.Throttle = 1.0f;

    auto managerOwned = std::make_unique<krTrafficManager>();
    auto* manager = managerOwned.get();
    manager->context = &game;
    rig.scene->AddEntity(std::move(managerOwned));
    auto* listener = krAddToScene(*rig.scene, std::make_unique<CrashListener>());
    manager->links = {listener->GetEntityId()};
    const std::unique_ptr<krCarNet> net =
        MakeTrafficTestNet({{{-50, 0, 0}, {1}}, {{50, 0, 0}, {2, 3}}, {{0, 0, 50}, {0}}, {{0, 0, -50}, {0}}});
    krTraffic& traffic = manager->traffic;
    traffic.Build(TrafficTestModels({1.0f, 0.75f, 2.2f}), net.get());
    traffic.frameCount = 1;
    manager->active = 1;
    krTrafficCar& target = *traffic.freeCars.back();
    traffic.freeCars.pop_back();
    krTrafficRoute& route = traffic.network.routes[0];
    // Across the car's way, a hand's breadth above the ground.
    traffic.PlaceCar(target, {0.0f, 1.0f, -12.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, route, route.last);
    rig.game.world.AddGeometry(target.geometry.get());

    int32_t steps = 0;
    while (!target.hit && steps++ < 600)
        rig.Step(1);
    ASSERT_EQ(target.hit, 1) << "driven " << car.Body().GetPosition().z;
    ASSERT_EQ(listener->kills.size(), 1u);
    EXPECT_EQ(listener->kills[0].killer, car.GetEntityId());
    EXPECT_EQ(listener->kills[0].killed, manager->GetEntityId());

    const float dt = 1.0f / 60.0f;
    krUpdateData update{{dt, 1.0f / dt, 1}, 0};
    krSendMessage<krUpdate>(*manager, update);
    ASSERT_NE(traffic.activeHead, nullptr);
    EXPECT_EQ(traffic.network.routes[0].carsHead, nullptr);
    const krBody& wreck = *traffic.activeHead->body;
    const krVertex start = wreck.GetPosition();
    float lowest = start.y;
    for (int32_t n = 0; n < 90; ++n)
    {
        rig.Step(1);
        krSendMessage<krUpdate>(*manager, update);
        ASSERT_NE(traffic.activeHead, nullptr) << "kept while seen";
        lowest = std::min(lowest, wreck.GetPosition().y);
    }
    const krVertex end = wreck.GetPosition();
    EXPECT_LT(lowest, start.y - 0.2f) << "falls";
    EXPECT_GT(lowest, 0.5f) << "onto the ground, not through it";
    // The car drives along -z.
    EXPECT_LT(end.z, start.z - 1.0f) << "slides on, shoved along the car's way";
    EXPECT_EQ(listener->kills.size(), 1u) << "one kill";
}
} // namespace

TEST(TrafficCrash, ACarDrivenIntoATrafficCarWrecksItAndTheWreckFallsAndSlides)
{
    CrashIntoTraffic(false);
}

TEST(TrafficCrashThreads, TheSameWithTheCollisionPassOnWorkers)
{
    CrashIntoTraffic(true);
}
