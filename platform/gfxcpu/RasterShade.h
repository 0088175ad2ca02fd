#pragma once
// Shading of spans. The general routine runs the steps a program needs, each
// over the whole span (interpolation, the texture stages, the tests, the blend
// and the write); the choice among steps is made once a span, never a pixel.
// Programs of the common kinds get fused routines instead (RasterFastPaths).
#include "platform/gfxcpu/RasterPrimitive.h"

namespace gfx::raster
{

// Working memory of one worker thread.
struct SpanScratch
{
    SpanColor diffuse, specular, current, temp, texture;
    SpanColor args[3];
    SpanColor colorResult, alphaResult;
    alignas(16) float u[kMaxSpan], v[kMaxSpan], w[kMaxSpan], q[kMaxSpan], lod[kMaxSpan];
    alignas(16) float perspectiveW[kMaxSpan]; // w of each pixel, for perspective-correct attributes
    alignas(16) float bumpU[kMaxSpan], bumpV[kMaxSpan], bumpL[kMaxSpan];
    alignas(16) uint32_t texels[kMaxSpan];
    alignas(16) uint32_t words[kMaxSpan];
    uint8_t live[kMaxSpan];
    // Pixels that passed every test since the owner last took the count.
    uint64_t samples = 0;
};

void ShadeGeneral(const Program& program, const Primitive& primitive, int32_t y, int32_t x, int32_t count,
                  SpanScratch& scratch);

// Steps of the general routine that the fast paths share.

// perspectiveW for the span (perspective primitives only).
void PerspectiveWeights(const Primitive& p, int32_t y, int32_t x, int32_t count, SpanScratch& s);
// The four colour attributes starting at `first` as span colours.
void InterpolateColor(const Primitive& p, int32_t first, int32_t y, int32_t x, int32_t count,
                      const SpanScratch& s, SpanColor& out);
// Depth and stencil tests and writes on the live pixels; false when none passes.
bool DepthStencilSpan(const Program& program, const Primitive& p, int32_t y, int32_t x, int32_t count,
                      SpanScratch& s);
// Clears live pixels whose alpha fails the alpha test; false when none passes.
bool AlphaTestSpan(const Program& program, int32_t count, SpanScratch& s);
// Blends s.current into the colour target at the live pixels.
void WriteSpan(const Program& program, int32_t y, int32_t x, int32_t count, SpanScratch& s);

// Chooses the routines for a resolved program.
void ChooseRoutines(Program& program);

} // namespace gfx::raster
