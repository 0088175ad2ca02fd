// One update step of 512 physics meshes and 128 homing meshes among 32 cars in
// one scene, against a plain loop that makes the same body calls and the same
// car-distance tests on the same bodies directly.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "game/carattach/emitters/krPhysicsMeshEmitter.h"
#include "game/carattach/krMeshObjectKinds.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/carattach/emitters/RockContainer.h"
#include "tests/support/krBareCar.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldOwner.h"

#include <memory>
#include <vector>

namespace
{

// Throw appends the physics meshes first and the homing meshes second, so meshes[0..511] are
// physics meshes and meshes[512..639] are homing ones; the plain loop relies on this split.
constexpr int kPhysicsMeshes = 512;
constexpr int kHomingMeshes = 128;
constexpr int kThrownMeshesCars = 32;

// Cars far apart but for the last, which every homing mesh is close to, so
// each homing mesh tests every car. Everything floats and lives for ever.
struct Thrown
{
    // Mesh kinds are registered and the car class indexed before anything is added to the scene,
    // and the cars are placed before any mesh is thrown.
    Thrown()
    {
        RegisterMeshObjectKinds();
        scene->SetSceneReceiver(&owner);
        scene->IndexClass(krNewCar::ClassId);
        for (int i = 0; i < kThrownMeshesCars; ++i)
        {
            std::unique_ptr<krNewCar> car = NewBareCar(NoRunningGame());
            krCarInternals::Body(*car).Create(&owner.world);
            // Car i = 9 goes to (1060, 0, 60) and the last car to (128, 0, 128), beside the mesh
            // grid that starts at (128, 2, 128); cars 0 to 30 all have x of at least 1000, so no
            // mesh comes within the 2000 squared-distance test of them.
            krCarInternals::Body(*car).SetPosition(
                i + 1 == kThrownMeshesCars ? krVertex{128, 0, 128, 0}
                                           : krVertex{1000.0f + float(i % 8) * 60, 0, float(i / 8) * 60, 0});
            cars.push_back(krAddToScene(*scene, std::move(car)));
        }
        Throw(PhysicsMeshEmitter<krSphereGeometry>(game), kPhysicsMeshes);
        Throw(HomingMeshEmitter<krSphereGeometry>(game), kHomingMeshes);
    }
    ~Thrown() { scene->Destroy(); }
    // Every mesh thrown with its body in the world, every car made.
    bool Ready() const
    {
        // A count mismatch means a spawn or a car failed, and the two benchmarks would then time
        // different work.
        if (meshes.size() != size_t(kPhysicsMeshes + kHomingMeshes) ||
            cars.size() != size_t(kThrownMeshesCars))
            return false;
        for (krPhysicsMeshBase* mesh : meshes)
            if (!mesh || !mesh->HasBody()) return false;
        return true;
    }

    template <class Kind> void Throw(Kind kind, int count)
    {
        // Friction0 and Friction1 match the 0.1 and 0.01 drag coefficients in PlainPhysics, and
        // the huge TTL keeps every mesh alive for the whole run.
        kind.Container.Bind(game, "Rocks");
        kind.Gravity = false;
        kind.Friction0 = 0.1f;
        kind.Friction1 = 0.01f;
        kind.TtlMin = kind.TtlMax = 1e30f;
        for (int i = 0; i < count; ++i)
        {
            // Meshes are laid out 16 per row: i = 17 lands at (129, 2, 129). Both throws start at
            // the same corner, so homing meshes share spots with the first physics meshes.
            kind.Spawn(scene, {128.0f + float(i % 16), 2.0f, 128.0f + float(i / 16), 0}, {}, {1, 0, 0, 0},
                       {});
            // This assumes the entity just spawned took the id right before GetNextId.
            meshes.push_back(
                static_cast<krPhysicsMeshBase*>(scene->GetEntity(int32_t(scene->GetNextId() - 1))));
        }
    }

    // The rocks' game, where the meshes are thrown.
    TestRunningGame game;
    // Members are built in declaration order, so game exists before rockContainer and owner use
    // it.
    RockContainer rockContainer{game};
    TestWorldOwner owner;
    ThrowScene* scene = new ThrowScene;
    std::vector<krNewCar*> cars;
    std::vector<krPhysicsMeshBase*> meshes;
};

void UpdateStep(benchmark::State& state)
{
    Thrown thrown;
    if (!thrown.Ready()) return state.SkipWithError("the meshes were not thrown into the world");
    krUpdateData update{};
    update.stepTime = 1.0f / 60;
    for (auto _ : state)
        thrown.scene->Broadcast<krUpdate>(update);
}

// The drag and the transform copy of one mesh.
void PlainPhysics(krBody& body, krAdvancedMesh& mesh)
{
    const krVertex v = body.GetLinearVelocity();
    const float q = v.x * v.x + v.y * v.y + v.z * v.z;
    // Near-zero speeds give 0, which avoids inverting the inverse square root of zero. For v = (3,
    // 4, 0), q = 25 and speed ≈ 5, so the x force is about -0.1·3 - 0.01·5·3 = -0.45.
    const float speed = q <= 0.00001f ? 0.0f : 1.0f / krFastInverseSqrt(q);
    body.AddForce({-0.1f * v.x - 0.01f * speed * v.x, -0.1f * v.y - 0.01f * speed * v.y,
                   -0.1f * v.z - 0.01f * speed * v.z, 0.0f});
    const krMatrix34 transform = body.GetTransform();
    mesh.SetOrientation(&transform, 1, v, body.GetAngularVelocity());
}

void ThrownMeshesPlainLoop(benchmark::State& state)
{
    Thrown thrown;
    if (!thrown.Ready()) return state.SkipWithError("the meshes were not thrown into the world");
    // Declared outside the timed loop, so refilling it for each homing mesh reuses its storage.
    std::vector<krMessageReceiver*> cars;
    for (auto _ : state)
    {
        for (int i = 0; i < kPhysicsMeshes; ++i)
            PlainPhysics(thrown.meshes[size_t(i)]->Body(), *thrown.meshes[size_t(i)]);
        for (int i = kPhysicsMeshes; i < kPhysicsMeshes + kHomingMeshes; ++i)
        {
            krBody& body = thrown.meshes[size_t(i)]->Body();
            const krVertex p = body.GetPosition();
            // This is the heading kept when no car passes the distance test.
            krVertex direction{0, 0, -1, 0};
            cars.clear();
            cars.insert(cars.end(), thrown.cars.begin(), thrown.cars.end());
            for (krMessageReceiver* entity : cars)
            {
                const krVertex d = static_cast<krNewCar*>(entity)->Body().GetPosition() - p;
                // The first car in list order within √2000 ≈ 44.7 wins. With this layout that is
                // only the last car, so each homing mesh tests all 32 cars.
                if (d.x * d.x + d.y * d.y + d.z * d.z < 2000.0f)
                {
                    direction = d.Normalized();
                    break;
                }
            }
            const float speed = body.GetLinearVelocity().Length();
            body.SetLinearVelocity(direction * speed);
            body.SetRotation(OrientationFromDirection(direction * -1.0f));
            PlainPhysics(body, *thrown.meshes[size_t(i)]);
        }
    }
}

// The lambda runs during static initialisation, so both benchmarks are registered before main
// runs.
const bool kThrownMeshesRegistered = []
{
    benchmark::RegisterBenchmark("UpdateStep/512_physics_128_homing_32_cars/ours", UpdateStep)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("UpdateStep/512_physics_128_homing_32_cars/baseline", ThrownMeshesPlainLoop)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace

RUVEX_BENCHMARK_MAIN();
