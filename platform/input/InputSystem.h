#pragma once
// The input layer of one process: keyboard, mouse and joysticks as buffered
// devices (Devices.h), pads read as whole states, the system cursor and the
// motion-controller library. Backends: SDL, and a scripted one for tests.
// Typed text, window moves and close requests stay with the window layer's
// messages. Main thread only.
#include "platform/input/Devices.h"

#include <memory>
#include <vector>

namespace input
{

class MotionLibrary;

struct CursorPoint
{
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const CursorPoint&, const CursorPoint&) = default;
};

class InputSystem
{
public:
    InputSystem() = default;
    // Stop first.
    virtual ~InputSystem() = default;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Starts the system; false when it cannot run. Devices are made only while
    // it runs, and go before Stop.
    virtual bool Start() = 0;
    virtual void Stop() = 0;

    // Null when the device cannot be made.
    virtual std::unique_ptr<Keyboard> CreateKeyboard() = 0;
    virtual std::unique_ptr<Device> CreateMouse() = 0;

    // The joysticks attached now, game pads among them, in the system's order.
    virtual std::vector<JoystickInstance> ListJoysticks() = 0;
    // Null when the joystick is gone or cannot be opened.
    virtual std::unique_ptr<Joystick> CreateJoystick(const JoystickInstance& instance) = 0;

    // The pad in slot 0 to kPadCount - 1; false for an empty slot.
    virtual bool GetPadState(uint32_t pad, PadState& state) = 0;

    // The system cursor in screen pixels.
    virtual CursorPoint GetCursorPosition() = 0;
    virtual void SetCursorPosition(CursorPoint position) = 0;

    // The motion-controller library, or null where there is none; it lives as
    // long as the system.
    virtual MotionLibrary* FindMotionLibrary() = 0;
};

// The process's input system: the one installed, else the SDL one, made on
// first use over the window layer's SDL system.
InputSystem& GetInputSystem();
// Installs a system the caller keeps (null: back to SDL); returns the one before.
InputSystem* SetInputSystem(InputSystem* system);

} // namespace input
