// The side ram: a ram key pushes the car sideways for the settings' ram time,
// when no ram runs, the delay since the last one has passed, every wheel is
// on the ground and the car is fast enough.
#include "game/car/krCarEffects.h"
#include "game/car/krCarMath.h"
#include "game/car/krNewCar.h"

void krNewCar::UpdateSideRam(float dt)
{
    const krCarSettings& s = *settings;
    const float direction = controls.RamLeft ? 1.0f : controls.RamRight ? -1.0f : 0.0f;
    // A ram time of nothing would push without end: such settings ram not at all.
    if (direction != 0.0f && !ramming && ramTime > s.RamDelay && allGrounded && s.RamForce > 0.0f &&
        s.RamTimer > 0.0f && speed * kKmhPerUnit > s.RamMinSpeed)
    {
        ramDirection = direction;
        ramTime = 0.0f;
        ramming = 1;
        ramStarted = 1;
        // The settings' force is the ram's whole impulse.
        ramForce = s.RamForce / s.RamTimer * ramDirection;
        AttachCarEffect(model, krString(u"FX\\UniqueSideRamEffect.xml"));
        const krMatrix34 body = chassisBody.GetTransform();
        ramStartPosition =
            body.GetTranslation() +
            body.GetRotation() * krVertex{ModelOffset().x, ModelOffset().y, ModelOffset().z, 0.0f};
    }
    if (ramming)
    {
        chassisBody.AddForce(chassisBody.GetRotation() * krVertex{ramForce, 0.0f, 0.0f, 0.0f});
        if (ramTime > s.RamTimer) ramming = 0;
    }
    ramTime += dt;
}
