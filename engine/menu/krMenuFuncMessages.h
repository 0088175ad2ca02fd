#pragma once
// Messages between menu items and the menu functions attached to them.
#include "engine/core/base/krClass.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krGameMenuItem.h"

class krFont;

// The item whose widget refreshes its items; its data is the item itself.
KR_MESSAGE_CLASS(krMenuItemUpdateItems, krGameMenuItem)

// The frame's input, while the menu takes input.
struct krGameMenuInputData
{
    krGameMenuItem* item = nullptr; // the item that carries the function
    float dt = 0.0f;
};
KR_MESSAGE_CLASS(krGameMenuInput, krGameMenuInputData)

// The item asks its functions what text to show.
struct krMenuTextData
{
    krString text;
    const krFont* font = nullptr;
    bool drawing = false;
};
KR_MESSAGE_CLASS(krMenuText, krMenuTextData)

// A text field submitted its line.
struct krTextChangedData
{
    krPropertyTable properties;
    krString text;
};
KR_MESSAGE_CLASS(krTextChanged, krTextChangedData)
