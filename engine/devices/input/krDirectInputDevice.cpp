/*
 * Sets up, reads and releases the input device, and answers code queries by routing each code to
 * its device. Init starts the input system, then sets up the keyboard, the mouse and the
 * joysticks, registers the script functions and starts the motion library. ReleaseDevices undoes
 * all of this and zeroes the per-frame states; Init calls it when already started, and so does the
 * destructor. Update reads every device once per frame. WasPressed, WasReleased and GetValue then
 * test each code's range in turn and send it to the keyboard, mouse, pads, active joystick or
 * motion controllers; a code in no range answers false or 0.
 */
#include "engine/devices/input/krDirectInputDevice.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/devices/input/krInputHost.h"
#include "engine/devices/input/krInputWindow.h"
#include "engine/devices/input/krJoystickForceEffect.h"
#include "engine/devices/input/krTextInputListener.h"

namespace
{

// Key-code families.
bool IsKeyboardCode(int32_t code)
{
    // Keyboard codes index keyStates_ directly, so only 0 to 255 reach it.
    return code >= 0 && code <= 255;
}

bool IsMouseCode(int32_t code)
{
    // 256 to 263 are mouse buttons and 264 to 269 are movement codes with no state (see
    // GetMouseValue).
    return code >= 256 && code <= 269;
}

bool IsPadCode(int32_t code)
{
    // The pad, joystick and motion ranges come from their classes. The dispatchers test the ranges
    // in this order, so the first range holding a code decides where it goes.
    return code >= krPads::kFirstCode && code <= krPads::kLastCode;
}

bool IsJoystickCode(int32_t code)
{
    return code >= krJoystick::kFirstCode && code <= krJoystick::kLastCode;
}

bool IsMotionCode(int32_t code)
{
    return code >= krMotionControllers::kFirstCode && code <= krMotionControllers::kLastCode;
}

} // namespace

// motion_ gets the library the system finds here, but it is started only in Init.
krDirectInputDevice::krDirectInputDevice(input::InputSystem& system, krInputHost* host)
    : system_(system), host_(host), motion_(system.FindMotionLibrary())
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
    // A null window passes a null handle to every cooperative-level and joystick set-up call.
    os::Window* handle = window ? window->GetHandle() : nullptr;
    // If the system fails to start, started_ stays false: Update then reads nothing, and
    // ReleaseDevices does not stop the system.
    if (!system_.Start())
    {
        krConsoleHub::PrintfLevel3("ENGINE: Failed initing input");
        return;
    }
    // Set before the devices, so a later device failure still lets ReleaseDevices stop the system,
    // and Update runs over whatever was created.
    started_ = true;
    // A device that cannot be set up ends the set-up here, without a word.
    if (!SetUpKeyboard(handle) || !SetUpMouse(handle, exclusiveMouse)) return;
    SetUpJoysticks(handle);
    if (host_) host_->RegisterScriptFunctions();
    motion_.Init();
}

bool krDirectInputDevice::SetUpKeyboard(os::Window* handle)
{
    using namespace input::Cooperation;
    keyboard_ = system_.CreateKeyboard();
    // On any failed step, keyboard_ may still hold the created device; ReleaseDevices frees it
    // later.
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
    // Cooperation is foreground in both modes and exclusive only when asked. A failed Acquire is
    // retried by ReadMouse after any failed read.
    if (!mouse_ ||
        !mouse_->SetCooperativeLevel(handle, (exclusive ? Exclusive : NonExclusive) | Foreground) ||
        !mouse_->SetBufferSize(kMouseBufferSize))
        return false;
    mouse_->Acquire();
    krConsoleHub::PrintfLevel3("ENGINE: Mouse inited");
    return true;
}

void krDirectInputDevice::SetUpJoysticks(os::Window* handle)
{
    // Joysticks that cannot be opened are left out without a word.
    for (const input::JoystickInstance& instance : system_.ListJoysticks())
        if (std::unique_ptr<input::Joystick> device = system_.CreateJoystick(instance))
            joysticks_.push_back(std::make_unique<krJoystick>(std::move(device)));
    // Each joystick is set up with its list index, the same index that SetActiveJoystick,
    // GetJoystickInfo and CreateForceEffect take.
    for (size_t i = 0; i < joysticks_.size(); ++i)
        joysticks_[i]->SetUp(int32_t(i), handle);
    // The first joystick becomes active again; with none, ActiveJoystick answers null.
    activeJoystick_ = 0;
}

void krDirectInputDevice::ReleaseDevices()
{
    if (keyboard_) keyboard_->Unacquire();
    keyboard_.reset();
    if (mouse_) mouse_->Unacquire();
    mouse_.reset();
    for (const std::unique_ptr<krJoystick>& joystick : joysticks_)
        joystick->Release();
    joysticks_.clear();
    // Stopped only if started, so a failed start or a second release does not stop the system.
    if (started_) system_.Stop();
    started_ = false;
    motion_.Exit();

    // Cleared so that, until the next Update, no key or button reads as held and no record counts
    // as pressed. The cursor is not reset.
    keyStates_.fill(0);
    keyboardEventCount_ = 0;
    mouseButtons_.fill(0);
    mouseEventCount_ = 0;
    mouseDelta_ = krVertex::Zero;
    activeJoystick_ = 0;
}

void krDirectInputDevice::Update(float)
{
    if (!started_) return;
    // Keyboard first, then the listeners, mouse, cursor and the other devices.
    if (ReadKeyboard())
    {
        // By index: a listener may add or remove listeners.
        for (size_t i = 0; i < listeners_.size(); ++i)
            listeners_[i]->OnInputFrame();
    }
    // The mouse is read before the cursor because UpdateCursor moves a full-screen cursor by this
    // frame's delta and drops this frame's clicks outside the window.
    ReadMouse();
    UpdateCursor();
    pads_.Update(system_);
    for (const std::unique_ptr<krJoystick>& joystick : joysticks_)
        joystick->Update(host_);
    motion_.Update(host_);
}

const krJoystick* krDirectInputDevice::ActiveJoystick() const
{
    // SetActiveJoystick takes any index, so the range is checked on every query.
    if (activeJoystick_ < 0 || size_t(activeJoystick_) >= joysticks_.size()) return nullptr;
    return joysticks_[size_t(activeJoystick_)].get();
}

bool krDirectInputDevice::WasReleased(int32_t code)
{
    if (IsKeyboardCode(code)) return HasKeyboardEvent(code, false);
    if (IsMouseCode(code)) return HasMouseEvent(code, false);
    if (IsPadCode(code)) return pads_.WasReleased(code);
    // With no active joystick, joystick codes are never pressed or released.
    if (IsJoystickCode(code)) return ActiveJoystick() && ActiveJoystick()->WasReleased(code);
    if (IsMotionCode(code)) return motion_.WasReleased(code);
    return false;
}

bool krDirectInputDevice::IsDown(int32_t code)
{
    // With kDownThreshold at 0.707, a key or button (0 or 1) is down only at 1, while an analog
    // input must pass 0.707.
    return GetValue(code) > kDownThreshold;
}

bool krDirectInputDevice::WasPressed(int32_t code)
{
    if (IsKeyboardCode(code)) return HasKeyboardEvent(code, true);
    if (IsMouseCode(code)) return HasMouseEvent(code, true);
    if (IsPadCode(code)) return pads_.WasPressed(code);
    if (IsJoystickCode(code)) return ActiveJoystick() && ActiveJoystick()->WasPressed(code);
    if (IsMotionCode(code)) return motion_.WasPressed(code);
    return false;
}

float krDirectInputDevice::GetValue(int32_t code)
{
    if (IsKeyboardCode(code)) return GetKeyboardValue(code);
    if (IsMouseCode(code)) return GetMouseValue(code);
    if (IsPadCode(code)) return pads_.GetValue(code);
    if (IsJoystickCode(code)) return ActiveJoystick() ? ActiveJoystick()->GetValue(code) : 0.0f;
    if (IsMotionCode(code)) return motion_.GetValue(code);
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
    // A name from the keyboard layout is returned as is, without language text. A key the layout
    // cannot name falls back to the key table.
    if (IsKeyboardCode(code) && keyboard_ && keyboard_->GetKeyName(uint32_t(code), layoutName))
        return krString::FromUtf8Bytes(layoutName.data(), layoutName.size());
    // A code without a name (a joystick button above 31) has no display name either.
    const std::optional<krString> name = FindKeyName(code);
    return name ? host_->GetLanguageText(*name) : krString();
}

int32_t krDirectInputDevice::GetJoystickCount()
{
    return int32_t(joysticks_.size());
}

bool krDirectInputDevice::GetJoystickInfo(int32_t joystick, krJoystickInfo& info)
{
    if (joystick < 0 || size_t(joystick) >= joysticks_.size()) return false;
    input::JoystickInfo read;
    if (!joysticks_[size_t(joystick)]->GetInfo(read)) return false;
    // The name is converted from raw bytes with their length; the identifiers are converted as
    // null-terminated strings.
    info.name = krString::FromUtf8Bytes(read.name.data(), read.name.size());
    info.productId = krString::FromUtf8(read.productId.c_str());
    info.instanceId = krString::FromUtf8(read.instanceId.c_str());
    // Fields are written only after the read succeeds, so a failure leaves info as it was.
    info.connected = true;
    return true;
}

void krDirectInputDevice::SetActiveJoystick(int32_t joystick)
{
    activeJoystick_ = joystick;
}

bool krDirectInputDevice::IsPadConnected(int32_t pad)
{
    return pads_.IsConnected(pad);
}

std::unique_ptr<krForceEffect> krDirectInputDevice::CreateForceEffect(int32_t joystick, const krString&)
{
    krJoystickForceEffect::Effects effects;
    // An out-of-range index still yields a handle, one holding no effects.
    if (joystick >= 0 && size_t(joystick) < joysticks_.size())
        for (const std::shared_ptr<input::ForceEffect>& effect : joysticks_[size_t(joystick)]->GetEffects())
            effects.push_back(effect);
    return std::make_unique<krJoystickForceEffect>(std::move(effects));
}

std::unique_ptr<krDirectInputDevice> CreateInputDevice(int32_t, krInputHost* host)
{
    // The handler kind is ignored; the device always wraps the system from input::GetInputSystem.
    return std::make_unique<krDirectInputDevice>(input::GetInputSystem(), host);
}
