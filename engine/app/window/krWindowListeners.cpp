/*
 * Defines three listeners: one feeds typed characters to the input device, one refreshes the
 * window rectangle after a move, and one stops the engine on a close request.
 * RegisterWindowListeners adds one static instance of each.
 */
#include "engine/app/window/krWindowListeners.h"

#include "engine/app/window/krWindow.h"
#include "engine/devices/input/krDirectInputDevice.h"
#include "engine/runtime/krEngine.h"
#include "platform/window/WindowConstants.h"

krCharListener::krCharListener() : krWindowListener({os::kMsgChar}) {}

intptr_t krCharListener::OnWindowMessage(krWindow*, uint32_t, uintptr_t wParam, intptr_t)
{
    const char16_t character = char16_t(wParam);
    switch (character)
    {
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\x1B':
    case u'`':
    case u'~':
        // Tab, newline, return, escape, backtick and tilde are swallowed before the input device
        // sees them.
        return 0;
    default:
        break;
    }
    // Only a krDirectInputDevice gets characters; any other input device, or none, gets nothing.
    if (auto* device = dynamic_cast<krDirectInputDevice*>(krEngine::Global().GetInput()))
        device->ProcessChar(character);
    return 0;
}

krMoveListener::krMoveListener() : krWindowListener({os::kMsgMove}) {}

intptr_t krMoveListener::OnWindowMessage(krWindow* window, uint32_t, uintptr_t, intptr_t)
{
    if (window) window->RefreshWindowRect();
    return 0;
}

krCloseListener::krCloseListener() : krWindowListener({os::kMsgClose}) {}

intptr_t krCloseListener::OnWindowMessage(krWindow*, uint32_t, uintptr_t, intptr_t)
{
    // Returns 0 in place of the procedure's own handling, so a close request only ends the main
    // loop.
    krEngine::Global().SetRunning(false);
    return 0;
}

void RegisterWindowListeners()
{
    static krCharListener charListener;
    static krMoveListener moveListener;
    static krCloseListener closeListener;
    AddWindowListener(&charListener);
    AddWindowListener(&moveListener);
    AddWindowListener(&closeListener);
}
