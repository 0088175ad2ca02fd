#pragma once
// The extent of what a panel holds, which lists and scrolling lay out by.
#include "engine/menu/krPanel.h"

// The rectangle bounding the children's rectangles (a text button its laid-out
// block, a panel its position and size, an offset group its children moved by
// its offset, any other item its position), grown
// from the inverted rectangle of +/-1e8 (so a panel without children gives
// that one).
krMenuRect GetPanelContentRect(const krPanel& panel);
