// The boost of one step: the reserve drains while the boost key is held, a
// road-following boost steers the car along the car net by itself, and the
// camera's field of view and the boost sound follow whether the car boosts.
#include "engine/core/config/krVariables.h"
#include "engine/devices/audio/krSound.h"
#include "game/car/krCarMath.h"
#include "game/car/krNewCar.h"
#include "game/world/nets/krNetNode.h"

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
krVertex HorizontalDirection(const krVertex& from, const krVertex& to)
{
    return UnitOr({to.x - from.x, 0.0f, to.z - from.z, 0.0f}, kForward);
}
} // namespace

void krNewCar::UpdateBoost(float dt)
{
    const bool unlimited = krVariables.Get(u"Unlimitedboost").GetInt(0) != 0;
    const bool boosting = IsBoosting();
    if (boosting)
    {
        boostFovScale = Approach(boostFovScale, kBoostFovScale, kFovScaleRate * dt);
        // A duration of nothing (or none at all) drains nothing.
        const float duration = settings->BoostDuration;
        if (!unlimited && boostTime <= 0.0f && duration > 0.0f)
            boostAmount = std::max(boostAmount - boostFovScale / duration * dt / kDrainDivisor, 0.0f);
    }
    else
        boostFovScale = Approach(boostFovScale, kRestFovScale, kFovScaleRate * dt);

    if (boostTime > 0.0f && boostNextNode) FollowRoad();
    boostFovBlend = boosting ? Approach(boostFovBlend, 1.0f, kFovBlendInRate * dt)
                             : Approach(boostFovBlend, 0.0f, kFovBlendOutRate * dt);
    UpdateBoostSound(boosting);
    boostTime -= dt;
}

void krNewCar::FollowRoad()
{
    const krMatrix34 body = chassisBody.GetTransform();
    const krVertex next = boostNextNode->Position;
    // As the race drivers steer: SteerTowards takes the direction from the
    // goal back to the car, whose forward is its -z axis.
    steerValue = SteerTowards(UnitOr(body.GetTranslation() - next, kForward));
    controls.Steering = steerValue;
    const float reach = speed * 0.5f;
    if (!(DistanceSquared(body.GetTranslation(), next) < reach * reach)) return;
    const krVertex direction = boostPrevNode ? HorizontalDirection(boostPrevNode->Position, next) : kForward;
    boostPrevNode = boostNextNode;
    boostNextNode = boostNextNode->GetLinkTowards(direction);
}

void krNewCar::UpdateBoostSound(bool boosting)
{
    if (boosting)
    {
        // A sound still fading out starts again from full.
        if (boostSound && boostSound->IsPlaying() && boostSoundLevel < 1.0f) boostSound->Stop();
        if (!boostSound || !boostSound->IsPlaying())
        {
            boostSoundLevel = 1.0f;
            if (boostSound)
            {
                boostSound->SetVolume(kBoostVolume);
                boostSound->Play(0);
            }
        }
        return;
    }
    if (!(boostSoundLevel > kSoundSilent)) return;
    boostSoundLevel -= boostSoundLevel * kSoundDecay;
    if (!boostSound) return;
    boostSound->SetVolume(kBoostVolume * boostSoundLevel);
    if (boostSoundLevel <= kSoundSilent) boostSound->Stop();
}
