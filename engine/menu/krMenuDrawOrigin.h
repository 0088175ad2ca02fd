#pragma once
// The point menus are drawn from, in screen pixels; (0, 0) at start. Shared by
// everything that draws a menu.
#include <cstdint>

struct krMenuDrawOrigin
{
    int32_t x = 0;
    int32_t y = 0;
};

krMenuDrawOrigin& MenuDrawOrigin();
