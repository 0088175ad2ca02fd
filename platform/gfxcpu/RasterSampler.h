#pragma once
// Texture sampling over a span: address modes, point and bilinear filters on
// 32-bit texels, the mip level chosen from a level of detail (one for the whole
// span, or one per pixel that the caller computed per 2x2 quad), trilinear
// blending, cube faces and volume slices.
#include "platform/gfxcpu/RasterProgram.h"

#include <cmath>
#include <cstring>

namespace gfx::raster
{

struct SampleRequest
{
    const float* u = nullptr; // normalised coordinates, `count` of each
    const float* v = nullptr;
    const float* w = nullptr; // cube and volume textures only
    // log2 of the texels a pixel step covers at the top level, before the bias:
    // one per pixel, or null when `lod` holds for the whole span.
    const float* lods = nullptr;
    float lod = 0.0f;
    int32_t count = 0; // even
};

// `out` receives one A8R8G8B8 word per pixel.
void SampleSpan(const Sampler& sampler, const SampleRequest& request, uint32_t* out);

// Whether every sample of the level is its one texel (with the sampler's alpha
// mask): a uniform level whose address modes reach no border colour.
bool SamplesUniform(const Sampler& sampler, const TexelLevel& level);

// One of the texture's levels at the given normalised coordinates, without the
// level choice (for the fused routines).
void SampleLevel(const Sampler& sampler, const TexelLevel& level, bool linear, const float* u, const float* v,
                 const float* w, int32_t count, uint32_t* out);

// Normalised coordinates in 1/256 texel of an axis of `size` texels, rounded
// to the nearest; the filters start from these.
void ToSubTexels(const float* coord, int32_t size, int32_t count, int32_t* out);

// One coordinate, exactly as ToSubTexels gives it.
inline int32_t ToSubTexel(float coord, int32_t size)
{
    const float product = coord * (float(size) * 256.0f);
    if (!(std::fabs(product) < 4194304.0f)) return RoundClamped(product);
    const float rounded = product + 12582912.0f; // see ToSubTexels
    int32_t bits;
    std::memcpy(&bits, &rounded, 4);
    return bits - 0x4B400000;
}

} // namespace gfx::raster
