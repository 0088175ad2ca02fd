// The rocket's way through the air: the speed blend, the homing turn and the
// five flight patterns.
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/scene/krScene.h"
#include "game/camera/krCameraMessages.h"
#include "game/weapons/krNewRocket.h"
#include "game/weapons/krWeaponTargets.h"

#include <algorithm>
#include <cmath>

namespace
{
// Degrees to radians.
constexpr float kRocketDegree = 0.0174532924f;

// Adds the step to the angle in degrees; past a full turn it starts again at 0.
float TurnPatternAngle(float angle, float step)
{
    angle += step;
    // For example, 354 + 12 gives 0, not 366, so patterns restart.
    return angle > 360.0f ? 0.0f : angle;
}
} // namespace

void krNewRocket::BlendSpeed(float dt)
{
    // Clamped so a long step cannot overshoot. With velocityLerp 2 and dt 0.1, k is 0.2, and speed
    // 50 toward 150 becomes 70.
    const float k = std::clamp(parameters.velocityLerp * dt, 0.0f, 1.0f);
    speed += (parameters.maximumVelocity - speed) * k;
}

void krNewRocket::Home(const krVertex& p, float dt)
{
    float rate = parameters.homingLerp;
    krMessageReceiver* target = GetOwnerScene() ? GetOwnerScene()->GetEntity(targetId) : nullptr;
    krTargetMessageData answer;
    if (!target || krSendMessage<krTargetMessage>(*target, answer) == 0)
        rate *= 3.0f;
    else
    {
        const krVertex t = answer.position;
        const krVertex v = answer.velocity;
        const float lengthSquared = (t - p).LengthSquared();
        // d is the distance, or 0 when nearly on top of the target.
        const float d = lengthSquared > 1e-5f ? 1.0f / krFastInverseSqrt(lengthSquared) : 0.0f;
        // Lead time is distance over speed, capped at 1 s; 50 units at speed 100 gives 0.5 s.
        const float lead = std::min(d / speed, 1.0f);
        const krVertex toAim = t + v * lead - p;
        const krVertex unit = toAim * krFastInverseSqrt(toAim.LengthSquared());
        desiredDirection = {unit.x, unit.y, unit.z, 0.0f};
        // Targets whose squared speed is under 1000 also triple the turn rate.
        if (v.LengthSquared() < 1000.0f) rate *= 3.0f;
    }
    krQuaternion wanted;
    wanted.FromMatrix(OrientationFromDirection(desiredDirection));
    const krQuaternion current = box.GetQuaternion();
    // The rocket turns only while the wanted nose lies inside the cone; outside it, the heading is
    // kept.
    if (Dot(current.ToMatrix().GetColumn(2), wanted.ToMatrix().GetColumn(2)) > parameters.homingLimitCosine)
    {
        krQuaternion turned;
        current.Slerp(turned, wanted, rate * dt);
        box.SetQuaternion(turned);
    }
}

krVertex krNewRocket::Fly(const krVertex& p, const krVertex& f, float dt)
{
    switch (fireType)
    {
    case 2:
        // Pattern 2 climbs at 100 units per second from its owner's x and z until 15 above launch
        // height, then flies straight.
        if (!risen && p.y < launchPosition.y + 15.0f)
        {
            krVertex over = p;
            krMessageReceiver* owner = GetOwnerScene() ? GetOwnerScene()->GetEntity(ownerId) : nullptr;
            krOrientationData answer{};
            if (owner && krSendMessage<krOrientation>(*owner, answer) != 0) over = answer.position;
            // Without an owner answer it climbs over its own x and z.
            return {over.x, p.y + 100.0f * dt, over.z, p.w};
        }
        risen = true;
        [[fallthrough]];
    case 0:
    case 1:
        BlendSpeed(dt);
        return p + f * (speed * dt);
    case 3:
    {
        BlendSpeed(dt);
        krVertex n = p + f * (speed * dt);
        patternAngle = TurnPatternAngle(patternAngle, 12.0f);
        // Pattern 3 bobs up to 2 units on a 12-degree-per-step cycle.
        n.y += 2.0f * std::sin(patternAngle * kRocketDegree);
        return n;
    }
    case 4:
        return Wobble(p, f, dt);
    default:
        // Unknown patterns hold position.
        return p;
    }
}

krVertex krNewRocket::Wobble(const krVertex& p, const krVertex& f, float dt)
{
    krVertex n = p;
    // The first call lifts the rocket 5 units, once.
    if (!lifted) n.y += 5.0f, lifted = true;
    krVertex offset;
    wobbleDelay -= dt;
    // The delay keeps falling, so once it passes zero, every step adds an offset.
    if (wobbleDelay <= 0.0f)
    {
        patternAngle = TurnPatternAngle(patternAngle, 5.0f * PositionRandom(n));
        const float angle = patternAngle * kRocketDegree;
        offset = {wobbleAmplitude * std::cos(angle), wobbleAmplitude * std::sin(angle), 0.0f, 0.0f};
    }
    BlendSpeed(dt);
    return n + f * (speed * dt) + offset;
}
