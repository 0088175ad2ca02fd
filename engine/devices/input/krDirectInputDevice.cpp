#include "engine/devices/input/krDirectInputDevice.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/devices/input/krInputHost.h"
#include "engine/devices/input/krInputWindow.h"
#include "engine/devices/input/krTextInputListener.h"

namespace
{

// Key-code families.
bool IsKeyboardCode(int32_t code)
{
    return code >= 0 && code <= 255;
}

bool IsMouseCode(int32_t code)
{
    return code >= 256 && code <= 269;
}

} // namespace

krDirectInputDevice::krDirectInputDevice(input::InputSystem& system, krInputHost* host)
    : system_(system), host_(host)
{
}

krDirectInputDevice::~krDirectInputDevice()
{
    ReleaseDevices();
}

void krDirectInputDevice::Init(krInputWindow* window, bool exclusiveMouse)
{
    if (started_) ReleaseDevices();
    window_ = window;
    os::Window* handle = window ? window->GetHandle() : nullptr;
    if (!system_.Start())
    {
        krConsoleHub::PrintfLevel3("ENGINE: Failed initing input");
        return;
    }
    started_ = true;
    // A device that cannot be set up ends the set-up here, without a word.
    if (!SetUpKeyboard(handle) || !SetUpMouse(handle, exclusiveMouse)) return;
    if (host_) host_->RegisterScriptFunctions();
}

bool krDirectInputDevice::SetUpKeyboard(os::Window* handle)
{
    using namespace input::Cooperation;
    keyboard_ = system_.CreateKeyboard();
    if (!keyboard_ || !keyboard_->SetCooperativeLevel(handle, NonExclusive | Foreground | NoWindowsKey) ||
        !keyboard_->SetBufferSize(kKeyboardBufferSize))
        return false;
    // Not acquired now (the window is not in front): the first read tries again.
    keyboard_->Acquire();
    krConsoleHub::PrintfLevel3("ENGINE: Keyboard inited");
    return true;
}

bool krDirectInputDevice::SetUpMouse(os::Window* handle, bool exclusive)
{
    using namespace input::Cooperation;
    mouse_ = system_.CreateMouse();
    if (!mouse_ ||
        !mouse_->SetCooperativeLevel(handle, (exclusive ? Exclusive : NonExclusive) | Foreground) ||
        !mouse_->SetBufferSize(kMouseBufferSize))
        return false;
    mouse_->Acquire();
    krConsoleHub::PrintfLevel3("ENGINE: Mouse inited");
    return true;
}

void krDirectInputDevice::ReleaseDevices()
{
    if (keyboard_) keyboard_->Unacquire();
    keyboard_.reset();
    if (mouse_) mouse_->Unacquire();
    mouse_.reset();
    if (started_) system_.Stop();
    started_ = false;

    keyStates_.fill(0);
    keyboardEventCount_ = 0;
    mouseButtons_.fill(0);
    mouseEventCount_ = 0;
    mouseDelta_ = krVertex::Zero;
}

void krDirectInputDevice::Update(float)
{
    if (!started_) return;
    if (ReadKeyboard())
    {
        // By index: a listener may add or remove listeners.
        for (size_t i = 0; i < listeners_.size(); ++i)
            listeners_[i]->OnInputFrame();
    }
    ReadMouse();
    UpdateCursor();
}

bool krDirectInputDevice::WasReleased(int32_t code)
{
    if (IsKeyboardCode(code)) return HasKeyboardEvent(code, false);
    if (IsMouseCode(code)) return HasMouseEvent(code, false);
    return false;
}

bool krDirectInputDevice::IsDown(int32_t code)
{
    return GetValue(code) > kDownThreshold;
}

bool krDirectInputDevice::WasPressed(int32_t code)
{
    if (IsKeyboardCode(code)) return HasKeyboardEvent(code, true);
    if (IsMouseCode(code)) return HasMouseEvent(code, true);
    return false;
}

float krDirectInputDevice::GetValue(int32_t code)
{
    if (IsKeyboardCode(code)) return GetKeyboardValue(code);
    if (IsMouseCode(code)) return GetMouseValue(code);
    return 0.0f;
}

bool krDirectInputDevice::WasPressedRepeat(int32_t code, float, float)
{
    return WasPressed(code);
}

bool krDirectInputDevice::WasPressedEx(int32_t code, int32_t)
{
    return WasPressed(code);
}

krString krDirectInputDevice::GetKeyName(int32_t code)
{
    if (!host_) return krString();
    if (code == -1) return host_->GetLanguageText(krString(u"Empty"));
    std::string layoutName;
    if (IsKeyboardCode(code) && keyboard_ && keyboard_->GetKeyName(uint32_t(code), layoutName))
        return krString::FromUtf8Bytes(layoutName.data(), layoutName.size());
    // A code without a name (a joystick button above 31) has no display name either.
    const std::optional<krString> name = FindKeyName(code);
    return name ? host_->GetLanguageText(*name) : krString();
}

std::unique_ptr<krDirectInputDevice> CreateInputDevice(int32_t, krInputHost* host)
{
    return std::make_unique<krDirectInputDevice>(input::GetInputSystem(), host);
}
