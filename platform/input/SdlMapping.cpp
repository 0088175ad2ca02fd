/*
 * Stateless conversions from SDL's values to the input layer's. Mouse buttons are renumbered,
 * wheel steps scaled to notches and hat bit sets turned into angles. Axes are rescaled into a
 * caller's range, and a game controller's full reading is packed into a pad state. The joystick,
 * mouse and pad code call these for each event or each read.
 */
#include "platform/input/SdlMapping.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace input
{

// These tie ControllerReading's array sizes to SDL's enums, so the loops that index by button and
// axis cannot run past them under another SDL header; a mismatch stops the build.
static_assert(std::tuple_size_v<decltype(ControllerReading::buttons)> == SDL_CONTROLLER_BUTTON_MAX);
static_assert(std::tuple_size_v<decltype(ControllerReading::axes)> == SDL_CONTROLLER_AXIS_MAX);

int32_t MouseButtonFromSdl(uint8_t sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}

int32_t WheelDataFromSdl(int32_t y, bool flipped)
{
    // Worked in 64 bits and clamped, so even a huge y cannot overflow. y = 2 gives two notches'
    // worth; flipped negates it, giving a flipped device's scroll the unflipped sign.
    const int64_t data = int64_t(y) * kWheelNotch * (flipped ? -1 : 1);
    return int32_t(std::clamp<int64_t>(data, INT32_MIN, INT32_MAX));
}

uint32_t PovFromSdlHat(uint8_t hat)
{
    switch (hat)
    {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        // Covers SDL_HAT_CENTERED and any bit mix the cases above do not name, such as up with
        // down.
        return kPovCentred;
    }
}

int32_t ScaleAxis(int16_t value, int32_t min, int32_t max)
{
    // In doubles, so a span up to 2^32 - 1 fits. With 0..65535, -32768 gives 0, 0 gives 32768 and
    // 32767 gives 65535. With -1000..1000, 0 gives -1000 + 32768 * 2000 / 65535, about 0.015,
    // which rounds to 0.
    const double span = double(max) - double(min);
    return int32_t(std::llround(double(min) + (double(value) + 32768.0) * span / 65535.0));
}

PadState PadStateFromSdl(const ControllerReading& reading)
{
    static constexpr struct
    {
        SDL_GameControllerButton button;
        uint16_t bit;
    } kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DPadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DPadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DPadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DPadRight},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftThumb},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightThumb},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_X, PadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    };
    // SDL's triggers run from 0 to 32767; the pad API's from 0 to 255.
    const auto trigger = [&](int axis)
    {
        const int32_t value = std::max<int32_t>(reading.axes[size_t(axis)], 0);
        // Adding about half the divisor rounds to nearest: 32767 gives 255 and 16384 gives 128.
        // Negative values were clamped to 0 first.
        return uint8_t((value * 255 + 16383) / 32767);
    };
    // SDL's y grows downwards; the pad API's upwards, and -(-32768) does not fit.
    const auto up = [&](int axis) { return int16_t(std::min(-int32_t(reading.axes[size_t(axis)]), 32767)); };

    PadState state;
    for (const auto& entry : kButtons)
        if (reading.buttons[size_t(entry.button)]) state.buttons |= entry.bit;
    state.leftTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.rightTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    state.thumbLX = reading.axes[SDL_CONTROLLER_AXIS_LEFTX];
    // Example: SDL's LEFTY of 32767, stick fully down, becomes -32767, and -32768 becomes 32767.
    state.thumbLY = up(SDL_CONTROLLER_AXIS_LEFTY);
    state.thumbRX = reading.axes[SDL_CONTROLLER_AXIS_RIGHTX];
    state.thumbRY = up(SDL_CONTROLLER_AXIS_RIGHTY);
    return state;
}

} // namespace input
