#pragma once
// What the engine needs of its window: whether the user is working in it. The
// engine owns the window and deletes it when it releases its devices.
class krEngineWindow
{
public:
    virtual ~krEngineWindow() = default;

    // True when the window is the one in front that takes the user's input.
    virtual bool IsForeground() const = 0;
};
