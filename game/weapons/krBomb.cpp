/*
 * Runs the bomb's flight, hit handling and explosion, and the launcher that spawns bombs. On each
 * update the bomb burns its fuse, steps velocity and position with Fly, turns its box to face
 * along the velocity, then runs the box's own collision probe. OnContact only records hits made
 * during that probe, so Explode, which releases the bomb, runs after Collide has returned. The
 * launcher counts its reload down each step. In Fire it builds a bomb from the muzzle record and
 * adds it to its scene, arming the reload only when the scene takes the bomb.
 */
#include "game/weapons/krBomb.h"

#include "engine/core/math/krMathOrientation.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"
#include "game/weapons/krWeaponTargets.h"

#include <cmath>
#include <memory>

namespace
{
const char16_t* const kBombModel = u"Models\\Bomb.KRM";

// The whole model's box, or that of its last sub-mesh named "Bomb..."; a model
// that did not load keeps the unit box.
krVertex BombHalfExtents(const krMesh& model)
{
    if (model.GetSubMeshCount() == 0) return {1.0f, 1.0f, 1.0f, 0.0f};
    krVertex half = model.GetBounds().halfExtents;
    for (int32_t i = 0; i < model.GetSubMeshCount(); ++i)
    {
        const krSubMesh& sub = *model.GetSubMesh(i);
        if (sub.name.StartsWithW(u"Bomb")) half = sub.geometryHalfExtents;
    }
    return half;
}
} // namespace

krBomb::krBomb(krRunningGame& game, const krVertex& position, const krQuaternion& rotation, const krVertex& v,
               int32_t owner, float fuseTime)
    : ownerId(owner), game_(game), velocity(v), fuse(fuseTime)
{
    box.receiver = this;
    box.SetCategoryBits(kCategory);
    box.SetCollideBits(kCollide);
    // Tested only by its own probe.
    box.Disable();
    box.flags |= krGeometry::Query;
    mesh_ = std::make_unique<krMesh>(krString(kBombModel), krString(), 1);
    mesh_->SetParent(game.GetWorldParams());
    // The box gets the model's size only after the mesh is loaded; until then it keeps the unit
    // box from its initialiser.
    box.SetHalfExtents(BombHalfExtents(*mesh_));
    box.SetPosition(position);
    box.SetQuaternion(rotation);
}

krBomb::~krBomb() = default;

void krBomb::OnGameReset(const krSignalData&)
{
    Release(true);
}

void krBomb::OnSceneAdd()
{
    SendGeometryToWorld(GetOwnerScene(), krGeometryAdd::ClassId, &box);
    // Without an audio device the bomb is still added, silently; the launch sound plays at the
    // box's start position, at the effects group's volume.
    if (krAudio* audio = game_.GetAudio())
        audio->PlayTempSound(krString(u"Bomb_Fire.WAV"), box.GetPosition(), 50.0f, 250.0f,
                             EffectsVolumeGroup().GetVolume(), nullptr);
}

void krBomb::OnSceneDel()
{
    SendGeometryToWorld(GetOwnerScene(), krGeometryDel::ClassId, &box);
}

void krBomb::Fly(krVertex& v, krVertex& p, float t)
{
    // An explicit Euler step: velocity first, then position with the new velocity. With t = 0.1
    // and v = (100, 0, 0), v becomes (97, -35.316, 0) and the position moves by (9.7, -3.5316, 0).
    v.x = v.x - t * kDrag * v.x;
    v.y = v.y - kGravity * t;
    v.z = v.z - t * kDrag * v.z;
    p.x += t * v.x;
    p.y += t * v.y;
    p.z += t * v.z;
}

void krBomb::OnUpdate(const krUpdateData& update)
{
    const float t = update.stepTime;
    fuse -= t;
    // A burnt fuse explodes with hit id 0, before the bomb moves this step.
    if (fuse < 0.0f) return Explode(0);
    krVertex p = box.GetPosition();
    Fly(velocity, p, t);
    const float length =
        std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    // A zero velocity has no direction, so the nose points along -z instead of dividing by zero.
    const krVertex d = length == 0.0f
                           ? krVertex{0.0f, 0.0f, -1.0f, 0.0f}
                           : krVertex{velocity.x / length, velocity.y / length, velocity.z / length, 0.0f};
    krQuaternion q;
    q.FromMatrix(OrientationFromDirection(d));
    box.SetPosition(p);
    box.SetQuaternion(q);
    // probing_ tells OnContact that its contacts come from inside this Collide call, so it only
    // records the hit.
    probing_ = true;
    box.Collide();
    probing_ = false;
    // The recorded hit explodes here, after Collide has returned, because Explode releases the
    // bomb.
    if (hitPending_) Explode(pendingHitId_);
}

void krBomb::OnVisTest(krVisTest& test)
{
    // Without a camera, the test's visible value stays as it came.
    if (test.camera) test.visible = test.camera->IsBoxVisible(box.GetBoundingBox()) != 0 ? 1 : 0;
}

void krBomb::OnRender(const krRenderContext& render)
{
    mesh_->DrawOne(box.GetTransform(), render.pass, render.style);
}

void krBomb::OnContact(krContact& contact)
{
    // For every contact, whatever follows, no joint is made and no further contacts of the pair
    // are offered.
    contact.createJoint = false;
    contact.keepOffering = false;
    if (!GetOwnerScene()) return;
    const int32_t otherId = contact.otherReceiver ? contact.otherReceiver->GetEntityId() : 0;
    // The dropping vehicle never sets off its own bomb, and only the first hit of a probe is kept.
    if (otherId == ownerId || hitPending_) return;
    // A contact from outside the bomb's own probe explodes at once.
    if (!probing_) return Explode(otherId);
    hitPending_ = true;
    pendingHitId_ = otherId;
}

void krBomb::Explode(int32_t hitId)
{
    // Further contacts of the same probe find the bomb gone.
    if (exploded) return;
    exploded = true;
    krScene* scene = GetOwnerScene();
    // An explosion is left at the bomb's position only when SendBlastDamage returns false.
    if (!SendBlastDamage(scene, hitId, ownerId, kDamage))
        LeaveExplosion(game_, scene, box.GetPosition(), hitId, ownerId, krString(u"FX\\Explosion.xml"));
    Release(true);
}

krBombLauncher::krBombLauncher(krRunningGame& game)
    : game_(game), model_(std::make_unique<krMesh>(krString(kBombModel), krString(), 1))
{
}

krBombLauncher::~krBombLauncher() = default;

void krBombLauncher::OnUpdate(const krUpdateData& update)
{
    reloadTimer -= update.stepTime;
}

void krBombLauncher::SetTarget(const krTurretTargetData& turretTarget)
{
    target = turretTarget.target;
}

void krBombLauncher::Fire(krTurretFireData& fire)
{
    // A launcher that is still reloading ignores the record and leaves fired as it was.
    if (reloadTimer > 0.0f) return;
    const float* p = fire.muzzlePosition;
    const float* q = fire.muzzleRotation;
    const float* v = fire.velocity;
    auto bomb = std::make_unique<krBomb>(
        game_, krVertex{p[0], p[1], p[2], 0.0f}, krQuaternion{q[0], q[1], q[2], q[3]},
        krVertex{v[0], v[1], v[2], v[3]}, owner ? owner->GetEntityId() : 0, kFuse);
    krScene* scene = GetOwnerScene();
    // Without a scene, or when the scene refuses the bomb, neither the reload nor fired is set, so
    // the next fire record tries again.
    if (!scene || scene->AddLocalEntity(std::move(bomb)) == 0) return;
    // The next bomb can go once OnUpdate has counted these 0.25 seconds down to 0 or below.
    reloadTimer = kReloadTime;
    fire.fired = 1;
}
