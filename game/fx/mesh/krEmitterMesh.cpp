/*
 * Simulates a mesh thrown by an emitter. Each update changes its velocity under gravity, spins it,
 * moves it and runs its life down. The visibility test uses its world box, and the render step
 * skips views owned by an entity.
 */
#include "game/fx/mesh/krEmitterMesh.h"

#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"

#include <cmath>

krEmitterMesh::krEmitterMesh(krRunningGame& game, std::unique_ptr<krMeshInterface> mesh)
{
    SetMesh(nullptr, std::move(mesh));
    GetParams().SetParent(game.GetWorldParams());
}

void krEmitterMesh::OnUpdate(const krUpdateData& update)
{
    const float dt = update.stepTime;
    const krVertex& v0 = GetVelocity();
    // The new velocity, not the old one, moves the translation below.
    const krVertex v{v0.x + gravity.x * dt, v0.y + gravity.y * dt, v0.z + gravity.z * dt, v0.w};
    // The spin is a half-angle quaternion: a rollSpeed of 2 and a dt of 0.5 give h = 0.5, which is
    // a turn of 1 radian.
    const float h = rollSpeed * dt * 0.5f;
    const float s = std::sin(h);
    const krQuaternion spin{rollAxis.x * s, rollAxis.y * s, rollAxis.z * s, std::cos(h)};
    const krMatrix34 m = GetMatrix();
    const krVertex t = m.GetTranslation();
    // The spin is multiplied on the right of the current rotation, so the axis stays in the mesh's
    // own frame.
    const krMatrix34 moved = krMatrix34::FromRotation(m.GetRotation() * spin.ToMatrix(),
                                                      {t.x + v.x * dt, t.y + v.y * dt, t.z + v.z * dt, 0.0f});
    // The angular velocity is reported as the axis scaled by the speed.
    SetOrientation(&moved, 1, v, rollAxis * rollSpeed);
    life -= dt;
    // NaN never runs out on its own; it counts as used up.
    if (!(life > 0.0f)) Release(false);
}

void krEmitterMesh::OnVisTest(krVisTest& test)
{
    // Without a camera the test's visible value is left as it was.
    if (test.camera) test.visible = test.camera->IsBoxVisible(GetWorldBox()) != 0 ? 1 : 0;
}

void krEmitterMesh::OnRender(const krRenderContext& render)
{
    if (render.viewOwnerId != 0) return;
    krAdvancedMesh::OnRender(render, nullptr);
}
