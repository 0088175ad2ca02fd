#pragma once
// The window-message listeners every run with a window has. They answer 0, so
// the window's own handling of these messages is skipped: in particular a close
// request ends the main loop and the window stays until shutdown.
#include "engine/app/window/krWindowListener.h"

// Typed characters (one UTF-16 unit each) go to the engine's input device;
// tab, line feed, carriage return, escape, grave accent and tilde do not.
class krCharListener : public krWindowListener
{
public:
    krCharListener();
    intptr_t OnWindowMessage(krWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
};

// A moved window reads its rectangle back, which the cursor is placed against.
class krMoveListener : public krWindowListener
{
public:
    krMoveListener();
    intptr_t OnWindowMessage(krWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
};

// Closing the window clears the engine's running flag.
class krCloseListener : public krWindowListener
{
public:
    krCloseListener();
    intptr_t OnWindowMessage(krWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
};

// Appends the three, in this order, to the window's listener list; once at
// start-up, after the engine's resource folders. They live to the end.
void RegisterWindowListeners();
