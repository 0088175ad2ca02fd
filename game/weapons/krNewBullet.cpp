/*
 * Builds and runs a bullet entity. Create loads the mesh and aims the ray, and scene entry hands
 * the ray to the physics world. Each update sets the ray's length to the step's stretch, collides
 * it, then moves the ray's start forward and slows the bullet. OnContact, reached through that
 * collision, detonates rockets and skips the owner and the bullet's own side. For any other hit it
 * leaves a decal and an impact effect, sends damage scaled by the remaining speed, and marks the
 * bullet dead so the next update releases it. The ray's start is the bullet's position, and its
 * direction is set only in Create.
 */
#include "game/weapons/krNewBullet.h"

#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/camera/krCamera.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/fx/particles/krDecalContainer.h"
#include "game/weapons/krNewRocket.h"
#include "game/weapons/krWeaponTargets.h"

#include <memory>

namespace
{
// Bounds the random rotation given to each decal.
constexpr float kBulletPi = 3.1415927f;
} // namespace

krNewBullet::krNewBullet()
{
    // Contacts the ray reports are delivered to this bullet's OnContact.
    ray.receiver = this;
}

std::unique_ptr<krNewBullet> krNewBullet::Create(krRunningGame& game, const krVertex& start,
                                                 const krVertex& direction, int32_t ownerId,
                                                 const krBulletParams& parameters)
{
    // The constructor is private, so Create is the only way to make a bullet.
    std::unique_ptr<krNewBullet> bullet(new krNewBullet);
    bullet->LoadMesh(nullptr, parameters.meshName, krString(), 1);
    bullet->GetParams().SetParent(game.GetWorldParams());
    bullet->ray.SetCategoryBits(kCategory);
    // The bullet tests its ray itself, each step.
    bullet->ray.Disable();
    bullet->ray.flags |= krGeometry::Query;
    bullet->ray.SetParams(true, true);
    bullet->parameters = parameters;
    // DamageAt divides by the initial speed, so a fresh bullet deals full damage.
    bullet->speed = parameters.initialSpeed;
    bullet->ownerId = ownerId;
    bullet->game_ = &game;
    // Later steps only move the start, so the direction given here holds for the bullet's whole
    // flight.
    bullet->ray.Set(start, direction);
    return bullet;
}

void krNewBullet::OnGameReset(const krSignalData&)
{
    Release(false);
}

void krNewBullet::OnSceneAdd(const uint8_t& payload)
{
    SendGeometryToWorld(GetOwnerScene(), krGeometryAdd::ClassId, &ray);
    // The first update replaces this length with dt · 5.75 · speed.
    ray.SetLength(11.5f * speed);
    ray.SetCategoryBits(kCategory);
    ray.SetCollideBits(kCollide);
    AddSubEntities(payload);
}

void krNewBullet::OnSceneDel(const uint8_t& payload)
{
    // Undoes the add in OnSceneAdd so the world holds no ray of a removed bullet.
    SendGeometryToWorld(GetOwnerScene(), krGeometryDel::ClassId, &ray);
    RemoveSubEntities(payload);
}

void krNewBullet::OnUpdate(const krUpdateData& update)
{
    // OnContact only marks the bullet; it is released here, on the update after the hit.
    if (dead) return Release(false);
    const float dt = update.stepTime;
    krVertex start, direction;
    ray.Get(start, direction);
    // The tested stretch equals the distance moved below. For example, dt 0.02 at speed 100 gives
    // 11.5 units.
    const float length = dt * 5.75f * speed;
    ray.SetLength(length);
    // Collides before moving, so this step's contacts lie on the stretch ahead; OnContact may set
    // dead during this call.
    ray.Collide();
    // Outside a scene the bullet neither moves, slows nor ages; it only places its mesh.
    if (GetOwnerScene())
    {
        start = start + direction * length;
        ray.SetPosition(start);
        // Deceleration is linear. With speed 100, deceleration 50 and death speed 20, the bullet
        // goes after 1.6 s.
        speed -= dt * parameters.deceleration;
        age += dt;
        // A bullet that never slows enough still goes.
        if (parameters.deathSpeed > speed || age > kLongestLife) return Release(false);
    }
    // Places the mesh at the ray start, turned to face the flight direction.
    const krMatrix34 placement = krMatrix34::FromRotation(OrientationFromDirection(direction), start);
    SetOrientation(&placement, 1, krVertex{}, krVertex{});
}

void krNewBullet::OnVisTest(krVisTest& test)
{
    // Without a camera the test's visibility is left as it came.
    if (!test.camera) return;
    krVertex start, direction;
    ray.Get(start, direction);
    // The box is centred on the ray start; with no mesh it has zero size.
    const krVertex half = GetMesh() ? GetMesh()->GetBounds().halfExtents : krVertex{};
    test.visible = test.camera->IsBoxVisible(krBox{start, half}) != 0 ? 1 : 0;
}

void krNewBullet::OnRender(const krRenderContext& render)
{
    krAdvancedMesh::OnRender(render, nullptr);
}

float krNewBullet::DamageAt(const krVertex& position) const
{
    // An initial speed of 0 would make the speed factor no number.
    const float speedFactor = parameters.initialSpeed != 0.0f ? speed / parameters.initialSpeed : 0.0f;
    // For example, base 10, additional 4, u 0.5, multiplier 2 and half the initial speed give (10
    // + 2) · 2 · 0.5 = 12.
    return (parameters.baseDamage + PositionRandom(position) * parameters.additionalDamage) *
           parameters.damageMultiplier * speedFactor;
}

void krNewBullet::OnContact(krContact& contact)
{
    // No joint for any bullet contact, set before the early returns.
    contact.createJoint = false;
    krScene* scene = GetOwnerScene();
    // A dead bullet, or one out of a scene, ignores further contacts.
    if (dead || !scene) return;
    krGeometry* other = contact.otherGeometry;
    krMessageReceiver* receiver = contact.otherReceiver;
    const uint32_t category = other ? other->GetCategoryBits() : 0;
    // A rocket is detonated with no hit entity, and the bullet stays alive and keeps flying.
    if ((category & krNewRocket::kCategory) != 0 && receiver &&
        receiver->GetClassId() == krNewRocket::ClassId)
        return static_cast<krNewRocket*>(receiver)->Explode(0);
    const int32_t otherId = receiver ? receiver->GetEntityId() : 0;
    // Geometry without a receiver gets id 0. The owner and the bullet's own side are passed
    // through with no mark.
    if (otherId == ownerId || AskTargetSide(scene, otherId, 0) == parameters.side) return;

    LeaveDecal(contact);
    LeaveImpactEffect(contact);

    // Geometry without a receiver still gets the decal and effect, but no damage.
    if (receiver)
    {
        krExtDamageMessageData hit;
        hit.damage.source = ownerId;
        hit.damage.hitGeometry = other;
        hit.damage.amount = DamageAt(contact.position);
        hit.damage.kind = parameters.damageKind;
        hit.hitPosition = contact.position;
        hit.hitNormal = contact.normal;
        SendBulletDamage(*receiver, hit);
    }
    // Stops further contacts this step; the release waits for the next update.
    dead = true;
    contact.keepOffering = false;
}

void krNewBullet::LeaveDecal(const krContact& contact)
{
    // Without a decal container of that name the hit leaves no mark.
    krDecalContainer* decals = krContainerRegistry<krDecalContainer>::Find(*game_, HashStringW(u"Bullet"));
    if (!decals) return;
    // The 1.25 offset along the normal lifts the decal off the surface; its rotation is random in
    // [-π, π].
    decals->AddDecal(contact.position + contact.normal * 1.25f, contact.normal, {5.0f, 5.0f, 2.5f, 0.0f},
                     RandomFloat(-kBulletPi, kBulletPi), {}, {}, 10.0f);
}

void krNewBullet::LeaveImpactEffect(const krContact& contact)
{
    // Category bit 0x4 picks the damage impact effect over the plain one.
    const bool onBody = contact.otherGeometry && (contact.otherGeometry->GetCategoryBits() & 0x4) != 0;
    auto made = std::make_unique<krEffectSystem>(
        *game_, onBody ? parameters.damageImpactEffectName : parameters.impactEffectName, true);
    krEffectSystem* effect = made.get();
    // Only OnContact calls this, after its scene check. The scene owns the effect after the move;
    // the raw pointer is used only to place it when the add succeeds.
    if (GetOwnerScene()->AddLocalEntity(std::move(made)) == 0) return;
    krUpdateOrientationData placement{};
    // Turns the effect's +Z axis onto the contact normal at the contact point.
    placement.transform = krMatrix34::FromRotation(
        OrientationFromTwoVectors({0.0f, 0.0f, 1.0f, 0.0f}, contact.normal), contact.position);
    krSendMessage<krUpdateOrientation>(*effect, placement);
}
