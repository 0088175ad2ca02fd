// The AI pilot: the target's place in the hull's axes turned into the
// controls a player would give (turn towards it, close in to between 500
// and 2000, slide after it), with the gun on while the target is in its
// window and rockets in salvos of nine, half a second apart, then a 5 s rest.
#include "engine/core/scene/krScene.h"
#include "game/helicopter/krChopper.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPilotFastSpeed = 1000.0f;
constexpr float kPilotNearDistance = 500.0f;
constexpr float kPilotApproachSpan = 1000.0f;
constexpr float kPilotReverseDistance = 2000.0f;
constexpr float kPilotRocketInterval = 0.5f;
constexpr int32_t kPilotRocketsPerSalvo = 9;
constexpr float kPilotSalvoPause = 5.0f;
} // namespace

void krChopper::OnAITarget(const krAITargetData& target)
{
    aiTargetId = target.target;
    aiAttack = target.attack;
}

void krChopper::RunAIPilot()
{
    krChopperInputData next;
    const krMatrix34 frame = hull.GetTransform();
    krOrientationData pose{krVertex::Zero, {0.0f, 0.0f, 0.0f, 1.0f}, krVertex::Zero};
    // Without the target's entity the pilot steers at the origin.
    if (krMessageReceiver* target = krScene::GetEntity(GetOwnerScene(), aiTargetId))
        krSendMessage<krOrientation>(*target, pose);
    const krVertex p{pose.position.x, pose.position.y, pose.position.z, 0.0f};
    const krVertex offset = frame.GetRotation().Transposed() * (p - frame.GetTranslation());
    const float d = (krVertex{position.x, position.y, position.z, 0.0f} - p).Length();
    if (std::fabs(localVelocity.z) < kPilotFastSpeed)
    {
        next.forward = std::clamp((d - kPilotNearDistance) / kPilotApproachSpan, 0.0f, 1.0f);
        // A target at the helicopter's own point is as near as can be.
        const float nearness = d > 0.0f ? std::clamp(kPilotReverseDistance / d, 0.0f, 1.0f) : 1.0f;
        next.reverse = nearness;
        next.left = std::clamp(offset.y / 100.0f * nearness, -1.0f, 1.0f);
    }
    next.turn = -std::clamp(offset.x / 10.0f, -1.0f, 1.0f);
    const bool inWindow = std::fabs(offset.x) < 50.0f || std::fabs(offset.y) < 30.0f ||
                          (std::fabs(offset.z) < 30.0f && d < 10000.0f);
    if (aiAttack != 0 && inWindow)
    {
        next.buttons |= krChopperInputData::kGun;
        if (aiRocketTimer < 0.0f)
        {
            aiRocketTimer = kPilotRocketInterval;
            next.buttons |= krChopperInputData::kGroup2Shot;
            if (++aiRocketCount >= kPilotRocketsPerSalvo)
            {
                aiRocketTimer = kPilotSalvoPause;
                aiRocketCount = 0;
            }
        }
    }
    krSendMessage<krChopperInput>(*this, next);
}
