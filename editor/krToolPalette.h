#pragma once
// What the palette's buttons ask of the one palette window: mark the current
// tool's button again, or make a tool the current one. Nothing happens while
// no palette window is there.
#include <cstdint>

class krToolPalette
{
public:
    virtual ~krToolPalette() = default;
    virtual void RefreshToolChecks() = 0;
    virtual void SetCurrentTool(int32_t tool) = 0;
};

// Null while there is none.
krToolPalette* TheToolPalette();
void SetToolPalette(krToolPalette* palette);
