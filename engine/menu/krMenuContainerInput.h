#pragma once
// The input rules containers and widgets share: a container serves its children
// with the cursor in its own coordinates, one level deeper while the cursor is
// outside it; an element reacts to hovering and clicks only at depth 1.
#include "engine/menu/krGameMenuItem.h"

class krInput;

// The first and second mouse buttons as the input device names them.
inline constexpr int32_t kMenuClickKey = 256;
inline constexpr int32_t kMenuAltClickKey = 257;
// Seconds between two clicks that make a double click.
inline constexpr float kMenuDoubleClickTime = 0.5f;

// Left and top inside, right and bottom outside.
bool MenuRectHolds(const krMenuRect& rect, float x, float y);

// Moves the cursor pair (not the absolute pair) by the rectangle's top-left
// corner; while the cursor lies outside the rectangle the depth is one lower
// and the container is deactivated. Every child gets the record in order;
// cursor and depth are put back afterwards.
void PassMenuInputToChildren(krGameMenuItem& container, const krMenuRect& rect, krGameMenuInputData& record);

enum class krMenuClick
{
    None,
    Click,
    AltClick,
    DoubleClick,
};

// What one element makes of the input: disabled or at another depth it is
// deactivated; with the cursor inside, enabled, selectable and at depth 1 it
// is activated. A press of the first or second button this frame counts for
// an enabled element with the cursor inside; a click within the double-click
// time of the last one is a double click when the element has a use for it.
// lastClick is the element's time of its last click.
krMenuClick ProcessMenuPointer(krGameMenuItem& item, const krMenuRect& rect,
                               const krGameMenuInputData& record, krInput* input, float& lastClick,
                               bool takesDoubleClicks);
