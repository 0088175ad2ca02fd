// The boost of one step: the reserve drains while the boost key is held, a
// road-following boost steers the car along the car net by itself, and the
// camera's field of view and the boost sound follow whether the car boosts.
#include "engine/core/config/krPropertyTable.h"
#include "engine/devices/audio/krSound.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"
#include "game/roadnets/krNetNode.h"

#include <algorithm>

namespace
{
constexpr float kBoostFovScale = 1.1f;
constexpr float kRestFovScale = 3.0f;
constexpr float kFovScaleRate = 0.5f;
constexpr float kFovBlendInRate = 1.0f;
constexpr float kFovBlendOutRate = 4.0f;
// The reserve is spent this many times slower than the duration says.
constexpr float kDrainDivisor = 20.0f;
constexpr float kBoostVolume = 3.0f;
// Each step without boost the sound loses a tenth, whatever the step's length.
constexpr float kSoundDecay = 0.1f;
constexpr float kSoundSilent = 0.1f;
const krVertex kForward{0.0f, 0.0f, -1.0f, 0.0f};

// The horizontal direction from one node to the next; ahead for none.
krVertex DirectionAcrossGround(const krVertex& from, const krVertex& to)
{
    return UnitOr({to.x - from.x, 0.0f, to.z - from.z, 0.0f}, kForward);
}
} // namespace

void krNewCar::UpdateBoost(float dt)
{
    const bool unlimited = Game().GetSettings().Get(u"Unlimitedboost").GetInt(0) != 0;
    const bool boosting = IsBoosting();
    if (boosting)
    {
        aids.boostFovScale = Approach(aids.boostFovScale, kBoostFovScale, kFovScaleRate * dt);
        // A duration of nothing (or none at all) drains nothing.
        const float duration = settings->BoostDuration;
        if (!unlimited && aids.boostTime <= 0.0f && duration > 0.0f)
            aids.boostAmount =
                std::max(aids.boostAmount - aids.boostFovScale / duration * dt / kDrainDivisor, 0.0f);
    }
    else
        aids.boostFovScale = Approach(aids.boostFovScale, kRestFovScale, kFovScaleRate * dt);

    if (aids.boostTime > 0.0f && aids.boostNextNode) FollowRoad();
    aids.boostFovBlend = boosting ? Approach(aids.boostFovBlend, 1.0f, kFovBlendInRate * dt)
                                  : Approach(aids.boostFovBlend, 0.0f, kFovBlendOutRate * dt);
    UpdateBoostSound(boosting);
    aids.boostTime -= dt;
}

void krNewCar::FollowRoad()
{
    const krMatrix34 body = chassisBody.GetTransform();
    const krVertex next = aids.boostNextNode->Position;
    // As the race drivers steer: SteerTowards takes the direction from the
    // goal back to the car, whose forward is its -z axis.
    aids.steerValue = SteerTowards(UnitOr(body.GetTranslation() - next, kForward));
    inputs.controls.Steering = aids.steerValue;
    const float reach = speed * 0.5f;
    if (!(DistanceSquared(body.GetTranslation(), next) < reach * reach)) return;
    const krVertex direction =
        aids.boostPrevNode ? DirectionAcrossGround(aids.boostPrevNode->Position, next) : kForward;
    aids.boostPrevNode = aids.boostNextNode;
    aids.boostNextNode = aids.boostNextNode->GetLinkTowards(direction);
}

void krNewCar::UpdateBoostSound(bool boosting)
{
    if (boosting)
    {
        // A sound still fading out starts again from full.
        if (sounds.boostSound && sounds.boostSound->IsPlaying() && aids.boostSoundLevel < 1.0f)
            sounds.boostSound->Stop();
        if (!sounds.boostSound || !sounds.boostSound->IsPlaying())
        {
            aids.boostSoundLevel = 1.0f;
            if (sounds.boostSound)
            {
                sounds.boostSound->SetVolume(kBoostVolume);
                sounds.boostSound->Play(0);
            }
        }
        return;
    }
    if (!(aids.boostSoundLevel > kSoundSilent)) return;
    aids.boostSoundLevel -= aids.boostSoundLevel * kSoundDecay;
    if (!sounds.boostSound) return;
    sounds.boostSound->SetVolume(kBoostVolume * aids.boostSoundLevel);
    if (aids.boostSoundLevel <= kSoundSilent) sounds.boostSound->Stop();
}
