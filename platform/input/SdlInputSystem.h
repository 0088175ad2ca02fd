#pragma once
// The input layer over SDL2. Keyboard, mouse and joystick events come from the
// window layer's one event pump (os::SdlEventObserver), never from a second
// reader of SDL's queue; pads are SDL's game controllers; the system cursor is
// followed from the mouse events, which every video driver gives (a global
// query works on some drivers only).
#include "platform/input/InputSystem.h"
#include "platform/input/SdlPads.h"
#include "platform/window/SdlWindowSystem.h"

#include <optional>
#include <string>
#include <vector>

namespace input
{

class SdlInputSystem final : public InputSystem, private os::SdlEventObserver
{
public:
    explicit SdlInputSystem(os::SdlWindowSystem& pump);
    ~SdlInputSystem() override;

    bool Start() override;
    void Stop() override;
    bool IsStarted() const { return started_; }
    // Why the last start failed.
    const std::string& GetError() const { return error_; }

    std::unique_ptr<Keyboard> CreateKeyboard() override;
    std::unique_ptr<Device> CreateMouse() override;
    std::vector<JoystickInstance> ListJoysticks() override;
    std::unique_ptr<Joystick> CreateJoystick(const JoystickInstance& instance) override;
    bool GetPadState(uint32_t pad, PadState& state) override;
    CursorPoint GetCursorPosition() override { return cursor_; }
    void SetCursorPosition(CursorPoint position) override;
    MotionLibrary* FindMotionLibrary() override { return nullptr; }

    // For the devices: they hear every event the pump takes while they live.
    void AddDevice(os::SdlEventObserver* device);
    void RemoveDevice(os::SdlEventObserver* device);
    uint32_t NextSequence() { return ++sequence_; }
    bool HasHaptics() const { return hapticsStarted_; }

private:
    void OnSdlEvent(const SDL_Event& event) override;
    // False for the motion a warp of ours caused, which moves nothing.
    bool FollowCursor(const SDL_Event& event);

    os::SdlWindowSystem& pump_;
    bool started_ = false;
    bool hapticsStarted_ = false;
    std::string error_;
    std::vector<os::SdlEventObserver*> devices_;
    SdlPads pads_;
    uint32_t sequence_ = 0;
    CursorPoint cursor_;
    uint32_t cursorWindow_ = 0; // SDL window id of the latest mouse motion
    std::optional<CursorPoint> pendingWarp_;
};

} // namespace input
