#pragma once
// Stand-in for panel scrolling until the GUI widgets are built: it only keeps
// what was asked of each panel. Delete with krPanelScrollStandIn.cpp.
#include "engine/menu/krPanelScroll.h"

struct krPanelScrollStandIn
{
    int32_t extentUpdates = 0;
    int32_t positionChanges = 0;
    float position = 0.0f;
};

// What was asked of the panel so far (all zero for a panel never scrolled).
krPanelScrollStandIn GetPanelScrollStandIn(const krPanel& panel);
