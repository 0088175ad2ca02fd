/*
 * Passes the scripted offset and gain on to the joystick's springs. Each setter keeps the float as
 * given, turns it into a clamped nominal integer and rewrites that one field in every effect that
 * is still alive.
 */
#include "engine/devices/input/krJoystickForceEffect.h"

#include "engine/core/math/krTruncate.h"

#include <algorithm>

namespace
{

int32_t Nominal(float value, int32_t low)
{
    // For example, 0.25 gives 2500, 1.5 is clamped to the maximum, and a negative gain becomes 0.
    return std::clamp(TruncateToInt32(double(value * float(input::kEffectNominalMax))), low,
                      input::kEffectNominalMax);
}

} // namespace

template <class Change> void krJoystickForceEffect::ChangeEach(uint32_t changes, bool apply, Change change)
{
    // With apply false, the NoDownload flag joins the change.
    if (!apply) changes |= input::EffectChange::NoDownload;
    for (const std::weak_ptr<input::ForceEffect>& held : effects_)
    {
        const std::shared_ptr<input::ForceEffect> effect = held.lock();
        input::EffectParameters parameters;
        // Effects whose joystick is gone, or whose parameters cannot be read, are skipped; reading
        // first keeps every other field unchanged.
        if (!effect || !effect->GetParameters(parameters)) continue;
        change(parameters);
        effect->SetParameters(parameters, changes);
    }
}

void krJoystickForceEffect::SetOffset(float offset, bool apply)
{
    offset_ = offset;
    const int32_t nominal = Nominal(offset, -input::kEffectNominalMax);
    ChangeEach(input::EffectChange::TypeSpecific, apply,
               [nominal](input::EffectParameters& parameters) { parameters.conditions[0].offset = nominal; });
}

void krJoystickForceEffect::SetGain(float gain, bool apply)
{
    gain_ = gain;
    const int32_t nominal = Nominal(gain, 0);
    ChangeEach(input::EffectChange::Gain, apply,
               [nominal](input::EffectParameters& parameters) { parameters.gain = uint32_t(nominal); });
}
