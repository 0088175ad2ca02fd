// One update step of 512 thrown emitter meshes (falling and spinning, each
// reached through an update listener list, as the world steps them), beside the same number of
// bare mesh entities moved by a plain loop doing the same motion (goal: a
// ratio of at most 1.5). The ratio shows what the message dispatch and the
// entity add to the motion itself.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/scene/krListenerList.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMesh.h"
#include "game/base/krRunningGame.h"
#include "game/fx/mesh/krEmitterMesh.h"
#include "tests/support/krSceneTestEntity.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kEmitterMeshes = 512;
constexpr float kEmitterMeshStep = 1.0f / 60.0f;
const krVertex kEmitterMeshGravity{0.0f, -9.8f, 0.0f, 0.0f};
const krVertex kEmitterMeshAxis{0.0f, 0.6f, 0.8f, 0.0f};
constexpr float kEmitterMeshSpin = 3.0f;

class EmitterMeshScene : public krScene
{
public:
    EmitterMeshScene() : krScene(1) {}
    uint32_t NextId() override { return TakeNextId(); }
};

// Each entity placed apart, moving up, in a scene of its own.
template <class Entity>
std::vector<Entity*> PlaceEmitterMeshes(krScene& scene, std::unique_ptr<Entity> (*make)())
{
    std::vector<Entity*> entities;
    for (int i = 0; i < kEmitterMeshes; ++i)
    {
        std::unique_ptr<Entity> entity = make();
        const krMatrix34 at =
            krMatrix34::FromRotation(krMatrix33::Identity, {float(i % 32), 0.0f, float(i / 32), 0});
        entity->SetOrientation(&at, 1, {0.0f, 20.0f, 0.0f, 0.0f}, {});
        entities.push_back(krAddToScene(scene, std::move(entity)));
    }
    return entities;
}

std::unique_ptr<krEmitterMesh> MakeThrownEmitterMesh()
{
    auto mesh = std::make_unique<krEmitterMesh>(NoRunningGame(), std::make_unique<krMesh>());
    mesh->gravity = kEmitterMeshGravity;
    mesh->rollAxis = kEmitterMeshAxis;
    mesh->rollSpeed = kEmitterMeshSpin;
    mesh->life = 1e30f;
    return mesh;
}

std::unique_ptr<krAdvancedMesh> MakeBareEmitterMesh()
{
    return std::make_unique<krAdvancedMesh>(nullptr, std::make_unique<krMesh>());
}

void OursEmitterMeshStep(benchmark::State& state)
{
    auto* scene = new EmitterMeshScene;
    krListenerList updates;
    updates.AddMessageId(krUpdate::ClassId);
    updates.SetDeferDeletes(true);
    scene->AddListener(&updates);
    const std::vector<krEmitterMesh*> meshes = PlaceEmitterMeshes(*scene, &MakeThrownEmitterMesh);
    krUpdateData update{};
    update.stepTime = kEmitterMeshStep;
    const krVertex before = meshes.back()->GetMatrix().GetTranslation();
    updates.Send<krUpdate>(update);
    const krVertex after = meshes.back()->GetMatrix().GetTranslation();
    const bool moved = updates.GetMembers().size() == size_t(kEmitterMeshes) && after.y != before.y;
    for (auto _ : state)
    {
        if (!moved) break;
        updates.Send<krUpdate>(update);
    }
    state.SetItemsProcessed(state.iterations() * kEmitterMeshes);
    scene->RemoveListener(&updates);
    scene->Destroy();
    if (!moved) state.SkipWithError("the update did not move every mesh");
}

// What the plain loop keeps of each mesh beside it, as the emitter mesh keeps
// it in its fields, so the loop reads it from memory as the entity does.
struct BareEmitterMeshMotion
{
    krAdvancedMesh* mesh;
    krVertex gravity;
    krVertex axis;
    float spin;
};

void BaselineEmitterMeshStep(benchmark::State& state)
{
    auto* scene = new EmitterMeshScene;
    std::vector<BareEmitterMeshMotion> moving;
    for (krAdvancedMesh* mesh : PlaceEmitterMeshes(*scene, &MakeBareEmitterMesh))
        moving.push_back({mesh, kEmitterMeshGravity, kEmitterMeshAxis, kEmitterMeshSpin});
    krUpdateData update{};
    update.stepTime = kEmitterMeshStep;
    benchmark::DoNotOptimize(update);
    for (auto _ : state)
        for (const BareEmitterMeshMotion& m : moving)
        {
            const float dt = update.stepTime;
            const krVertex v = m.mesh->GetVelocity() + m.gravity * dt;
            const float h = m.spin * dt * 0.5f;
            const krVertex a = m.axis * std::sin(h);
            const krMatrix34 placed = m.mesh->GetMatrix();
            const krVertex t = placed.GetTranslation() + v * dt;
            const krMatrix34 moved = krMatrix34::FromRotation(
                placed.GetRotation() * krQuaternion{a.x, a.y, a.z, std::cos(h)}.ToMatrix(), t);
            m.mesh->SetOrientation(&moved, 1, v, m.axis * m.spin);
        }
    state.SetItemsProcessed(state.iterations() * kEmitterMeshes);
    scene->Destroy();
}

BENCHMARK(OursEmitterMeshStep)->Name("an update step of 512 emitter meshes/ours");
BENCHMARK(BaselineEmitterMeshStep)->Name("an update step of 512 emitter meshes/baseline");
} // namespace

RUVEX_BENCHMARK_MAIN();
