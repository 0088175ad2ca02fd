#pragma once
// The texture stages over a span: each stage's coordinates (perspective,
// projection, bump offsets), its level of detail per 2x2 quad, its sample, and
// its colour and alpha operations into Current or Temp.
#include "platform/gfxcpu/RasterShade.h"

namespace gfx::raster
{

// Runs the program's stages; the result is left in s.current. s.diffuse (and
// s.specular when used) must be filled.
void RunStages(const Program& program, const Primitive& p, int32_t y, int32_t x, int32_t count,
               SpanScratch& s);

} // namespace gfx::raster
