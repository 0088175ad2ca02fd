// The controls as the force model takes them: steering, handbrake and
// accelerator approach the raw controls at the settings' rates.
#include "game/car/math/krCarMath.h"
#include "game/car/state/aids/krCarAids.h"

#include <cmath>

namespace
{
// Below this the smoothed digital steering is taken as straight ahead.
constexpr float kSteerSnap = 0.0001f;

// +1, -1 or 0: straight ahead is a sign of its own.
int SignOf(float value)
{
    return (value > 0.0f) - (value < 0.0f);
}
} // namespace

void krCarAidsFields::SmoothSteering(const krCarInputs& in, const krCarSettings& s, float dt)
{
    const float u = in.Controls().Steering;
    float& steer = steerValue;
    const bool growing = std::fabs(u) > std::fabs(steer);
    if (!in.Controls().AnalogControl[2])
    {
        // Back towards the centre, or across it, the release rate comes first.
        const bool attack = s.AlternatePhysics ? growing : growing && SignOf(u) == SignOf(steer);
        steer = Approach(steer, u, (attack ? s.SteeringAttack : s.SteeringRelease) * dt);
        if (std::fabs(steer) < kSteerSnap) steer = 0.0f;
    }
    else if (in.AiHandling())
        steer = u;
    else
        steer = Approach(steer, u, (growing ? s.SteeringAttackWii : s.SteeringReleaseWii) * dt);
    steer = steer + (steer * s.HandbrakeSteerMultiplier - steer) * std::clamp(handbrakeValue, 0.0f, 1.0f);
}

void krCarAidsFields::SmoothHandbrake(const krCarInputs& in, const krCarSettings& s, float dt)
{
    const float target = in.Controls().Handbrake ? 1.0f : 0.0f;
    if (in.Controls().AnalogControl[1])
    {
        handbrakeValue = target;
        handbrakeBlend = target;
        return;
    }
    handbrakeValue = Approach(handbrakeValue, target,
                              (in.Controls().Handbrake ? s.HandbrakeAttack : s.HandbrakeRelease) * dt);
    handbrakeBlend = Approach(handbrakeBlend, target, dt);
}

void krCarAidsFields::SmoothThrottle(const krCarInputs& in, const krCarSettings& s, float dt)
{
    const float u = in.Controls().Throttle;
    if (in.Controls().AnalogControl[0])
        throttleValue = u;
    else
        throttleValue = Approach(throttleValue, u, (throttleValue < u ? s.AccelAttack : s.AccelRelease) * dt);
}
