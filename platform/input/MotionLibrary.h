#pragma once
// The motion-controller vendor library: its fifteen functions, as the engine
// calls them. Controller 0 is the left hand, 1 the right. No such library
// exists for this system, so the input systems find none; tests give the
// device a fake.
#include <array>
#include <cstdint>

namespace input
{

// The library's button bits.
namespace MotionButton
{
constexpr int32_t Start = 0x001;
constexpr int32_t Three = 0x008;
constexpr int32_t Four = 0x010;
constexpr int32_t One = 0x020;
constexpr int32_t Two = 0x040;
constexpr int32_t Bumper = 0x080;
constexpr int32_t Joystick = 0x100;
} // namespace MotionButton

class MotionLibrary
{
public:
    // Rows of three: row 0 columns 0 to 2, then rows 1 and 2.
    using RotationMatrix = std::array<float, 9>;

    virtual ~MotionLibrary() = default;

    virtual void Init() = 0;
    // False: nothing new to read this frame.
    virtual bool Update() = 0;
    virtual bool UpToDate() = 0;
    // Since the last update.
    virtual bool JustPressed(int32_t controller, int32_t buttons) = 0;
    virtual bool JustReleased(int32_t controller, int32_t buttons) = 0;
    virtual void GetControllerPosition(int32_t controller, float& x, float& y, float& z) = 0;
    virtual void GetControllerRotationMatrix(int32_t controller, RotationMatrix& matrix) = 0;
    // Thumb stick, centre 127.
    virtual bool GetJoystick(int32_t controller, uint8_t& x, uint8_t& y) = 0;
    virtual bool GetTrigger(int32_t controller, uint8_t& trigger) = 0;
    // The library runs its own controller set-up.
    virtual bool InControllerSetup() = 0;
    // The newest set-up message as UTF-8, or null; valid until the next call.
    virtual const char* GetNewMessage() = 0;
    virtual void DisableMCE() = 0;
    virtual void Exit() = 0;
    virtual void ForceSetup() = 0;
    virtual bool ShouldHideSetupScreen() = 0;
};

} // namespace input
