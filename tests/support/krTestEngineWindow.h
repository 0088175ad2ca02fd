#pragma once
// A 640×480 engine window with no device window whose foreground state the
// test sets.
#include "engine/runtime/krEngineHooks.h"

class TestEngineWindow : public krEngineWindow
{
public:
    bool IsForeground() const override { return foreground; }
    bool IsFullscreen() const override { return false; }
    os::Window* GetDeviceWindow() const override { return nullptr; }
    os::Rect GetClientRect() const override { return {0, 0, 640, 480}; }
    bool foreground = true;
};
