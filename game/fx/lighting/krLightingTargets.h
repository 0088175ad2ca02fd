#pragma once
// The deferred renderer's pooled frame textures: taken by description each
// frame and given back within it.
#include <cstdint>
#include <span>

class krTexture;
class krVideo;

namespace lighting_targets
{
inline constexpr int32_t kColourFormat = 0; // A8R8G8B8
inline constexpr int32_t kDepthFormat = 33; // sampleable 24-bit depth
inline constexpr int32_t kClampAddress = 3;
// A range's inverse stays finite however close its ends come.
inline constexpr float kMinimumRange = 1e-6f;
} // namespace lighting_targets

// A render-target texture of one level from the device's pool; null when none
// can be made.
krTexture* AcquireFrameTexture(krVideo& video, int32_t format, int32_t width, int32_t height);
// Clamped in both directions, without mipmaps.
void PrepareForSampling(krTexture* texture);
// Back to the pool, when taken; the pointer is cleared.
void GiveBackFrameTexture(krVideo& video, krTexture*& texture);
// Point sampling on (magnified and minified alike) or linear again, for a
// pass that reads pooled targets at texel centres: there both give the same
// texel, and point sampling spares a software rasteriser three of every four
// reads. The textures go back to the pool with linear filtering.
void SetPointSampling(std::span<krTexture* const> textures, bool point);
