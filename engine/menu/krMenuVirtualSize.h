#pragma once
// The size in pixels of the screen menus lay out on: "VirtualRTx" by
// "VirtualRTy", 800 by 600 when unset. Panel alignment takes it in input and
// drawing alike, so an aligned item is hit where it is drawn at any window size.
#include <cstdint>

struct krMenuVirtualSize
{
    int32_t width = 800;
    int32_t height = 600;
};

krMenuVirtualSize GetMenuVirtualSize();
