#pragma once
// Fused span routines for the programs most draws resolve to: one texture (or
// none) modulated by the diffuse colour, blended or written into a 32-bit
// target without depth, stencil or alpha test. Each does in one pass over the
// span what the general routine does in several.
#include "platform/gfxcpu/RasterShade.h"

namespace gfx::raster
{

// Null when no fused routine fits the program; `rows` receives the routine for
// rectangles (or null).
SpanRoutine ChooseFastPath(const Program& program, RowsRoutine& rows);

} // namespace gfx::raster
