/*
 * Device objects handed out by the scripted input system. Each is a thin shell that holds a
 * reference to its control and forwards every call to it, so all scripted behaviour and recorded
 * state stay on the control. Construction and destruction report to the control, which keeps a
 * count of the device objects alive now. A force effect keeps its log through a shared pointer, so
 * the log outlives both the effect and its joystick.
 */
#pragma once
// The devices of the scripted input system: thin objects over their controls
// (ScriptedControls.h), which hold everything tests look at.
#include "platform/input/Devices.h"
#include "tests/support/doubles/ScriptedControls.h"

namespace input
{

template <class Interface, class Control> class ScriptedDevice : public Interface
{
public:
    // Made and Gone bracket the object's life, so the control's live count rises on creation and
    // falls on destruction.
    explicit ScriptedDevice(Control& control) : control_(control) { control_.Made(); }
    ~ScriptedDevice() override { control_.Gone(); }
    ScriptedDevice(const ScriptedDevice&) = delete;
    ScriptedDevice& operator=(const ScriptedDevice&) = delete;

    bool SetCooperativeLevel(os::Window* window, uint32_t flags) override
    {
        return control_.SetCooperativeLevel(window, flags);
    }
    bool SetBufferSize(uint32_t records) override { return control_.SetBufferSize(records); }
    Result Acquire() override { return control_.Acquire(); }
    void Unacquire() override { control_.Unacquire(); }
    Result Read(std::span<Record> records, uint32_t& count) override { return control_.Read(records, count); }

protected:
    // Not owned: the control must outlive every device made from it, and the controls belong to
    // the input system.
    Control& control_;
};

class ScriptedKeyboard final : public ScriptedDevice<Keyboard, ScriptedKeyboardControl>
{
public:
    using ScriptedDevice::ScriptedDevice;

    bool GetKeyName(uint32_t scanCode, std::string& name) const override
    {
        // Forwarded, so key names set on the control are what the code under test sees.
        return control_.GetKeyName(scanCode, name);
    }
};

using ScriptedMouse = ScriptedDevice<Device, ScriptedDeviceControl>;

class ScriptedJoystick final : public ScriptedDevice<Joystick, ScriptedJoystickControl>
{
public:
    using ScriptedDevice::ScriptedDevice;

    bool SetAxisRange(int32_t min, int32_t max) override;
    Result Poll() override;
    Result GetState(JoystickState& state) override;
    bool GetInfo(JoystickInfo& info) const override;
    std::unique_ptr<ForceEffect> CreateSpringEffect(const EffectParameters& parameters) override;
};

// Keeps what it is told in its log; lives on after its joystick.
class ScriptedForceEffect final : public ForceEffect
{
public:
    explicit ScriptedForceEffect(std::shared_ptr<ScriptedEffectLog> log) : log_(std::move(log)) {}
    // Marks the shared log released; the log itself stays in the control's effects list.
    ~ScriptedForceEffect() override { log_->released = true; }

    Result Start(uint32_t iterations) override;
    bool GetParameters(EffectParameters& parameters) const override;
    bool SetParameters(const EffectParameters& parameters, uint32_t changes) override;

private:
    std::shared_ptr<ScriptedEffectLog> log_;
};

} // namespace input
