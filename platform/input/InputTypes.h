#pragma once
// The records, states and flags of the input layer. Offsets, bits and scales are
// the public values of the desktop input API the engine was written for, so the
// device code that reads them keeps its meaning on every backend.
#include <array>
#include <cstdint>
#include <string>

namespace input
{

// What a read or an acquire tells.
enum class Result
{
    Ok,
    NotAcquired, // the device was never acquired, or acquiring failed since
    InputLost,   // the device lost its acquisition (focus went away, device gone)
    Failed,
};

// One buffered event: where in the device's state record it happened, and the
// new value there.
struct Record
{
    uint32_t offset = 0;
    uint32_t data = 0;      // 0x80 set for a button down; signed for axes
    uint32_t timeStamp = 0; // milliseconds
    uint32_t sequence = 0;  // one count across all devices of the system
    uintptr_t appData = 0;
};

constexpr uint32_t kRecordDown = 0x80;

// How a device shares itself; combine one of each pair.
namespace Cooperation
{
constexpr uint32_t Exclusive = 0x01;
constexpr uint32_t NonExclusive = 0x02;
constexpr uint32_t Foreground = 0x04; // reads only while the window is in front
constexpr uint32_t Background = 0x08;
constexpr uint32_t NoWindowsKey = 0x10;
} // namespace Cooperation

// The largest buffer a device keeps between reads.
constexpr uint32_t kMaxBufferSize = 4096;

// Keyboard records: the offset is the key's scan code (0-255).
constexpr uint32_t kKeyCount = 256;

// Mouse records.
namespace MouseOffset
{
constexpr uint32_t X = 0;
constexpr uint32_t Y = 4;
constexpr uint32_t Wheel = 8;    // 120 per notch, positive away from the user
constexpr uint32_t Button0 = 12; // to Button0 + 7
} // namespace MouseOffset
constexpr uint32_t kMouseButtonCount = 8;
constexpr int32_t kWheelNotch = 120;

// Joystick records and state.
namespace JoystickOffset
{
constexpr uint32_t Axis0 = 0;    // X, Y, Z, rotations X, Y, Z, slider 0, slider 1: 4 bytes each
constexpr uint32_t Pov0 = 32;    // four hats, 4 bytes each
constexpr uint32_t Button0 = 48; // 128 buttons, 1 byte each
constexpr uint32_t End = 176;
} // namespace JoystickOffset
constexpr uint32_t kJoystickAxisCount = 8;
constexpr uint32_t kJoystickPovCount = 4;
constexpr uint32_t kJoystickButtonCount = 128;
constexpr uint32_t kPovCentred = 0xFFFFFFFFu; // else hundredths of a degree clockwise from up

struct JoystickState
{
    std::array<int32_t, kJoystickAxisCount> axes{}; // within the range set on the device
    std::array<uint32_t, kJoystickPovCount> povs{kPovCentred, kPovCentred, kPovCentred, kPovCentred};
    std::array<uint8_t, kJoystickButtonCount> buttons{}; // kRecordDown while down
    std::array<int32_t, 3> velocities{};                 // X, Y, Z
};

// What identifies a joystick to the user and to stored settings. The two
// identifiers are GUIDs in the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
struct JoystickInfo
{
    std::string name; // UTF-8
    std::string productId;
    std::string instanceId;
};

// A joystick found by ListJoysticks; key says which to CreateJoystick.
struct JoystickInstance
{
    int64_t key = 0;
    JoystickInfo info;
};

// A pad's state as the pad API gives it: sticks from -32768 to 32767 with y up,
// triggers 0 to 255.
struct PadState
{
    uint32_t packetNumber = 0; // changes whenever anything else does
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;

    friend bool operator==(const PadState&, const PadState&) = default;
};

constexpr uint32_t kPadCount = 4;

namespace PadButton
{
constexpr uint16_t DPadUp = 0x0001;
constexpr uint16_t DPadDown = 0x0002;
constexpr uint16_t DPadLeft = 0x0004;
constexpr uint16_t DPadRight = 0x0008;
constexpr uint16_t Start = 0x0010;
constexpr uint16_t Back = 0x0020;
constexpr uint16_t LeftThumb = 0x0040;
constexpr uint16_t RightThumb = 0x0080;
constexpr uint16_t LeftShoulder = 0x0100;
constexpr uint16_t RightShoulder = 0x0200;
constexpr uint16_t A = 0x1000;
constexpr uint16_t B = 0x2000;
constexpr uint16_t X = 0x4000;
constexpr uint16_t Y = 0x8000;
} // namespace PadButton

// Force effects. Magnitudes run from 0 to kEffectNominalMax (coefficients and
// offsets also below 0).
constexpr int32_t kEffectNominalMax = 10000;
constexpr uint32_t kEffectInfinite = 0xFFFFFFFFu;

struct EffectCondition
{
    int32_t offset = 0; // where the spring rests
    int32_t positiveCoefficient = 0;
    int32_t negativeCoefficient = 0;
    uint32_t positiveSaturation = 0;
    uint32_t negativeSaturation = 0;
    int32_t deadBand = 0;

    friend bool operator==(const EffectCondition&, const EffectCondition&) = default;
};

// A condition effect on the joystick's X axis.
struct EffectParameters
{
    uint32_t duration = kEffectInfinite; // microseconds
    uint32_t gain = kEffectNominalMax;
    int32_t direction = 0;
    uint32_t conditionCount = 1;
    std::array<EffectCondition, 2> conditions{};

    friend bool operator==(const EffectParameters&, const EffectParameters&) = default;
};

// Which parameters a SetParameters call changes, and how.
namespace EffectChange
{
constexpr uint32_t Gain = 0x00000004;
constexpr uint32_t TypeSpecific = 0x00000100; // the conditions
constexpr uint32_t NoDownload = 0x80000000;   // keep the values for the next call that applies
} // namespace EffectChange

// What a SetParameters call with these changes leaves of stored and given.
void MergeEffectParameters(EffectParameters& stored, const EffectParameters& given, uint32_t changes);

} // namespace input
