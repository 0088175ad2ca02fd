/*
 * Hands out device objects over the controls it owns. A device is created only after a successful
 * Start and when its control is not set to fail creation. Joysticks are listed with their index as
 * key, and every control writes to the one shared log.
 */
#include "tests/support/doubles/ScriptedInputSystem.h"

#include "tests/support/doubles/ScriptedDevices.h"

namespace input
{

// log_ is declared before the controls, so it exists when they take their reference to it.
ScriptedInputSystem::ScriptedInputSystem() : keyboard_("keyboard", log_), mouse_("mouse", log_) {}

bool ScriptedInputSystem::Start()
{
    // "start" is logged even when the start is set to fail.
    log_.push_back("start");
    started_ = !startFails_;
    return started_;
}

void ScriptedInputSystem::Stop()
{
    // "stop" is logged only when the system was started, so repeated calls log it once.
    if (started_) log_.push_back("stop");
    started_ = false;
}

std::unique_ptr<Keyboard> ScriptedInputSystem::CreateKeyboard()
{
    if (!started_ || keyboard_.CreationFails()) return nullptr;
    return std::make_unique<ScriptedKeyboard>(keyboard_);
}

std::unique_ptr<Device> ScriptedInputSystem::CreateMouse()
{
    if (!started_ || mouse_.CreationFails()) return nullptr;
    return std::make_unique<ScriptedMouse>(mouse_);
}

ScriptedJoystickControl& ScriptedInputSystem::AddJoystick(JoystickInfo info)
{
    // Names follow the index, so the first joystick is "joystick 0".
    const std::string name = "joystick " + std::to_string(joysticks_.size());
    joysticks_.push_back(std::make_unique<ScriptedJoystickControl>(name, log_, std::move(info)));
    return *joysticks_.back();
}

std::vector<JoystickInstance> ScriptedInputSystem::ListJoysticks()
{
    std::vector<JoystickInstance> found;
    if (!started_) return found;
    for (size_t i = 0; i < joysticks_.size(); ++i)
        found.push_back({int64_t(i), joysticks_[i]->info});
    return found;
}

std::unique_ptr<Joystick> ScriptedInputSystem::CreateJoystick(const JoystickInstance& instance)
{
    // The key is the index that ListJoysticks gave; a negative or out-of-range key gives null.
    if (!started_ || instance.key < 0 || size_t(instance.key) >= joysticks_.size()) return nullptr;
    ScriptedJoystickControl& control = *joysticks_[size_t(instance.key)];
    if (control.CreationFails()) return nullptr;
    return std::make_unique<ScriptedJoystick>(control);
}

bool ScriptedInputSystem::GetPadState(uint32_t pad, PadState& state)
{
    // A pad out of range is neither counted nor read. An empty slot is counted but returns false.
    if (pad >= kPadCount) return false;
    ++padReads_[pad];
    if (!pads_[pad]) return false;
    state = *pads_[pad];
    return true;
}

void ScriptedInputSystem::SetCursorPosition(CursorPoint position)
{
    cursor_ = position;
    // Each call is kept in order, and GetCursorPosition then answers the new point.
    warps_.push_back(position);
}

} // namespace input
