// One world step with 8 cars driving circles and 512 bullets and 64 homing
// rockets in flight, beside the same world with its cars alone (goal: at most
// 2, the projectiles costing at most what the cars cost). Spent bullets are
// fired again, so the count holds; the rockets home on the cars but are of
// their side and fly through them.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/math/krRandom.h"
#include "engine/mesh/krMesh.h"
#include "game/base/krRunningGame.h"
#include "game/weapons/krNewBullet.h"
#include "game/weapons/krNewRocket.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krTestWorldDoor.h"
#include "tools/mesh/MeshWriter.h"

#include <memory>
#include <vector>

namespace
{

constexpr int32_t kProjectileCars = 8;
constexpr int32_t kBullets = 512;
constexpr int32_t kRockets = 64;
constexpr int32_t kLauncher = 5;
constexpr float kProjectileStep = 1.0f / 60.0f;

class ProjectileWorld
{
public:
    explicit ProjectileWorld(bool projectiles)
    {
        rig.scene->SetSceneReceiver(&door);
        for (int32_t i = 0; i < kProjectileCars; ++i)
        {
            krNewCar& car = rig.AddSceneCar({float(i % 4) * 30.0f - 45.0f, 0.7f, float(i / 4) * 30.0f, 0.0f});
            krCarInternals::Inputs(car).controls.Brake = 0.0f;
            krCarInternals::Inputs(car).controls.Gear = 1;
            krCarInternals::Inputs(car).controls.Throttle = 1.0f;
            krCarInternals::Inputs(car).controls.Steering = 0.5f;
        }
        rig.Step(30);
        if (!projectiles) return;
        // Kept loaded, as the chain gun keeps it, so that bullets share it.
        const std::vector<uint8_t> mesh = meshfile::WriteMesh(meshfile::ExampleMesh());
        rig.files.Put(u"Bullet.KRM", std::string(mesh.begin(), mesh.end()));
        bulletMesh = std::make_unique<krMesh>(bulletParameters.meshName);
        launcher.launcherId = kLauncher;
        launcher.maximumVelocity = 200.0f;
        launcher.velocityLerp = 1.0f;
        launcher.homingLerp = 2.0f;
        launcher.homingLimitCosine = -1.0f;
        launcher.lifetime = 1e6f;
        launcher.side = krTargetMessageData{}.team;
        RegisterRocketParams(rig.game, &launcher);
        for (int32_t i = 0; i < kRockets; ++i)
        {
            const krVertex at{float(i % 8) * 20.0f - 70.0f, 30.0f, float(i / 8) * 20.0f - 70.0f, 0.0f};
            rig.scene->AddLocalEntity(
                SpawnRocket(rig.game, at, krQuaternion::Identity, 50.0f, {0.0f, 0.0f, 1.0f, 0.0f},
                            rig.sceneCars[size_t(i % kProjectileCars)], 0, 1e6f, kLauncher, 0));
        }
        UnregisterRocketParams(rig.game, &launcher);
        Refill();
    }

    // The projectiles leave the world through the door while it stands.
    ~ProjectileWorld() { rig.scene.reset(); }
    // Every car made and, with projectiles, all of them in flight.
    bool Ready(bool withProjectiles) const
    {
        return rig.sceneCars.size() == size_t(kProjectileCars) &&
               (!withProjectiles || projectiles.size() == size_t(kBullets + kRockets));
    }
    ProjectileWorld(const ProjectileWorld&) = delete;
    ProjectileWorld& operator=(const ProjectileWorld&) = delete;

    void Step()
    {
        std::vector<int32_t> ids = projectiles;
        krUpdateData update{{kProjectileStep, 1.0f / kProjectileStep, 1}, 0};
        for (int32_t id : ids)
            if (krMessageReceiver* projectile = rig.scene->GetEntity(id))
                krSendMessage<krUpdate>(*projectile, update);
        rig.Step(1, kProjectileStep);
        if (!projectiles.empty()) Refill();
    }

private:
    // Every bullet spent or gone is fired again from above the cars.
    void Refill()
    {
        std::erase_if(projectiles, [this](int32_t id) { return rig.scene->GetEntity(id) == nullptr; });
        int32_t bullets = 0;
        for (int32_t id : projectiles)
            bullets += rig.scene->GetEntity(id)->IsKindOf(krNewBullet::ClassId) ? 1 : 0;
        for (; bullets < kBullets; ++bullets)
        {
            const krVertex from{RandomFloat(-100.0f, 100.0f), 10.0f, RandomFloat(-100.0f, 100.0f), 0.0f};
            const krVertex toward{RandomFloat(-1.0f, 1.0f), RandomFloat(-0.2f, 0.2f),
                                  RandomFloat(-1.0f, 1.0f), 0.0f};
            projectiles.push_back(rig.scene->AddLocalEntity(
                krNewBullet::Create(NoRunningGame(), from, toward, 0, bulletParameters)));
        }
        if (projectiles.size() < size_t(kBullets + kRockets))
        {
            std::vector<krMessageReceiver*> rockets;
            rig.scene->FindAllEntitiesOfClass(rockets, krNewRocket::ClassId);
            for (krMessageReceiver* rocket : rockets)
                if (std::find(projectiles.begin(), projectiles.end(), rocket->GetEntityId()) ==
                    projectiles.end())
                    projectiles.push_back(rocket->GetEntityId());
        }
    }

    DrivingRig rig;
    TestWorldDoor door{&rig.game.world};
    krRocketParams launcher;
    krBulletParams bulletParameters;
    std::unique_ptr<krMesh> bulletMesh;
    std::vector<int32_t> projectiles;
};

void ProjectileSteps(benchmark::State& state, bool projectiles)
{
    SeedRandom(7);
    auto world = std::make_unique<ProjectileWorld>(projectiles);
    if (!world->Ready(projectiles)) return state.SkipWithError("the cars or the projectiles were not made");
    for (auto _ : state)
        world->Step();
}

void WithProjectiles(benchmark::State& state)
{
    ProjectileSteps(state, true);
}

void CarsAlone(benchmark::State& state)
{
    ProjectileSteps(state, false);
}

BENCHMARK(WithProjectiles)
    ->Name("world step of 8 cars with 512 bullets and 64 rockets/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(CarsAlone)
    ->Name("world step of 8 cars with 512 bullets and 64 rockets/baseline")
    ->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
