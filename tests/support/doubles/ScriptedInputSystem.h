#pragma once
// An in-process input system that tests drive: they queue records and read
// results on the devices' controls, set joystick and pad states, the cursor and
// the motion library, make steps fail, and read back what the code under test
// did, in order, from one log. The system outlives the devices it makes.
#include "platform/input/InputSystem.h"
#include "tests/support/doubles/ScriptedControls.h"

#include <array>
#include <optional>

namespace input
{

class ScriptedInputSystem final : public InputSystem
{
public:
    ScriptedInputSystem();

    bool Start() override;
    void Stop() override;
    std::unique_ptr<Keyboard> CreateKeyboard() override;
    std::unique_ptr<Device> CreateMouse() override;
    std::vector<JoystickInstance> ListJoysticks() override;
    std::unique_ptr<Joystick> CreateJoystick(const JoystickInstance& instance) override;
    bool GetPadState(uint32_t pad, PadState& state) override;
    CursorPoint GetCursorPosition() override { return cursor_; }
    void SetCursorPosition(CursorPoint position) override;
    MotionLibrary* FindMotionLibrary() override { return motionLibrary_; }

    void SetStartFails(bool fails) { startFails_ = fails; }
    bool IsStarted() const { return started_; }
    ScriptedKeyboardControl& GetKeyboard() { return keyboard_; }
    ScriptedDeviceControl& GetMouse() { return mouse_; }
    // A joystick attached from now on, named "joystick <index>" in the log.
    ScriptedJoystickControl& AddJoystick(JoystickInfo info);
    ScriptedJoystickControl& GetJoystick(size_t index) { return *joysticks_.at(index); }
    // No state: the slot is empty.
    void SetPad(uint32_t pad, std::optional<PadState> state) { pads_.at(pad) = state; }
    int GetPadReadCount(uint32_t pad) const { return padReads_.at(pad); }
    // Where the user put the cursor; SetCursorPosition calls land in GetWarps.
    void SetCursor(CursorPoint position) { cursor_ = position; }
    const std::vector<CursorPoint>& GetWarps() const { return warps_; }
    // The caller keeps the library.
    void SetMotionLibrary(MotionLibrary* library) { motionLibrary_ = library; }

    // "start", "stop", and "<device>: made", "acquire", "unacquire", "released",
    // "spring made", oldest first.
    const std::vector<std::string>& GetLog() const { return log_; }
    void ClearLog() { log_.clear(); }

private:
    std::vector<std::string> log_;
    bool startFails_ = false;
    bool started_ = false;
    ScriptedKeyboardControl keyboard_;
    ScriptedDeviceControl mouse_;
    std::vector<std::unique_ptr<ScriptedJoystickControl>> joysticks_;
    std::array<std::optional<PadState>, kPadCount> pads_{};
    std::array<int, kPadCount> padReads_{};
    CursorPoint cursor_;
    std::vector<CursorPoint> warps_;
    MotionLibrary* motionLibrary_ = nullptr;
};

} // namespace input
