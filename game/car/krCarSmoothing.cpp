// The controls as the force model takes them: steering, handbrake and
// accelerator approach the raw controls at the settings' rates; and the decay
// of the two hit reactions, the drawn body spin and the drag.
#include "game/car/krCarMath.h"
#include "game/car/krNewCar.h"

#include <cmath>

namespace
{
// Below this the smoothed digital steering is taken as straight ahead.
constexpr float kSteerSnap = 0.0001f;
constexpr float kSpinFloor = -0.1f;
constexpr float kSpinRate = 1.5f;

// +1, -1 or 0: straight ahead is a sign of its own.
int SignOf(float value)
{
    return (value > 0.0f) - (value < 0.0f);
}
} // namespace

void krNewCar::SmoothSteering(float dt)
{
    const krCarSettings& s = *settings;
    const float u = inputs.controls.Steering;
    float& steer = aids.steerValue;
    const bool growing = std::fabs(u) > std::fabs(steer);
    if (!inputs.controls.AnalogControl[2])
    {
        // Back towards the centre, or across it, the release rate comes first.
        const bool attack = s.AlternatePhysics ? growing : growing && SignOf(u) == SignOf(steer);
        steer = Approach(steer, u, (attack ? s.SteeringAttack : s.SteeringRelease) * dt);
        if (std::fabs(steer) < kSteerSnap) steer = 0.0f;
    }
    else if (inputs.aiHandling)
        steer = u;
    else
        steer = Approach(steer, u, (growing ? s.SteeringAttackWii : s.SteeringReleaseWii) * dt);
    steer =
        steer + (steer * s.HandbrakeSteerMultiplier - steer) * std::clamp(aids.handbrakeValue, 0.0f, 1.0f);
}

void krNewCar::SmoothHandbrake(float dt)
{
    const krCarSettings& s = *settings;
    const float target = inputs.controls.Handbrake ? 1.0f : 0.0f;
    if (inputs.controls.AnalogControl[1])
    {
        aids.handbrakeValue = target;
        aids.handbrakeBlend = target;
        return;
    }
    aids.handbrakeValue = Approach(aids.handbrakeValue, target,
                                   (inputs.controls.Handbrake ? s.HandbrakeAttack : s.HandbrakeRelease) * dt);
    aids.handbrakeBlend = Approach(aids.handbrakeBlend, target, dt);
}

void krNewCar::SmoothThrottle(float dt)
{
    const krCarSettings& s = *settings;
    const float u = inputs.controls.Throttle;
    if (inputs.controls.AnalogControl[0])
        aids.throttleValue = u;
    else
        aids.throttleValue =
            Approach(aids.throttleValue, u, (aids.throttleValue < u ? s.AccelAttack : s.AccelRelease) * dt);
}

void krNewCar::UpdateSpin(float dt)
{
    aids.bodySpinTarget = std::max(aids.bodySpinTarget - dt * settings->SpinSpeed, kSpinFloor);
    aids.bodySpinAmount = Approach(aids.bodySpinAmount, aids.bodySpinTarget, kSpinRate * dt);
}

void krNewCar::UpdateDelay(float dt)
{
    aids.delayTime -= dt;
    if (aids.delayTime > 0.0f)
        chassisBody.AddForce(Scaled(chassisBody.GetLinearVelocity(), -settings->DelayForce));
}
