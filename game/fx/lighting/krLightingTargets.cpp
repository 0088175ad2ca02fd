/*
 * Wraps the video device's texture pool for the lighting passes: one-level render targets by
 * format and size, clamping without mipmaps for sampling, giving back with the caller's pointer
 * cleared, and filter switching.
 */
#include "game/fx/lighting/krLightingTargets.h"

#include "engine/video/krTexture.h"
#include "engine/video/krTextureDesc.h"
#include "engine/video/krVideo.h"

krTexture* AcquireFrameTexture(krVideo& video, int32_t format, int32_t width, int32_t height)
{
    krTextureDesc desc;
    desc.Format = format;
    desc.Width = desc.AllocWidth = width;
    desc.Height = desc.AllocHeight = height;
    desc.Levels = 1;
    desc.RenderTarget = 1;
    return video.AcquireTexBuffer(desc);
}

void PrepareForSampling(krTexture* texture)
{
    // Null textures are ignored here and in SetPointSampling.
    if (!texture) return;
    texture->SetAddressU(lighting_targets::kClampAddress);
    texture->SetAddressV(lighting_targets::kClampAddress);
    texture->SetMipmapping(false);
}

void GiveBackFrameTexture(krVideo& video, krTexture*& texture)
{
    if (texture) video.ReleaseBuffer(texture);
    texture = nullptr;
}

void SetPointSampling(std::span<krTexture* const> textures, bool point)
{
    constexpr int32_t kBothFilters = 2;
    for (krTexture* texture : textures)
        if (texture) texture->SetFilter(!point, kBothFilters);
}
