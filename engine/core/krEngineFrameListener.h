#pragma once
// An object told once per frame, after the MLP updates, how much time passed
// (the option menus use it). The engine does not own its listeners.
class krFrameListener
{
public:
    virtual ~krFrameListener() = default;
    virtual void OnFrame(float dt) = 0;
};
