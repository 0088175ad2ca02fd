/*
 * Gives the input interface its default answers for a device without a mouse, cursor, joysticks,
 * pads or force effects, and looks key codes and names up in the program's key tables.
 */
#include "engine/devices/input/krInput.h"

#include "engine/devices/input/krForceEffect.h"
#include "engine/devices/input/krKeyNames.h"

krInput::krInput()
{
    // The returned table is not kept; each lookup fetches its table again.
    KeyNameTable();
}

const krVertex& krInput::GetMouseDelta(int32_t)
{
    // A reference to a shared zero vector, so it never dangles.
    return krVertex::Zero;
}

krCursorPosition krInput::GetCursorPosition(int32_t)
{
    return {};
}

krCursorScale krInput::GetCursorScale(int32_t)
{
    return {};
}

void krInput::SetCursorPosition(int32_t, krCursorPosition) {}

bool krInput::IsCursorInWindow(int32_t)
{
    return true;
}

int32_t krInput::GetJoystickCount()
{
    return 0;
}

bool krInput::GetJoystickInfo(int32_t, krJoystickInfo&)
{
    return false;
}

void krInput::Vibrate(int32_t, float) {}

void krInput::SetActiveJoystick(int32_t) {}

bool krInput::IsPadConnected(int32_t)
{
    return false;
}

std::unique_ptr<krForceEffect> krInput::CreateForceEffect(int32_t, const krString&)
{
    return nullptr;
}

std::optional<int32_t> krInput::FindKeyCode(const krString& name)
{
    const krKeyNameTable& names = KeyNameTable();
    const auto found = names.find(name);
    // An unknown name answers nullopt rather than a sentinel code.
    if (found == names.end()) return std::nullopt;
    return found->second;
}

std::optional<krString> krInput::FindKeyName(int32_t code)
{
    const krKeyCodeTable& codes = KeyCodeTable();
    const auto found = codes.find(code);
    if (found == codes.end()) return std::nullopt;
    return found->second;
}
