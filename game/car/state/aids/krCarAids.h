#pragma once
// The state of the driving aids: the smoothed controls, the boost and its
// road-following steering, the side ram, the spins and the drag reaction, the
// wrong-way timer and the bonus meter that fills the boost.
#include "engine/core/math/krVertex.h"
#include "game/car/state/input/krCarInputs.h"
#include "game/cardata/krCarSettings.h"

#include <algorithm>
#include <cstdint>

struct krNetNode;

// The fields, reached only by the car and by tests' set-ups (krCarInternals).
struct krCarAidsFields
{
    // The smoothed controls.
    float steerValue = 0.0f;
    float handbrakeValue = 0.0f;
    float throttleValue = 0.0f;
    float handbrakeBlend = 0.0f;
    float steerBlockTime = 0.0f;
    float steerBlockValue = 0.0f;
    float spinTime = 0.0f;
    float spinPhase = 0.0f;
    float boostAmount = 1.0f;
    float boostTime = 0.0f;
    float bodySpinAmount = 0.0f;
    float bonusMeter = 0.0f;
    float boostGainPulse = 0.0f;
    float bonusGainPulse = 0.0f;
    float boostFovScale = 0.0f;
    float boostFovBlend = 0.0f;
    float boostSoundLevel = 0.0f;
    // The road nodes a road-following boost comes from and drives to.
    const krNetNode* boostPrevNode = nullptr;
    const krNetNode* boostNextNode = nullptr;
    uint8_t ramming = 0;
    // Seconds since the last side ram started.
    float ramTime = 0.0f;
    float ramForce = 0.0f;
    // +1 to the left, -1 to the right.
    float ramDirection = 0.0f;
    krVertex ramStartPosition;
    // A side ram has started since the car was made: the camera may hold.
    uint8_t ramStarted = 0;
    float wrongWayTime = 0.0f;
    // The drawn body spin in turns, and what it runs down from.
    float bodySpinTarget = 0.0f;
    // Seconds left of the drag reaction.
    float delayTime = 0.0f;

    // Both meters hold at most 1; a bonus gain flashes the meter.
    void GainBonus(float amount)
    {
        bonusMeter = std::min(bonusMeter + amount, 1.0f);
        bonusGainPulse = 1.0f;
    }
    void GainBoost(float amount) { boostAmount = std::min(boostAmount + amount, 1.0f); }

    // The controls as the force model takes them: steering, handbrake and
    // accelerator approach the raw controls at the settings' rates
    // (krCarSmoothing.cpp).
    void SmoothSteering(const krCarInputs& in, const krCarSettings& s, float dt);
    void SmoothHandbrake(const krCarInputs& in, const krCarSettings& s, float dt);
    void SmoothThrottle(const krCarInputs& in, const krCarSettings& s, float dt);
};

class krCarAids : private krCarAidsFields
{
public:
    float SteerValue() const { return steerValue; }
    float HandbrakeValue() const { return handbrakeValue; }
    float ThrottleValue() const { return throttleValue; }
    float HandbrakeBlend() const { return handbrakeBlend; }
    float SteerBlockTime() const { return steerBlockTime; }
    float SteerBlockValue() const { return steerBlockValue; }
    float SpinTime() const { return spinTime; }
    float SpinPhase() const { return spinPhase; }
    float BoostAmount() const { return boostAmount; }
    float BoostTime() const { return boostTime; }
    float BodySpinAmount() const { return bodySpinAmount; }
    float BonusMeter() const { return bonusMeter; }
    float BoostGainPulse() const { return boostGainPulse; }
    float BonusGainPulse() const { return bonusGainPulse; }
    float BoostFovScale() const { return boostFovScale; }
    float BoostFovBlend() const { return boostFovBlend; }
    float BoostSoundLevel() const { return boostSoundLevel; }
    const krNetNode* BoostPrevNode() const { return boostPrevNode; }
    const krNetNode* BoostNextNode() const { return boostNextNode; }
    uint8_t Ramming() const { return ramming; }
    float RamTime() const { return ramTime; }
    float RamForce() const { return ramForce; }
    float RamDirection() const { return ramDirection; }
    const krVertex& RamStartPosition() const { return ramStartPosition; }
    uint8_t RamStarted() const { return ramStarted; }
    float WrongWayTime() const { return wrongWayTime; }
    float BodySpinTarget() const { return bodySpinTarget; }
    float DelayTime() const { return delayTime; }

private:
    friend class krNewCar;
    friend struct krCarInternals;
};
