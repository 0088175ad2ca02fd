#pragma once
// The highlight a render may ask of one item: a rectangle in the render's
// highlight colour over what the item drew.
#include "engine/menu/krMenuMessages.h"

// Draws it over rect {left, top, right, bottom} when the render names the item.
void DrawMenuHighlight(const krGameMenuRenderData& record, const krGameMenuItem& item, const float rect[4]);
