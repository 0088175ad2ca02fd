#include "engine/app/window/krWindow.h"
#include "engine/app/window/krWindowListener.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

intptr_t krWindow::WindowProc(os::Window* handle, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Outside creation, Show, the pump and a binding, nobody serves the window.
    krWindow* window = GetCurrentWindow();
    if (!window) return handle->GetSystem().DefaultWindowProcedure(handle, message, wParam, lParam);
    if (!window->handle_) window->handle_ = handle;

    // The first claimer takes the message alone. The list may change inside
    // its call; it is not looked at again.
    for (krWindowListener* listener : WindowListeners())
        if (listener->ClaimsMessage(message))
            return listener->OnWindowMessage(window, message, wParam, lParam);

    switch (message)
    {
    case os::kMsgDestroy:
    case os::kMsgSize:
    case os::kMsgActivate:
    case os::kMsgQuit:
    case os::kMsgEnterSizeMove:
        return 0;
    case os::kMsgDropFiles:
        HandleDroppedFiles(handle->GetSystem(), wParam);
        break;
    case os::kMsgSysCommand:
        // Alt and F10 alone do not open the window menu.
        if (wParam == os::kSysCommandKeyMenu) return 0;
        break;
    default:
        break;
    }
    return handle->GetSystem().DefaultWindowProcedure(handle, message, wParam, lParam);
}
