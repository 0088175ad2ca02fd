#pragma once
// The input rules containers and widgets share: a container serves its children
// with the cursor in its own coordinates, one level deeper while the cursor is
// outside it; an element reacts to hovering and clicks only at depth 1, with
// the mouse buttons below.
#include "engine/menu/krGameMenuItem.h"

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
