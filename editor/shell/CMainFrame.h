#pragma once
// The editor's top-level window: the frame of the open missions' windows,
// with the tool bar and the status bar (CAP, NUM, SCRL) it sets up as it is
// made. It has no commands of its own.
#include "platform/ui/Frame.h"

class CMainFrame : public ui::FrameWindow
{
public:
    CMainFrame();

protected:
    // Tool bar 128 first, then the status bar; either failing refuses the window.
    int32_t OnCreate() override;
};
