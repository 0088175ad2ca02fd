// The physics of the car's damage objects each step: a hanging object swings
// in the wind of the car's speed and tears off once the stress of that wind or
// the speed itself is too much; objects on the car collide wider while the car
// touches a destroyable; a torn-off object comes to rest and stays still.
#include "engine/physics/world/krJointKinds.h"
#include "game/base/krGamePlayers.h"
#include "game/car/krNewCar.h"

#include <cmath>

namespace
{
// Only an object this near a player's camera swings: far off, its body sleeps.
constexpr float kSwingDistance = 500.0f;
constexpr uint32_t kNearMask = 5;
constexpr uint32_t kFarMask = 0;
// An object on the car collides wider while the car touches a destroyable.
constexpr uint32_t kWideMask = 5;
constexpr uint32_t kNarrowMask = 4;
// A free object faster than this in any axis has gone wrong and is stopped.
constexpr float kRunawaySpeed = 10000.0f;
constexpr float kMovingSpeed = 10.0f;
constexpr float kRestSeconds = 1.0f;
constexpr float kSpinDamping = 0.2f;

// Not a number is no sane speed either.
bool IsRunaway(const krVertex& v)
{
    for (const float c : {v.x, v.y, v.z})
        if (!(c > -kRunawaySpeed && c < kRunawaySpeed)) return true;
    return false;
}
} // namespace

bool krNewCar::SwingDamageObject(krDamageObjectState& part, const krDamageObjectSettings& s, float dt,
                               float speed)
{
    const bool near = Game().DistanceToNearestPlayerCamera(part.geometry->GetPosition()) < kSwingDistance;
    part.geometry->SetCollideBits(near ? kNearMask : kFarMask);
    if (near)
        part.partBody->Enable();
    else
        part.partBody->Disable();

    if (auto* hinge = dynamic_cast<krHingeJoint*>(part.joint.get()))
    {
        const float t = -s.AeroFriction0 * forwardSpeed;
        hinge->AddTorque(t);
        part.stress += dt * t * t;
        return part.stress >= s.TorqueLimit || speed >= s.DestroyVelocity;
    }
    if (auto* universal = dynamic_cast<krUniversalJoint*>(part.joint.get()))
    {
        const float t0 = -s.AeroFriction0 * forwardSpeed;
        const float t1 = -s.AeroFriction1 * forwardSpeed;
        universal->AddTorque(0, t0);
        universal->AddTorque(1, t1);
        part.stress += dt * (t0 * t0 + t1 * t1);
        return part.stress >= s.TorqueLimit;
    }
    return false;
}

void krNewCar::SettleFreeDamagePart(krDamageObjectState& part, float dt, float invDt)
{
    krBody& body = *part.partBody;
    if (IsRunaway(body.GetLinearVelocity()))
    {
        body.Disable();
        part.geometry->Disable();
        return;
    }
    part.restTime = body.GetLinearVelocity().Length() >= kMovingSpeed ? 0.0f : part.restTime + dt;
    if (part.restTime > kRestSeconds) body.Disable();
    if (!body.IsEnabled())
    {
        part.geometry->SetCollideBits(kFarMask);
        return;
    }
    const krVertex w = body.GetAngularVelocity();
    const float damping = -kSpinDamping * body.GetMass() * invDt;
    body.AddTorque({w.x * damping, w.y * damping, w.z * damping, 0.0f});
    body.Enable();
    part.geometry->SetCollideBits(kWideMask);
}

void krNewCar::MoveDamageObjects(float dt, float invDt, float speed)
{
    for (size_t i = 0; i < damageObjects.size(); ++i)
    {
        krDamageObjectState& part = damageObjects[i];
        if (!part.geometry) continue;
        if (part.IsHanging())
        {
            // Whichever limit comes first tears it off, once: then it is free.
            if (SwingDamageObject(part, settings->DamageObjects[i], dt, speed)) part.Destroy(*this, i);
        }
        else if (!part.IsFlying())
            part.geometry->SetCollideBits(partCollideFlag ? kWideMask : kNarrowMask);
        else
            SettleFreeDamagePart(part, dt, invDt);
    }
}
