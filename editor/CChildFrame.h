#pragma once
// The mission editor's document frame: a child frame of the main frame with
// nothing of its own.
#include "platform/ui/Frame.h"

class CChildFrame : public ui::ChildFrame
{
public:
    // What the base frame answers; the creation stays as it is.
    bool PreCreateWindow(ui::WindowCreate& create) override;
};
