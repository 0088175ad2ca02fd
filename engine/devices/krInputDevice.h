#pragma once
// The input device interface: keyboard, mouse, pads and joysticks behind one set
// of key codes (keyboard scan codes 0-255, mouse buttons 256-269, pads above).
#include <cstdint>

inline constexpr int32_t KRK_ESCAPE = 1;
inline constexpr int32_t KRK_TILDE = 0x29;
inline constexpr int32_t KRK_UP = 200;
inline constexpr int32_t KRK_DOWN = 208;

class krTextListener;

namespace os
{
class Window;
}

class krInputDevice
{
public:
    virtual ~krInputDevice() = default;

    // Once at start-up, after the engine has its devices: the window whose input
    // it reads (null when the platform gave none), taken exclusively in full
    // screen.
    virtual void Init(os::Window* /*window*/, bool /*exclusive*/) {}

    // Reads this frame's input.
    virtual void Update(float dt) = 0;
    // The key came up during this frame.
    virtual bool WasReleased(int32_t keyCode) = 0;
    // The key's current value is above 0.707.
    virtual bool IsHeld(int32_t keyCode) = 0;
    // The key went down during this frame.
    virtual bool WasPressed(int32_t keyCode) = 0;
    // WasPressed, or the key has been held for firstDelay seconds and then for
    // another interval since it last repeated.
    virtual bool WasPressedRepeating(int32_t keyCode, float firstDelay, float interval) = 0;

    // Typed characters go to the listener added last. Adding moves a listener to
    // the front and sets its listening flag; removing clears it.
    virtual void AddTextListener(krTextListener* listener) = 0;
    virtual void RemoveTextListener(krTextListener* listener) = 0;
};
