#pragma once
// The four pads of the input device: each read once per frame as a whole
// state, its current and previous state kept, the thumb sticks put through
// their dead zones. A pad whose read fails is left alone for 600 frames before
// it is read again. The key codes reach pad 0 only (pad codes 100000-100309:
// buttons 100000-100014, sticks and triggers 100100-100109).
#include "platform/input/InputSystem.h"

#include <array>
#include <cstdint>

class krPads
{
public:
    static constexpr int32_t kRetryFrames = 600;
    static constexpr int32_t kFirstCode = 100000;
    static constexpr int32_t kLastCode = 100309;

    // Reads the pads in order; each reads or waits.
    void Update(input::InputSystem& system);
    // Not waiting to be read again after a failed read; false outside 0-3.
    bool IsConnected(int32_t pad) const;

    // Codes kFirstCode to kLastCode.
    float GetValue(int32_t code) const;
    bool WasPressed(int32_t code) const;
    bool WasReleased(int32_t code) const;

    // A stick value through the dead zone of its stick, back on -32767..32767.
    static int16_t ApplyDeadZone(int16_t value, int32_t deadZone);
    static constexpr int32_t kLeftDeadZone = 7849;
    static constexpr int32_t kRightDeadZone = 8689;

private:
    struct Pad
    {
        input::PadState previous;
        input::PadState current;
        int32_t wait = 0;
    };

    // The button bit of a code's index, 0 for none.
    static uint16_t ButtonBit(int32_t index);

    std::array<Pad, input::kPadCount> pads_{};
};
