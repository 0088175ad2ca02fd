/*
 * Creates mines with a real physics body, handles their ageing, triggering and explosion, and
 * provides the launcher that lays them. Create builds the sphere and body and fills the mine's
 * fields before any scene sees it. OnSceneAdd registers the sphere with the world and loads the
 * model. Each update ages the mine, damps its velocity and runs the sphere's own collision probe.
 * OnContact puts off any explosion until that probe returns. Explode damages what touched the mine
 * and always leaves an explosion.
 */
#include "game/weapons/krMine.h"

#include "engine/core/scene/krScene.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"
#include "game/weapons/krWeaponFlash.h"
#include "game/weapons/krWeaponTargets.h"

#include <algorithm>
#include <memory>

std::unique_ptr<krMine> krMine::Create(krRunningGame& game, const krString& modelName,
                                       const krVertex& position, const krVertex& velocity, int32_t ownerId,
                                       float lifetime)
{
    krPhysicsWorld* world = game.GetPhysicsWorld();
    // new is used because the constructor is private, which std::make_unique could not reach.
    std::unique_ptr<krMine> mine(new krMine);
    mine->sphere.receiver = mine.get();
    mine->sphere.SetCategoryBits(kCategory);
    mine->sphere.SetCollideBits(kCollide);
    // Tested only by its own probe.
    mine->sphere.Disable();
    mine->sphere.flags |= krGeometry::Query;
    mine->sphere.SetPosition(position);
    // Without a physics world no body is created, yet its position and velocity are still set
    // below.
    if (world)
    {
        mine->body.Create(world);
        mine->body.Enable();
        mine->body.owner = mine.get();
        mine->body.SetMass(kMass);
        mine->body.SetSphereInertia(1.0f);
        mine->body.SetGeometry(&mine->sphere);
    }
    mine->GetParams().SetParent(game.GetWorldParams());
    mine->game = &game;
    mine->modelName = modelName;
    mine->body.SetPosition(position);
    mine->body.SetLinearVelocity(velocity);
    mine->ownerId = ownerId;
    mine->lifetime = lifetime;
    return mine;
}

void krMine::OnGameReset(const krSignalData&)
{
    Release(true);
}

void krMine::OnSceneAdd(const uint8_t& payload)
{
    SendGeometryToWorld(GetOwnerScene(), krGeometryAdd::ClassId, &sphere);
    LoadMesh(this, modelName, krString(), 1);
    AddSubEntities(payload);
}

void krMine::OnSceneDel(const uint8_t& payload)
{
    SendGeometryToWorld(GetOwnerScene(), krGeometryDel::ClassId, &sphere);
    RemoveSubEntities(payload);
}

krVertex krMine::Damped(const krVertex& v, float t)
{
    // The factor is clamped to 0..1. A t of 0.25 keeps three quarters of the velocity, a t of 1 or
    // more stops the mine, and a negative t leaves the velocity unchanged.
    const float k = t < 0.0f ? 0.0f : std::min(t, 1.0f);
    return {v.x + (0.0f - v.x) * k, v.y + (0.0f - v.y) * k, v.z + (0.0f - v.z) * k, 0.0f};
}

void krMine::OnUpdate(const krUpdateData& update)
{
    const float t = update.stepTime;
    age += t;
    // Reaching the lifetime explodes with hit id 0, before any damping or probing.
    if (age >= lifetime) return Explode(0);
    body.SetLinearVelocity(Damped(body.GetLinearVelocity(), t));
    probing_ = true;
    sphere.Collide();
    probing_ = false;
    // A hit recorded during Collide explodes only after the probe has returned, and the mesh
    // placement is then skipped.
    if (hitPending_) return Explode(pendingHitId_);
    // The mesh is placed at the sphere's current rotation and position.
    const krMatrix34 placement = krMatrix34::FromRotation(sphere.GetRotation(), sphere.GetPosition());
    SetOrientation(&placement, 1, krVertex{}, krVertex{});
}

void krMine::OnRender(const krRenderContext& render)
{
    krAdvancedMesh::OnRender(render, nullptr);
}

void krMine::OnVisTest(krVisTest& test)
{
    if (test.camera) test.visible = test.camera->IsBoxVisible(sphere.GetBoundingBox()) != 0 ? 1 : 0;
}

void krMine::OnContact(krContact& contact)
{
    if (triggered || hitPending_ || !GetOwnerScene()) return;
    // A contact with no geometry counts as category 0, which never triggers.
    const uint32_t category = contact.otherGeometry ? contact.otherGeometry->GetCategoryBits() : 0;
    // Contacts with non-trigger categories keep their joint and offering settings, so the mine can
    // come to rest on them.
    if ((category & kTrigger) == 0) return;
    contact.createJoint = false;
    contact.keepOffering = false;
    const int32_t otherId = contact.otherReceiver ? contact.otherReceiver->GetEntityId() : 0;
    // The laying car drives through its mine during the mine's first second.
    if (otherId == ownerId && !(age > kOwnerImmunity)) return;
    if (!probing_) return Explode(otherId);
    hitPending_ = true;
    pendingHitId_ = otherId;
}

void krMine::Explode(int32_t hitId)
{
    if (triggered) return;
    triggered = true;
    krScene* scene = GetOwnerScene();
    // Whether it was taken or not, the mine's explosion shows.
    SendBlastDamage(scene, hitId, ownerId, damage);
    LeaveExplosion(*game, scene, sphere.GetPosition(), hitId, ownerId, explosionName);
    Release(true);
}

void krMineLauncher::Fire(krTurretFireData& fire)
{
    const float* p = fire.muzzlePosition;
    const float* v = fire.velocity;
    std::unique_ptr<krMine> mine =
        krMine::Create(game_, modelName, {p[0], p[1], p[2], 0.0f}, {v[0], v[1], v[2], 0.0f},
                       owner ? owner->GetEntityId() : 0, kLifetime);
    // Damage is fixed when the mine is laid, so a later multiplier change affects only mines laid
    // after it.
    mine->damage = baseDamage * damageMultiplier;
    mine->explosionName = explosionName;
    krScene* scene = GetOwnerScene();
    // fired stays unset when there is no scene or the scene refuses the mine; nothing limits how
    // often mines are laid.
    if (!scene || scene->AddLocalEntity(std::move(mine)) == 0) return;
    fire.fired = 1;
}

void krMineLauncher::SetDamageMult(const krTurretSetDamageMultData& multiplier)
{
    if (AcceptableDamageMultiplier(multiplier.multiplier)) damageMultiplier = multiplier.multiplier;
}
