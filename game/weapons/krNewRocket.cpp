/*
 * Spawns rockets and runs them. SpawnRocket copies a launcher's record, clones its model, and sets
 * position, aim, target and life; scene entry gives the box to physics and the model to the mesh.
 * Each Update counts down life and out-of-view time, then either carries out a requested explosion
 * or homes and flies using krRocketFlight. Contacts and damage only request an explosion: Explode
 * sets a flag and disables the box, and the next Update sends the damage, adds the explosion and
 * releases the rocket. knownSides_ is filled by IsEnemy and read by the pair test.
 */
#include "game/weapons/krNewRocket.h"

#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMesh.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"
#include "game/fx/core/krNewExplosion.h"
#include "game/weapons/krWeaponTargets.h"

#include <memory>

namespace
{
// The model's box, or that of its last sub-mesh named "rocket...", stretched:
// the box reaches well past the nose so that fast rockets do not skip targets.
krVertex RocketBoxHalfExtents(const krMesh& model)
{
    // The whole model's bounds are the default.
    krVertex half = model.GetBounds().halfExtents;
    for (int32_t i = 0; i < model.GetSubMeshCount(); ++i)
    {
        const krSubMesh& sub = *model.GetSubMesh(i);
        // Later matches overwrite earlier ones, so the last "rocket" sub-mesh wins.
        if (sub.name.StartsWithW(u"rocket")) half = sub.geometryHalfExtents;
    }
    // For example, half extents (1, 1, 2) become (2, 2, 16).
    return {2.0f * half.x, 2.0f * half.y, 8.0f * half.z, 0.0f};
}
} // namespace

krNewRocket::krNewRocket(krRunningGame& game, const krRocketParams& launcher, std::unique_ptr<krMesh> model)
    : parameters(launcher), game_(game), model_(std::move(model))
{
    GetParams().SetParent(game.GetWorldParams());
    box.SetCategoryBits(kCategory);
    box.SetCollideBits(kCollide);
    box.flags |= krGeometry::Query;
    // Cull tests and contacts on the box reach this rocket.
    box.receiver = this;
    // Without a model the box keeps its 1-unit half extents.
    if (model_) box.SetHalfExtents(RocketBoxHalfExtents(*model_));
}

std::unique_ptr<krNewRocket> SpawnRocket(krRunningGame& game, const krVertex& position,
                                         const krQuaternion& orientation, float speed,
                                         const krVertex& aimDirection, int32_t targetId, int32_t ownerId,
                                         float lifetime, int32_t launcherId, int32_t fireType)
{
    const krRocketParams* launcher = FindRocketParams(game, launcherId);
    // No record answers a launcher that is out of a scene.
    if (!launcher) return nullptr;
    // The clone now: the launcher may leave its scene, and free its model,
    // before the rocket enters one.
    std::unique_ptr<krMesh> model = launcher->mesh ? launcher->mesh->Clone() : nullptr;
    // The rocket keeps its own copy of the record, so later launcher changes do not reach it.
    auto rocket = std::make_unique<krNewRocket>(game, *launcher, std::move(model));
    rocket->box.SetPosition(position);
    rocket->box.SetQuaternion(orientation);
    rocket->speed = speed;
    rocket->desiredDirection = {aimDirection.x, aimDirection.y, aimDirection.z, aimDirection.w};
    rocket->targetId = targetId;
    rocket->ownerId = ownerId;
    // Doubled, so a lifetime of 5 gives 10 s.
    rocket->lifeLeft = 2.0f * lifetime;
    rocket->launchPosition = position;
    // A negative fire type becomes 0, straight flight.
    rocket->fireType = fireType < 0 ? 0 : fireType;
    return rocket;
}

void krNewRocket::Explode(int32_t hit)
{
    explodeRequested = true;
    hitId = hit;
    // The disabled box reports no further contacts while the explosion waits for Update.
    box.Disable();
}

void krNewRocket::OnGameReset(const krSignalData&)
{
    Release(false);
}

void krNewRocket::OnDamage(krDamageMessageData&)
{
    // Once exploded, further damage is ignored.
    if (!exploded) Explode(0);
}

void krNewRocket::OnSceneAdd(const uint8_t& payload)
{
    SendGeometryToWorld(GetOwnerScene(), krGeometryAdd::ClassId, &box);
    // The first add moves the model into the mesh; later adds find model_ empty.
    if (model_) SetMesh(nullptr, std::move(model_));
    faderId_ = GetParams().AddParam(krString(u"AlphaFader"), 0, true, false);
    AddSubEntities(payload);
}

void krNewRocket::OnSceneDel(const uint8_t& payload)
{
    SendGeometryToWorld(GetOwnerScene(), krGeometryDel::ClassId, &box);
    RemoveSubEntities(payload);
}

void krNewRocket::Update(const krUpdateData& update)
{
    const float dt = update.stepTime;
    // Life is checked first, so a rocket that expires leaves silently even with an explosion
    // pending.
    lifeLeft -= dt;
    if (lifeLeft < 0.0f) return Release(false);
    // Uses the timer from earlier steps and inView from the last render; with the limit of 3,
    // about three seconds unseen.
    if (parameters.destroyOnInvisible && timeOutOfView > kOutOfViewLimit && !inView) return Release(false);
    timeOutOfView = inView ? 0.0f : timeOutOfView + dt;
    if (explodeRequested) return CarryOutExplosion();

    const krVertex p = box.GetPosition();
    // Homing starts only above speed 10.
    if (speed > 10.0f) Home(p, dt);
    // Read after homing, so Fly uses the turned nose, column 2.
    const krMatrix33 rotation = box.GetRotation();
    const krVertex next = Fly(p, rotation.GetColumn(2), dt);
    box.SetPosition(next);
    const krMatrix34 placement = krMatrix34::FromRotation(rotation, next);
    SetOrientation(&placement, 1, krVertex{}, krVertex{});
}

void krNewRocket::CarryOutExplosion()
{
    krDamageMessageData damage;
    damage.source = ownerId;
    // Flat damage of kind 5, not scaled by speed.
    damage.amount = parameters.baseDamage * parameters.damageMultiplier;
    damage.kind = 5;
    damage.position = box.GetPosition();
    krScene* scene = GetOwnerScene();
    // Only the entity hit gets damage, and only if the scene still holds it; the explosion effect
    // is added either way.
    if (krMessageReceiver* hit = scene ? scene->GetEntity(hitId) : nullptr)
        krSendMessage<krDamageMessage>(*hit, damage);
    if (scene)
        scene->AddLocalEntity(std::make_unique<krNewExplosion>(game_, damage.position, hitId, ownerId,
                                                               parameters.explosionName));
    // Set before release, so damage or contacts arriving later request nothing more.
    exploded = true;
    Release(false);
}

void krNewRocket::OnVisTest(krVisTest& test)
{
    // Never culled here; OnRender measures the view itself.
    test.visible = 1;
}

void krNewRocket::OnRender(const krRenderContext& render)
{
    GetParams().SetFloat(faderId_, 1.0f);
    krAdvancedMesh::OnRender(render, nullptr);
    // Without a camera inView keeps its last value.
    if (!render.camera) return;
    const krVertex p = box.GetPosition();
    bool inside = true;
    for (int i = 0; i < 6; ++i)
    {
        const krFrustumPlane& plane = render.camera->planes[i];
        // In view only on the positive side of all six frustum planes.
        inside = inside && Dot(plane.normal, p) - plane.distance > 0.0f;
    }
    inView = inside;
}

bool krNewRocket::IsEnemy(int32_t entityId)
{
    if (entityId == ownerId) return false;
    const int32_t side = AskTargetSide(GetOwnerScene(), entityId, 0);
    // Cached here so the pair test can read the side without asking.
    knownSides_[entityId] = side;
    return side != parameters.side;
}

void krNewRocket::OnCollisionCull(krCollisionCullData& cull)
{
    // No questions from here: the pass may run on several threads. A side the
    // main thread has not seen yet lets the pair be tested; the contact decides.
    krMessageReceiver* other = cull.otherGeometry ? cull.otherGeometry->GetReceiver(0) : nullptr;
    const int32_t otherId = other ? other->GetEntityId() : 0;
    const auto known = knownSides_.find(otherId);
    const bool friendly =
        otherId == ownerId || (known != knownSides_.end() && known->second == parameters.side);
    // A side not yet cached counts as not friendly, so the pair is tested.
    cull.collide = !exploded && GetOwnerScene() && !friendly;
}

void krNewRocket::OnContact(krContact& contact)
{
    const uint32_t category = contact.otherGeometry ? contact.otherGeometry->GetCategoryBits() : 0;
    // Contacts with category bits 0x30 are ignored and keep being offered.
    if ((category & 0x30) != 0) return;
    contact.createJoint = false;
    contact.keepOffering = false;
    const int32_t otherId = contact.otherReceiver ? contact.otherReceiver->GetEntityId() : 0;
    // A box outside any world is decided on the spot.
    if (!box.world) return ExplodeOnEnemy(otherId);
    krScene* scene = GetOwnerScene();
    const int32_t selfId = GetEntityId();
    // Ids are captured so the deferred work can confirm the scene still maps selfId to this rocket
    // before using it.
    box.world->RunOnMainThread(
        [this, scene, selfId, otherId]
        {
            // Still this rocket: nothing runs between the pass and this work,
            // but the check costs nothing.
            if (scene && krScene::GetEntity(scene, selfId) == this) ExplodeOnEnemy(otherId);
        });
}

void krNewRocket::ExplodeOnEnemy(int32_t entityId)
{
    // IsEnemy both asks for the side and caches it.
    if (!exploded && GetOwnerScene() && IsEnemy(entityId)) Explode(entityId);
}
