/*
 * Joystick and force-effect calls of the scripted devices. Each one reads or writes state on the
 * ScriptedJoystickControl or on a shared ScriptedEffectLog, where tests look, and the control's
 * failing steps decide whether a call succeeds.
 */
#include "tests/support/doubles/ScriptedDevices.h"

namespace input
{

bool ScriptedJoystick::SetAxisRange(int32_t min, int32_t max)
{
    // A failing step or a range with min >= max returns false and leaves the recorded range
    // unchanged.
    if (control_.Fails(ScriptedStep::AxisRange) || min >= max) return false;
    control_.rangeMin = min;
    control_.rangeMax = max;
    return true;
}

Result ScriptedJoystick::Poll()
{
    // Counted before the acquire check, so failed polls count too.
    ++control_.pollCount;
    return control_.CheckAcquired(ScriptedStep::Poll);
}

Result ScriptedJoystick::GetState(JoystickState& state)
{
    const Result result = control_.CheckAcquired(ScriptedStep::State);
    // The caller's state is written only on Ok.
    if (result == Result::Ok) state = control_.state;
    return result;
}

bool ScriptedJoystick::GetInfo(JoystickInfo& info) const
{
    if (control_.Fails(ScriptedStep::Info)) return false;
    info = control_.info;
    return true;
}

std::unique_ptr<ForceEffect> ScriptedJoystick::CreateSpringEffect(const EffectParameters& parameters)
{
    if (!control_.forceFeedback) return nullptr;
    // The control keeps a share of the log, so tests can still read it after the effect object is
    // gone.
    auto log = std::make_shared<ScriptedEffectLog>();
    log->created = parameters;
    log->current = parameters;
    control_.effects.push_back(log);
    control_.Note("spring made");
    return std::make_unique<ScriptedForceEffect>(std::move(log));
}

Result ScriptedForceEffect::Start(uint32_t iterations)
{
    log_->starts.push_back(iterations);
    return Result::Ok;
}

bool ScriptedForceEffect::GetParameters(EffectParameters& parameters) const
{
    parameters = log_->current;
    return true;
}

bool ScriptedForceEffect::SetParameters(const EffectParameters& parameters, uint32_t changes)
{
    log_->changes.push_back({parameters, changes});
    // The change is recorded as given, but only the parts selected by changes are merged into
    // current, which GetParameters returns.
    MergeEffectParameters(log_->current, parameters, changes);
    return true;
}

} // namespace input
