// Every world step: the kill-move meter to the HUD and, a tenth of a second
// apart, the steering wheel's spring.
#include "engine/core/config/krPropertyTable.h"
#include "engine/devices/input/krForceEffect.h"
#include "engine/devices/input/krInput.h"
#include "game/ai/krHumanDriver.h"
#include "game/car/krNewCar.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kRefreshTime = 0.1f;
// The gain a jolt gives at least, and what full speed reaches.
constexpr float kLeastGain = 0.8f;
constexpr float kFullSpeed = 150.0f;
// The largest float below 0.2, so full throttle gives 0.8 + k = 1.0 in float.
const float kThrottleGain = std::nextafter(0.2f, 0.0f);
} // namespace

void krHumanDriver::OnUpdate(const krUpdateData& step)
{
    krNewCar* car = GetNewCar();
    if (car) car->CallScriptEventNumber("HUD_UpdateKillMove", car->Aids().BonusMeter());
    feedbackTimer -= step.stepTime;
    krInput* input = game_.GetInput();
    if (!input || input->GetJoystickCount() < 1 || !(feedbackTimer < 0.0f) || !car || !springEffect) return;

    const float jolt = car->ImpactOffset().x;
    const krString device = game_.GetSettings().Get(u"InputDevice0").GetValue();
    const float level =
        game_.GetSettings().GetByName(krString::Format(u"%ls_FFLevel", device)).GetFloat(0.0f);
    float gain = std::max(std::abs(10.0f * jolt), kLeastGain);
    if (!car->InAir())
    {
        const float throttle = std::clamp(car->Aids().ThrottleValue(), 0.0f, 1.0f);
        const float target = kLeastGain + kThrottleGain * throttle;
        const float speed = std::min(car->Body().GetLinearVelocity().Length() / kFullSpeed, 1.0f);
        gain = gain + (target - gain) * speed;
    }
    springEffect->SetOffset(-(jolt * level), true);
    springEffect->SetGain(gain, true);
    feedbackTimer = kRefreshTime;
}
