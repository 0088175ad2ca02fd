#pragma once
// A one-level A8R8G8B8 texture whose texel (x, y) a function gives, for tests
// that draw with a known picture. The caller owns it.
#include "engine/core/base/krString.h"
#include "engine/video/krTextureFill.h"

#include <cstdint>
#include <functional>
#include <vector>

inline krTexture* MakePatternTexture(krVideo* video, int32_t width, int32_t height,
                                     const std::function<uint32_t(int32_t, int32_t)>& texel)
{
    std::vector<uint32_t> texels(size_t(width * height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            texels[size_t(y * width + x)] = texel(x, y);
    krTextureDesc desc{};
    desc.Width = desc.AllocWidth = width;
    desc.Height = desc.AllocHeight = height;
    desc.Levels = 1;
    return CreateFilledTexture(video, desc, krString(u"Test"), reinterpret_cast<const uint8_t*>(texels.data()),
                               width * 4);
}
