/*
 * Reads two motion controllers through the vendor library each frame and answers key codes from
 * them. While the library runs its own set-up, Update spends the frame on that alone. Otherwise it
 * records button edges in buttons_, announces presses and a held trigger, and turns the right
 * controller's heading, measured against the calibrated direction, into left and right steering
 * values. Each code splits into a controller number and an index, which GetValue, WasPressed and
 * WasReleased use to pick buttons, triggers and thumbs, or steering.
 */
#include "engine/devices/input/krMotionControllers.h"

#include "engine/core/config/krVariables.h"
#include "engine/devices/input/krInputHost.h"

#include <cmath>

namespace
{

// The library's bits of the buttons, in the order of their key codes.
constexpr int32_t kButtonBits[] = {input::MotionButton::Bumper, input::MotionButton::Joystick,
                                   input::MotionButton::One,    input::MotionButton::Two,
                                   input::MotionButton::Three,  input::MotionButton::Four,
                                   input::MotionButton::Start};
constexpr int32_t kTriggerIndex = 100;
constexpr int32_t kRotationIndex = 200;
// Degrees the controller may turn before it steers.
constexpr float kDeadAngle = 5.0f;

struct CodeParts
{
    int32_t controller;
    int32_t index;
};

CodeParts Split(int32_t code)
{
    const int32_t offset = code - krMotionControllers::kFirstCode;
    // For example, 301103 gives controller 1, index 103, and 302200 gives controller 2, index 200.
    return {offset / 1000, offset % 1000};
}

bool IsButton(const CodeParts& parts)
{
    // Only controllers 0 and 1 have buttons, at indexes 0 to 6 in kButtonBits order.
    return parts.controller <= 1 && parts.index < int32_t(std::size(kButtonBits));
}

bool IsAnalog(const CodeParts& parts)
{
    return parts.controller <= 1 && parts.index >= kTriggerIndex && parts.index <= kTriggerIndex + 4;
}

krVertex Column(const input::MotionLibrary::RotationMatrix& m, int column)
{
    // The nine floats are read row by row, so this takes one column of the matrix, normalised.
    return krVertex{m[size_t(column)], m[size_t(3 + column)], m[size_t(6 + column)]}.Normalized();
}

} // namespace

void krMotionControllers::Init()
{
    if (library_)
    {
        library_->Init();
        library_->DisableMCE();
        library_->ForceSetup();
    }
    buttons_ = {};
    // The steering settings are read only here; SteeringSensitivity is read every frame.
    steerPower_ = krVariables.Get(u"SixenseSteerPowf").GetFloat(1.0f);
    steerMaxAngle_ = krVariables.Get(u"SixenseSteerMaxAngle").GetFloat(40.0f);
}

void krMotionControllers::Exit()
{
    if (library_) library_->Exit();
}

void krMotionControllers::Update(krInputHost* host)
{
    // While the library runs its set-up, or when its update fails, buttons and steering keep last
    // frame's values.
    if (!library_ || UpdateSetUp(host) || !library_->Update()) return;
    UpdateButtons(host);
    UpdateRotation();
}

bool krMotionControllers::UpdateSetUp(krInputHost* host)
{
    if (!library_->InControllerSetup()) return false;
    // Hiding the set-up screen comes before any new message; with neither, the frame still counts
    // as set-up.
    if (library_->ShouldHideSetupScreen())
    {
        if (host) host->RunScript(krString(u"HideSixenseInitScreen()"));
    }
    else if (const char* message = library_->GetNewMessage())
    {
        // The library's text is a value for the script, never script text.
        if (host) host->CallScript("ShowSixenseInitScreen", krString::FromUtf8(message));
    }
    return true;
}

void krMotionControllers::UpdateButtons(krInputHost* host)
{
    for (int32_t controller = 0; controller < 2; ++controller)
    {
        for (int32_t i = 0; i < kButtonCount; ++i)
        {
            if (library_->JustPressed(controller, kButtonBits[i]))
            {
                buttons_[size_t(controller)][size_t(i)] = 1;
                RunKeyInput(host, kFirstCode + 1000 * controller + i);
            }
            // Release is checked after press, so a press and release in one frame is still
            // announced but leaves the button up.
            if (library_->JustReleased(controller, kButtonBits[i]))
                buttons_[size_t(controller)][size_t(i)] = 0;
        }
        // A held trigger is heard of every frame.
        const int32_t trigger = kFirstCode + 1000 * controller + kTriggerIndex;
        // The trigger counts as pressed above half way, which is a raw reading above 128, and it
        // is announced in every frame it stays there.
        if (WasPressed(trigger)) RunKeyInput(host, trigger);
    }
}

void krMotionControllers::UpdateRotation()
{
    // Saved first, so the steering edges compare this frame with the last.
    previousLeft_ = left_;
    previousRight_ = right_;
    input::MotionLibrary::RotationMatrix m{};
    library_->GetControllerRotationMatrix(1, m);
    const krVertex forward = Column(m, 2);
    const krVertex side = Column(m, 0);

    const float cosine = Dot(calibration_, forward);
    // Degrees from acos, with pi taken as 3.1415; a cosine outside -1..1 counts as straight ahead.
    float angle = cosine >= -1.0f && cosine <= 1.0f ? std::acos(cosine) * 180.0f / 3.1415f : 0.0f;
    angle = std::fmax(angle - kDeadAngle, 0.0f);
    angle = std::fmin(angle, steerMaxAngle_);
    const float exponent = krVariables.Get(u"SteeringSensitivity").GetFloat(0.0f) * steerPower_;
    // Without a usable maximum there is nothing to steer by.
    const float value = steerMaxAngle_ > 0.0f ? std::pow(angle / steerMaxAngle_, exponent) : 0.0f;
    // The sign against the side column picks the direction, so at most one of the two values is
    // non-zero.
    const bool toTheRight = Dot(calibration_, side) < 0.0f;
    right_ = toTheRight ? value : 0.0f;
    left_ = toTheRight ? 0.0f : value;
}

void krMotionControllers::Calibrate()
{
    if (!library_) return;
    input::MotionLibrary::RotationMatrix m{};
    library_->GetControllerRotationMatrix(1, m);
    // The right controller's forward column with its y part dropped, then normalised.
    calibration_ = krVertex{m[2], 0.0f, m[8]}.Normalized();
}

float krMotionControllers::Rotation(int32_t index, bool before) const
{
    if (index == kRotationIndex) return before ? previousLeft_ : left_;
    return before ? previousRight_ : right_;
}

float krMotionControllers::GetValue(int32_t code) const
{
    if (!library_) return 0.0f;
    const CodeParts parts = Split(code);
    if (IsButton(parts)) return float(buttons_[size_t(parts.controller)][size_t(parts.index)]);
    if (parts.index == kRotationIndex || parts.index == kRotationIndex + 1)
        return Rotation(parts.index, false);
    if (!IsAnalog(parts)) return 0.0f;
    if (parts.index == kTriggerIndex)
    {
        uint8_t trigger = 0;
        // The trigger byte over 256, so 128 reads 0.5 and 255 a little under 1.
        return library_->GetTrigger(parts.controller, trigger) ? float(trigger) / 256.0f : 0.0f;
    }
    uint8_t x = 0;
    uint8_t y = 0;
    if (!library_->GetJoystick(parts.controller, x, y)) return 0.0f;
    switch (parts.index - kTriggerIndex)
    {
    case 1:
        // Both sides read 0 at 127; left divides by 127 and right by 128, so x of 0 and x of 255
        // both reach 1.
        return x < 127 ? float(127 - x) / 127.0f : 0.0f;
    case 2:
        return x > 127 ? float(x - 127) / 128.0f : 0.0f;
    case 3:
        return y > 127 ? float(y - 127) / 128.0f : 0.0f;
    default:
        return y < 127 ? float(127 - y) / 127.0f : 0.0f;
    }
}

bool krMotionControllers::WasPressed(int32_t code) const
{
    if (!library_) return false;
    const CodeParts parts = Split(code);
    if (IsButton(parts)) return library_->JustPressed(parts.controller, kButtonBits[parts.index]);
    if (IsAnalog(parts)) return GetValue(code) > 0.5f;
    if (parts.index == kRotationIndex || parts.index == kRotationIndex + 1)
        return Rotation(parts.index, false) > 0.5f && Rotation(parts.index, true) <= 0.5f;
    return false;
}

bool krMotionControllers::WasReleased(int32_t code) const
{
    if (!library_) return false;
    const CodeParts parts = Split(code);
    if (IsButton(parts)) return library_->JustReleased(parts.controller, kButtonBits[parts.index]);
    // Triggers and thumbs never report a release; steering reports one in the frame it falls back
    // to 0.5 or below.
    if (parts.index == kRotationIndex || parts.index == kRotationIndex + 1)
        return Rotation(parts.index, false) <= 0.5f && Rotation(parts.index, true) > 0.5f;
    return false;
}
