#pragma once
// Resolves a draw's device state into its program: which target memory and
// format, which depth and stencil work, which blend, which stages with which
// kernels, samplers and coordinates, and which span routine.
#include "platform/gfxcpu/Rasterizer.h"

namespace gfx::raster
{

// Null when the draw can change nothing: no colour memory, no depth or
// stencil work and no counter, or an empty viewport.
std::shared_ptr<Program> ResolveProgram(const DrawCall& call, const std::vector<Counter>& counters);

} // namespace gfx::raster
