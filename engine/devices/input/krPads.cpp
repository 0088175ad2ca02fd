/*
 * Keeps the current and previous state of each pad, with the thumb sticks put through dead zones,
 * and answers pad key codes from pad 0. GetValue gives button and axis levels; WasPressed and
 * WasReleased compare the two states. A pad whose read fails is zeroed and skipped for
 * kRetryFrames updates.
 */
#include "engine/devices/input/krPads.h"

#include <algorithm>

namespace
{

// Indexes of a pad's codes past its buttons.
constexpr int32_t kFirstAxisIndex = 100;
constexpr int32_t kLastAxisIndex = 109;

float Positive(int32_t value)
{
    // Negative readings give 0, and 32767 gives 1.
    return float(std::max(value, 0)) / 32767.0f;
}

} // namespace

int16_t krPads::ApplyDeadZone(int16_t value, int32_t deadZone)
{
    // Readings within the dead zone become 0; beyond it the rest of the range is stretched back,
    // so the zone's edge gives 0 and full deflection gives ±32767.
    float share = 0.0f;
    if (value > deadZone)
        share = float(value - deadZone) / float(32767 - deadZone);
    else if (value < -deadZone)
        share = float(value + deadZone) / float(32768 - deadZone);
    return int16_t(share * 32767.0f);
}

void krPads::Update(input::InputSystem& system)
{
    for (uint32_t index = 0; index < input::kPadCount; ++index)
    {
        Pad& pad = pads_[index];
        if (pad.wait > 0)
        {
            // A pad that failed is not asked again until its wait runs out, and its state stays
            // zeroed.
            --pad.wait;
            continue;
        }
        input::PadState state;
        if (system.GetPadState(index, state))
        {
            // previous holds a state that already went through the dead zones, so edges compare
            // like with like.
            pad.previous = pad.current;
            pad.current = state;
        }
        else
        {
            pad.previous = {};
            pad.current = {};
            pad.wait = kRetryFrames;
        }
        pad.current.thumbLX = ApplyDeadZone(pad.current.thumbLX, kLeftDeadZone);
        pad.current.thumbLY = ApplyDeadZone(pad.current.thumbLY, kLeftDeadZone);
        pad.current.thumbRX = ApplyDeadZone(pad.current.thumbRX, kRightDeadZone);
        pad.current.thumbRY = ApplyDeadZone(pad.current.thumbRY, kRightDeadZone);
    }
}

bool krPads::IsConnected(int32_t pad) const
{
    // Pads waiting after a failed read count as not connected.
    return pad >= 0 && pad < int32_t(input::kPadCount) && pads_[size_t(pad)].wait == 0;
}

uint16_t krPads::ButtonBit(int32_t index)
{
    using namespace input::PadButton;
    // In the order of the pad's button codes; the big button has no bit of its own.
    static constexpr uint16_t kBits[] = {
        DPadUp,       DPadDown,      DPadLeft, DPadRight, Start, Back, LeftThumb, RightThumb,
        LeftShoulder, RightShoulder, 0x0800,   A,         B,     X,    Y};
    // Indexes past the buttons give 0, which the callers take as not a button.
    return index >= 0 && index < int32_t(std::size(kBits)) ? kBits[index] : 0;
}

float krPads::GetValue(int32_t code) const
{
    // Every accepted code is one of pad 0.
    const input::PadState& state = pads_[0].current;
    // The pad number is dropped, so 102012 gives index 12, the B button of pad 0.
    const int32_t index = (code - kFirstCode) % 1000;
    if (const uint16_t bit = ButtonBit(index)) return (state.buttons & bit) ? 1.0f : 0.0f;
    switch (index)
    {
    case 100:
        return Positive(-state.thumbLX);
    case 101:
        return Positive(state.thumbLX);
    case 102:
        return Positive(state.thumbLY);
    case 103:
        return Positive(-state.thumbLY);
    case 104:
        return Positive(-state.thumbRX);
    case 105:
        return Positive(state.thumbRX);
    case 106:
        return Positive(state.thumbRY);
    case 107:
        return Positive(-state.thumbRY);
    case 108:
        return float(state.leftTrigger) / 255.0f;
    case 109:
        return float(state.rightTrigger) / 255.0f;
    default:
        return 0.0f;
    }
}

bool krPads::WasPressed(int32_t code) const
{
    const int32_t index = (code - kFirstCode) % 1000;
    if (const uint16_t bit = ButtonBit(index))
        return (pads_[0].current.buttons & bit) && !(pads_[0].previous.buttons & bit);
    // Axes count as pressed in every update they stay above half way.
    return index >= kFirstAxisIndex && index <= kLastAxisIndex && GetValue(code) > 0.5f;
}

bool krPads::WasReleased(int32_t code) const
{
    const int32_t index = (code - kFirstCode) % 1000;
    const uint16_t bit = ButtonBit(index);
    // Axes never report a release.
    return bit && !(pads_[0].current.buttons & bit) && (pads_[0].previous.buttons & bit);
}
