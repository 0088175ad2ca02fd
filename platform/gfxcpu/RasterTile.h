#pragma once
// The work of one tile: a primitive's rows inside the tile walked with exact
// integer edge steps, each row's covered run handed to the program's span
// routine; and rectangle clears.
#include "platform/gfxcpu/RasterShade.h"

namespace gfx::raster
{

void DrawPrimitiveInTile(const Primitive& primitive, const Rect& tile, SpanScratch& scratch);
void ClearInTile(const ClearCommand& clear, const Rect& tile);

} // namespace gfx::raster
