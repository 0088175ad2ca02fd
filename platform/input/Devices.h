#pragma once
// The devices of an input system. A device is made, told how it shares itself
// and how many events to keep, then acquired; while acquired it buffers events
// as records, oldest first, and a full buffer keeps the oldest. A device with
// the foreground level loses its acquisition when its window leaves the front:
// the next read says so (InputLost), later reads say NotAcquired, and acquiring
// fails until the window is in front again. Main thread only.
#include "platform/input/InputTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace os
{
class Window;
}

namespace input
{

class Device
{
public:
    virtual ~Device() = default;

    // False for an unknown mix of flags, or while acquired.
    virtual bool SetCooperativeLevel(os::Window* window, uint32_t flags) = 0;
    // How many records the device keeps between reads, 1 to kMaxBufferSize;
    // false otherwise, or while acquired.
    virtual bool SetBufferSize(uint32_t records) = 0;
    virtual Result Acquire() = 0;
    // Drops what is buffered.
    virtual void Unacquire() = 0;
    // Takes up to records.size() records, oldest first; count is 0 unless Ok.
    virtual Result Read(std::span<Record> records, uint32_t& count) = 0;
};

class Keyboard : public Device
{
public:
    // The name of the key at that scan code in the keyboard layout (UTF-8);
    // false for a code without a key or without a name.
    virtual bool GetKeyName(uint32_t scanCode, std::string& name) const = 0;
};

// A condition effect playing on a joystick. It may outlive its joystick; it
// then does nothing.
class ForceEffect
{
public:
    virtual ~ForceEffect() = default;

    virtual Result Start(uint32_t iterations) = 0;
    virtual bool GetParameters(EffectParameters& parameters) const = 0;
    // Changes what changes (EffectChange flags) names; with NoDownload the
    // values are kept and go to the device with the next call without it.
    virtual bool SetParameters(const EffectParameters& parameters, uint32_t changes) = 0;
};

class Joystick : public Device
{
public:
    // Scales every axis to min..max (centre (min + max) / 2).
    virtual bool SetAxisRange(int32_t min, int32_t max) = 0;
    // Asks the device for fresh data; nothing to do where events bring it.
    virtual Result Poll() = 0;
    // The state now; needs the device acquired.
    virtual Result GetState(JoystickState& state) = 0;
    virtual bool GetInfo(JoystickInfo& info) const = 0;
    // A spring on the X axis, not yet started; null where the device has no
    // force feedback or no springs.
    virtual std::unique_ptr<ForceEffect> CreateSpringEffect(const EffectParameters& parameters) = 0;
};

} // namespace input
