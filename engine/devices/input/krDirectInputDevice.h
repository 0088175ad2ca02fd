#pragma once
// The engine's input device, over the platform input layer (platform/input):
// keyboard, mouse and joysticks read once per frame as buffered records, pads
// as whole states, motion controllers through their library; the cursor in the
// virtual screen units menus place things in ("VirtualRTx", "VirtualRTy"); and
// typed characters from the window's character messages into the newest
// text-input listener. Scripts hear of every key, joystick button and
// motion-controller button that goes down through "KeyInput(<code>)". Main
// thread only.
#include "engine/devices/input/krInput.h"
#include "engine/devices/input/krJoystick.h"
#include "engine/devices/input/krMotionControllers.h"
#include "engine/devices/input/krPads.h"
#include "platform/input/InputSystem.h"

#include <array>
#include <vector>

class krInputHost;

class krDirectInputDevice final : public krInput
{
public:
    static constexpr uint32_t kKeyboardBufferSize = 32;
    static constexpr uint32_t kMouseBufferSize = 512;

    // Without a host the device calls no scripts, names keys by nothing and
    // scales no cursor. Both must outlive the device.
    krDirectInputDevice(input::InputSystem& system, krInputHost* host);
    // Lets go of the devices.
    ~krDirectInputDevice() override;

    void Init(krInputWindow* window, bool exclusiveMouse) override;
    void Update(float dt) override;
    bool WasReleased(int32_t code) override;
    bool IsDown(int32_t code) override;
    bool WasPressed(int32_t code) override;
    float GetValue(int32_t code) override;
    // Answers WasPressed; the times are not used.
    bool WasPressedRepeat(int32_t code, float delay, float interval) override;
    bool WasPressedEx(int32_t code, int32_t extra) override;
    krString GetKeyName(int32_t code) override;
    void AddListener(krTextInputListener* listener) override;
    void RemoveListener(krTextInputListener* listener) override;

    // One mouse, whatever index is asked for.
    const krVertex& GetMouseDelta(int32_t mouse) override;
    krCursorPosition GetCursorPosition(int32_t mouse) override;
    krCursorScale GetCursorScale(int32_t mouse) override;
    void SetCursorPosition(int32_t mouse, krCursorPosition position) override;
    bool IsCursorInWindow(int32_t mouse) override;
    int32_t GetJoystickCount() override;
    bool GetJoystickInfo(int32_t joystick, krJoystickInfo& info) override;
    // Any index; one outside the list makes the joystick codes answer 0.
    void SetActiveJoystick(int32_t joystick) override;
    bool IsPadConnected(int32_t pad) override;
    // The path is not used.
    std::unique_ptr<krForceEffect> CreateForceEffect(int32_t joystick, const krString& effectFile) override;

    // A typed character (one UTF-16 unit; 8 is backspace): the script function
    // "ProcessChar" gets it as a string, then the newest listener's text.
    void ProcessChar(char16_t character);
    // Lets go of keyboard, mouse, joysticks, the input system and the motion
    // library, in this order, and clears the states; Init sets them up anew.
    void ReleaseDevices();
    // The motion controllers' straight ahead (the script function CalibrateSixense).
    void CalibrateMotionControllers() { motion_.Calibrate(); }

private:
    bool SetUpKeyboard(os::Window* handle);
    bool SetUpMouse(os::Window* handle, bool exclusive);
    // False when the read failed, which leaves the listeners out this frame.
    bool ReadKeyboard();
    void ReadMouse();
    void UpdateCursor();
    void SetUpJoysticks(os::Window* handle);
    // The active joystick, or null.
    const krJoystick* ActiveJoystick() const;

    float GetKeyboardValue(int32_t code) const;
    bool HasKeyboardEvent(int32_t code, bool down) const;
    float GetMouseValue(int32_t code) const;
    bool HasMouseEvent(int32_t code, bool down) const;

    input::InputSystem& system_;
    krInputHost* host_;
    krInputWindow* window_ = nullptr;
    bool started_ = false;

    std::unique_ptr<input::Keyboard> keyboard_;
    std::array<uint8_t, input::kKeyCount> keyStates_{};
    std::array<input::Record, kKeyboardBufferSize> keyboardEvents_{};
    uint32_t keyboardEventCount_ = 0;
    std::vector<krTextInputListener*> listeners_; // newest first

    std::unique_ptr<input::Device> mouse_;
    std::array<uint8_t, input::kMouseButtonCount> mouseButtons_{};
    std::vector<input::Record> mouseEvents_ = std::vector<input::Record>(kMouseBufferSize);
    uint32_t mouseEventCount_ = 0;
    krVertex mouseDelta_;
    krCursorPosition cursor_;
    krCursorScale cursorScale_;
    bool cursorInWindow_ = true;

    std::vector<std::unique_ptr<krJoystick>> joysticks_;
    int32_t activeJoystick_ = 0;
    krPads pads_;
    krMotionControllers motion_;
};

// The program's device: the kind ("InputHandler") is not read.
std::unique_ptr<krDirectInputDevice> CreateInputDevice(int32_t handlerKind, krInputHost* host);
