#pragma once
// Keyboard shortcuts of menu widgets ("Shortcut" elements): a key by its
// "KRK_" name, the key of a key-control function ("Func"), or any key.
#include "engine/core/base/krString.h"

#include <cstdint>

// keyCode: kNoKey, kUnknownKey or an input key code; itemIndex -1 is the widget itself.
struct krPanelShortcut
{
    static constexpr int32_t kNoKey = -1;
    static constexpr int32_t kUnknownKey = -2;

    int32_t keyCode = kNoKey;
    krString functionName;
    int32_t itemIndex = -1;
};

// The element's attributes ("Key", "Func", and "Item" or "Index"). Key names
// are looked up only when there is a video device.
krPanelShortcut ReadMenuShortcut(const char** attributes);
// Pressed in this frame: its key; an unknown key never; else its key-control
// function, or without one any key from 0 to 255.
bool MenuShortcutFired(const krPanelShortcut& shortcut);
