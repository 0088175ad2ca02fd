#pragma once
// How SDL's values become the input layer's: mouse buttons and wheel, joystick
// axes and hats, game-controller states.
#include "platform/input/InputTypes.h"

#include <array>
#include <cstdint>

namespace input
{

// Left, right, middle, X1, X2 are buttons 0 to 4; -1 for others.
int32_t MouseButtonFromSdl(uint8_t sdlButton);

// Record data of a wheel event: 120 per notch away from the user.
int32_t WheelDataFromSdl(int32_t y, bool flipped);

// Hundredths of a degree clockwise from up; kPovCentred when centred or when
// the bits name no direction.
uint32_t PovFromSdlHat(uint8_t hat);

// SDL's -32768..32767 onto min..max, rounded, the ends onto the ends.
int32_t ScaleAxis(int16_t value, int32_t min, int32_t max);

// A game controller's readings in SDL's order of buttons and axes.
struct ControllerReading
{
    std::array<bool, 21> buttons{}; // SDL_CONTROLLER_BUTTON_*
    std::array<int16_t, 6> axes{};  // SDL_CONTROLLER_AXIS_*
};

// The pad state of a reading, packet number 0: the pad API's button bits (the
// guide button and the newer buttons are not reported), triggers 0..255, y up.
PadState PadStateFromSdl(const ControllerReading& reading);

} // namespace input
