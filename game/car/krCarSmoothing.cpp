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
    const float u = controls.Steering;
    float& steer = steerValue;
    const bool growing = std::fabs(u) > std::fabs(steer);
    if (!controls.AnalogControl[2])
    {
        // Back towards the centre, or across it, the release rate comes first.
        const bool attack = s.AlternatePhysics ? growing : growing && SignOf(u) == SignOf(steer);
        steer = Approach(steer, u, (attack ? s.SteeringAttack : s.SteeringRelease) * dt);
        if (std::fabs(steer) < kSteerSnap) steer = 0.0f;
    }
    else if (aiHandling)
        steer = u;
    else
        steer = Approach(steer, u, (growing ? s.SteeringAttackWii : s.SteeringReleaseWii) * dt);
    steer = steer + (steer * s.HandbrakeSteerMultiplier - steer) * std::clamp(handbrakeValue, 0.0f, 1.0f);
}

void krNewCar::SmoothHandbrake(float dt)
{
    const krCarSettings& s = *settings;
    const float target = controls.Handbrake ? 1.0f : 0.0f;
    if (controls.AnalogControl[1])
    {
        handbrakeValue = target;
        handbrakeBlend = target;
        return;
    }
    handbrakeValue =
        Approach(handbrakeValue, target, (controls.Handbrake ? s.HandbrakeAttack : s.HandbrakeRelease) * dt);
    handbrakeBlend = Approach(handbrakeBlend, target, dt);
}

void krNewCar::SmoothThrottle(float dt)
{
    const krCarSettings& s = *settings;
    const float u = controls.Throttle;
    if (controls.AnalogControl[0])
        throttleValue = u;
    else
        throttleValue = Approach(throttleValue, u, (throttleValue < u ? s.AccelAttack : s.AccelRelease) * dt);
}

void krNewCar::UpdateSpin(float dt)
{
    bodySpinTarget = std::max(bodySpinTarget - dt * settings->SpinSpeed, kSpinFloor);
    bodySpinAmount = Approach(bodySpinAmount, bodySpinTarget, kSpinRate * dt);
}

void krNewCar::UpdateDelay(float dt)
{
    delayTime -= dt;
    if (delayTime > 0.0f)
        chassisBody.AddForce(Scaled(chassisBody.GetLinearVelocity(), -settings->DelayForce));
}
