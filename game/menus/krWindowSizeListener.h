#pragma once
// The size message of the program's window: the new client size becomes the
// video mode ("<w>x<h>@32", each side at least 16) and is stored in
// "VideoMode". Skipped while "NewLighting" is set and for a full-screen
// window, whose size the mode decides. A minimised window or an empty size,
// the size the device already has, and the messages that re-creating the
// device sends meanwhile change nothing, so the mode and the size message
// cannot feed each other.
#include "engine/app/window/krWindowListener.h"

class krWindowSizeListener : public krWindowListener
{
public:
    krWindowSizeListener();
    // Prints "Received WM_SIZE" and "WindowSize = <w>, <h>"; answers 0.
    intptr_t OnWindowMessage(krWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
};
