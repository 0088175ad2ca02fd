// The car's damage objects: their boxes, breaking off onto a hinge or away,
// being torn off the hinge, coming back when the car is repaired, the step's
// decisions between these, following the body, and the collision pass's
// questions about them.
#include "engine/core/console/krConsoleHub.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krSubMesh.h"
#include "engine/physics/world/krJointKinds.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"
#include "game/fx/core/krEffectSystem.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace
{
constexpr uint32_t kPartCollides = krCollisionCategory::kWorld | krCollisionCategory::kBody;
constexpr float kLeastHalfExtent = 1.0f;
// A new car keeps its damage objects this long, whatever its health.
constexpr float kUnbreakableAge = 1.0f;
// Steps a torn-off damage object passes through its own car before it may touch it.
constexpr int32_t kSeparationSteps = 5;

// Script events and effects are the main thread's, also when a caller is not.
void OnMainThread(krNewCar& car, std::function<void()> work)
{
    if (car.World())
        car.World()->RunOnMainThread(std::move(work));
    else
        work();
}

// An effect on the car's model: under the sub-mesh, or on the model itself at
// a point of it. An empty name is no effect.
void AttachEffect(krNewCar& car, const krString& name, krSubMesh* under, const krVertex& at = krVertex::Zero)
{
    if (name.IsEmpty() || !car.Model()) return;
    auto effect = std::make_unique<krEffectSystem>(car.Game(), name, true);
    effect->localOffset = krMatrix34::FromRotation(krMatrix33::Identity, at);
    car.Model()->AttachEntity(std::move(effect), under);
}

void DetachEffects(krNewCar& car, krSubMesh* under)
{
    if (car.Model()) car.Model()->DetachEntity(under);
}

void SpawnDestroyEffects(krNewCar& car, const krDamageObjectSettings& s, krSubMesh* subMesh)
{
    OnMainThread(car,
                 [&car, first = s.DestroyEffect0, second = s.DestroyEffect1, at = s.BoxCentre, subMesh]
                 {
                     AttachEffect(car, first, nullptr, at);
                     AttachEffect(car, second, subMesh);
                 });
}

bool IsSet(const krVertex& axis)
{
    return axis.x != 0.0f || axis.y != 0.0f || axis.z != 0.0f;
}

// The limits of hinge axis i (none for a plain hinge).
template <class Joint, class... Axis>
void SetHingeLimits(Joint& joint, const krHingeSettings& h, Axis... axis)
{
    joint.SetCFM(axis..., h.CFM);
    joint.SetStops(axis..., h.AngleMin, h.AngleMax);
    joint.SetStopCFM(axis..., h.LimitCFM);
    joint.SetStopERP(axis..., h.LimitERP);
    joint.SetMotorVelocity(axis..., 0.0f);
    joint.SetMotorMaxForce(axis..., h.Friction);
    joint.SetBounce(axis..., h.Bounciness);
}

std::unique_ptr<krJoint> MakeHinge(krPhysicsWorld* world, const krDamageObjectSettings& s, krBody& proxy,
                                   krBody& part, const krMatrix34& chassis, const krVertex& anchor)
{
    const krMatrix33 turn = chassis.GetRotation();
    if (!IsSet(s.Hinges[1].Axis))
    {
        auto hinge = std::make_unique<krHingeJoint>(world);
        hinge->SetBodies(&proxy, &part);
        hinge->Attach();
        hinge->SetAnchor(anchor);
        hinge->SetAxis(turn * s.Hinges[0].Axis);
        SetHingeLimits(*hinge, s.Hinges[0]);
        return hinge;
    }
    auto universal = std::make_unique<krUniversalJoint>(world);
    universal->SetBodies(&proxy, &part);
    universal->Attach();
    universal->SetAnchor(anchor);
    for (int axis = 0; axis < 2; ++axis)
    {
        universal->SetAxis(axis, turn * s.Hinges[axis].Axis);
        SetHingeLimits(*universal, s.Hinges[axis], axis);
    }
    return universal;
}
} // namespace

void krDamageObjectState::SetUpGeometry(krNewCar& car, size_t index)
{
    krDamageObjectSettings& s = car.settings->DamageObjects[index];
    if (!subMesh || subMesh->hidden)
    {
        krConsoleHub::Printf("Error! Damageobject %ls on car %ls has no geometry attached", s.Name,
                             car.settings->Name);
        return;
    }
    geometry = std::make_unique<krBoxGeometry>(krVertex{1.0f, 1.0f, 1.0f, 0.0f});
    geometry->receiver = &car;
    geometry->SetCategoryBits(krCollisionCategory::kDamagePart);
    geometry->SetCollideBits(kPartCollides);
    // So that it can hang on a body later.
    geometry->SetOffset(krVertex::Zero);
    s.BoxHalfExtents.x = std::max(s.BoxHalfExtents.x, kLeastHalfExtent);
    s.BoxHalfExtents.y = std::max(s.BoxHalfExtents.y, kLeastHalfExtent);
    s.BoxHalfExtents.z = std::max(s.BoxHalfExtents.z, kLeastHalfExtent);
    geometry->SetHalfExtents(s.BoxHalfExtents);
    geometry->AddToWorld(car.world);
}

void krDamageObjectState::Break(krNewCar& car, size_t index)
{
    if (car.aliveTime < kUnbreakableAge || !geometry || !car.world) return;
    const krDamageObjectSettings& s = car.settings->DamageObjects[index];
    OnMainThread(car, [&car] { car.CallScriptEvent("HUD_CarPartLost"); });
    if (s.HideOnBreak)
    {
        geometry->Disable();
        if (subMesh) subMesh->hidden = true;
        SpawnDestroyEffects(car, s, subMesh);
        return;
    }

    const krCarSettings& carSettings = *car.settings;
    const krMatrix34 chassis = car.Body().GetTransform();
    const krVertex velocity = car.Body().GetLinearVelocity();
    const krVertex spin = car.Body().GetAngularVelocity();
    partBody = std::make_unique<krBody>(car.world);
    partBody->SetMass(s.Mass);
    partBody->SetSphereInertia(s.BoxHalfExtents.Length());
    partBody->SetTransform(geometry->GetTransform());
    partBody->SetLinearVelocity(velocity);
    partBody->SetAngularVelocity(spin);
    partBody->SetGeometry(geometry.get());
    partBody->Enable();

    // Without a first axis the object flies off at once, and needs no proxy.
    if (IsSet(s.Hinges[0].Axis))
    {
        chassisProxy = std::make_unique<krBody>(car.world);
        chassisProxy->SetMass(carSettings.Mass);
        chassisProxy->SetBoxInertia(carSettings.BoxHalfExtents);
        chassisProxy->SetTransform(chassis);
        chassisProxy->SetLinearVelocity(velocity);
        chassisProxy->SetAngularVelocity(spin);
        chassisProxy->Enable();
        const krVertex anchor = chassis.TransformPoint(s.Position + carSettings.MassCentre);
        joint = MakeHinge(car.world, s, *chassisProxy, *partBody, chassis, anchor);
    }
    OnMainThread(car, [&car, name = s.BreakEffect, under = subMesh] { AttachEffect(car, name, under); });
}

void krDamageObjectState::Destroy(krNewCar& car, size_t index)
{
    const krDamageObjectSettings& s = car.settings->DamageObjects[index];
    if (s.NeverDestroy || !IsHanging()) return;
    OnMainThread(car, [&car, under = subMesh] { DetachEffects(car, under); });
    joint.reset();
    chassisProxy.reset();
    if (partBody) partBody->AddForce(car.Body().GetRotation() * s.Impulse);
    SpawnDestroyEffects(car, s, subMesh);
}

void krDamageObjectState::Restore(krNewCar& car, size_t /*index*/)
{
    if (geometry)
    {
        geometry->Enable();
        if (subMesh) subMesh->hidden = false;
    }
    OnMainThread(car, [&car, under = subMesh] { DetachEffects(car, under); });
    joint.reset();
    chassisProxy.reset();
    partBody.reset();
    jointLoad = 0.0f;
    // An object that breaks again starts without the stress it had.
    stress = 0.0f;
    restTime = 0.0f;
}

void krNewCar::SetUpDamageObjects()
{
    for (size_t i = 0; i < damageObjects.size(); ++i)
        damageObjects[i].SetUpGeometry(*this, i);
}

void krNewCar::RemoveDamageObjects()
{
    for (krDamageObjectState& part : damageObjects)
        if (part.geometry) part.geometry->RemoveFromWorld(world);
}

void krNewCar::UpdateDamageObjects()
{
    if (condition.destroyed) return;
    for (size_t i = 0; i < damageObjects.size(); ++i)
    {
        krDamageObjectState& part = damageObjects[i];
        const krDamageObjectSettings& s = settings->DamageObjects[i];
        part.stepMarker = 0;
        if (part.IsIntact() && condition.health <= s.BreakHP) part.Break(*this, i);
        // Restoring at or below the break health would break and restore the
        // part again every step.
        const bool broken = part.IsHanging() || part.IsFlying() || part.IsHidden();
        if (broken && s.RestoreHP > s.BreakHP && condition.health >= s.RestoreHP) part.Restore(*this, i);
        if (part.IsHanging() && part.jointLoad >= s.TorqueLimit) part.Destroy(*this, i);
    }
}

void krNewCar::FollowDamageObjects(const krMatrix34& body, float dt)
{
    const krQuaternion turn = QuaternionOf(body);
    for (size_t i = 0; i < damageObjects.size(); ++i)
    {
        krDamageObjectState& part = damageObjects[i];
        if (part.IsIntact())
        {
            part.geometry->SetPosition(
                body.TransformPoint(settings->DamageObjects[i].BoxCentre + ModelOffset()));
            part.geometry->SetQuaternion(turn);
        }
        else if (part.IsHanging())
        {
            part.chassisProxy->SetTransform(body);
            part.chassisProxy->SetLinearVelocity(chassisBody.GetLinearVelocity());
            part.chassisProxy->SetAngularVelocity(chassisBody.GetAngularVelocity());
        }
        // Counted per step: the frame's own post-update passes no time.
        else if (part.IsFlying() && dt > 0.0f)
        {
            ++part.separationCount;
        }
    }
}

krMatrix34 krNewCar::DamageObjectNode(size_t index, const krMatrix34& shown) const
{
    const krDamageObjectState& part = damageObjects[index];
    if (!part.geometry) return krMatrix34::Identity;
    const krDamageObjectSettings& s = settings->DamageObjects[index];
    // The object's sub-mesh lies around its pivot. On the car it is drawn
    // with the body's lean; off it, where its box is.
    krMatrix34 node = shown;
    krVertex fromFrame = s.Position;
    if (part.partBody)
    {
        node = part.geometry->GetTransform();
        fromFrame = s.Position - s.BoxCentre;
    }
    TranslateLocal(node, fromFrame);
    return node;
}

bool krNewCar::CullDamageObjectPair(krCollisionCullData& cull) const
{
    for (const krDamageObjectState& part : damageObjects)
    {
        if (part.geometry.get() != cull.geometry) continue;
        if (part.IsFlying()) return true;
        if (cull.otherGeometry->GetReceiver(0) == this)
        {
            cull.collide = false;
            return true;
        }
    }
    return false;
}

bool krNewCar::FilterDamageObjectCollision(krCollisionData& collision)
{
    for (krDamageObjectState& part : damageObjects)
    {
        if (part.geometry.get() != collision.geometry || !part.IsFlying()) continue;
        if (collision.otherGeometry->GetReceiver(0) == this && part.separationCount <= kSeparationSteps)
        {
            part.separationCount = 0;
            collision.accept = false;
        }
        return true;
    }
    return false;
}

void krNewCar::NoteDamageObjectContact(krContact& contact)
{
    for (size_t i = 0; i < damageObjects.size(); ++i)
    {
        krDamageObjectState& part = damageObjects[i];
        if (part.geometry.get() != contact.geometry) continue;
        part.stepMarker = 1;
        if (part.IsFlying()) contact.mu = settings->DamageObjects[i].ContactFriction;
    }
}
