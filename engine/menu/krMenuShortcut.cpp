/*
 * Turns a Shortcut element's attributes into a krPanelShortcut and tests it against this frame's
 * input.
 */
#include "engine/menu/krMenuShortcut.h"

#include "engine/devices/input/krInput.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuKeyControl.h"
#include "engine/runtime/krEngine.h"

namespace
{
constexpr int32_t kShortcutKeyCount = 256;
} // namespace

krPanelShortcut ReadMenuShortcut(const char** attributes)
{
    krPanelShortcut shortcut;
    // Attributes come as expat's null-ended name/value pairs. A null array gives the default
    // shortcut, and a repeated name overwrites the earlier one.
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
        if (StrEqualNoCase(pair[0], "Key"))
        {
            // Windowless, there are no keys to name.
            if (krEngine::Global().GetVideo() == nullptr) continue;
            // An unknown name gives kUnknownKey, which fails the keyCode >= 0 test below and so
            // never fires.
            shortcut.keyCode =
                krInput::FindKeyCode(krString::FromUtf8(pair[1])).value_or(krPanelShortcut::kUnknownKey);
        }
        else if (StrEqualNoCase(pair[0], "Func"))
            shortcut.functionName = krString::FromUtf8(pair[1]);
        else if (StrEqualNoCase(pair[0], "Item") || StrEqualNoCase(pair[0], "Index"))
            shortcut.itemIndex = MenuAttributeInt(pair[1]);
    return shortcut;
}

bool MenuShortcutFired(const krPanelShortcut& shortcut)
{
    krInput* device = krEngine::Global().GetInput();
    if (device == nullptr) return false;
    // A set key decides alone; any Func is then ignored.
    if (shortcut.keyCode != krPanelShortcut::kNoKey)
        return shortcut.keyCode >= 0 && device->WasPressed(shortcut.keyCode);
    if (!shortcut.functionName.IsEmpty())
    {
        // A missing function, or one that is no key control, never fires.
        const krMenuKeyControl* key = AsMenuKeyControl(FindMenuFuncByName(shortcut.functionName));
        return key != nullptr && key->WasPressedThisFrame();
    }
    for (int32_t code = 0; code < kShortcutKeyCount; ++code)
        if (device->WasPressed(code)) return true;
    return false;
}
