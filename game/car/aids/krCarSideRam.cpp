// The side ram: a ram key pushes the car sideways for the settings' ram time,
// when no ram runs, the delay since the last one has passed, every wheel is
// on the ground and the car is fast enough.
#include "game/car/krNewCar.h"
#include "game/car/looks/krCarEffects.h"
#include "game/car/math/krCarMath.h"

void krNewCar::UpdateSideRam(float dt)
{
    const krCarSettings& s = *settings;
    const float direction = inputs.controls.RamLeft ? 1.0f : inputs.controls.RamRight ? -1.0f : 0.0f;
    // A ram time of nothing would push without end: such settings ram not at all.
    if (direction != 0.0f && !aids.ramming && aids.ramTime > s.RamDelay && allGrounded && s.RamForce > 0.0f &&
        s.RamTimer > 0.0f && speed * kKmhPerUnit > s.RamMinSpeed)
    {
        aids.ramDirection = direction;
        aids.ramTime = 0.0f;
        aids.ramming = 1;
        aids.ramStarted = 1;
        // The settings' force is the ram's whole impulse.
        aids.ramForce = s.RamForce / s.RamTimer * aids.ramDirection;
        AttachCarEffect(*this, krString(u"FX\\UniqueSideRamEffect.xml"));
        const krMatrix34 body = chassisBody.GetTransform();
        aids.ramStartPosition =
            body.GetTranslation() +
            body.GetRotation() * krVertex{ModelOffset().x, ModelOffset().y, ModelOffset().z, 0.0f};
    }
    if (aids.ramming)
    {
        chassisBody.AddForce(chassisBody.GetRotation() * krVertex{aids.ramForce, 0.0f, 0.0f, 0.0f});
        if (aids.ramTime > s.RamTimer) aids.ramming = 0;
    }
    aids.ramTime += dt;
}
