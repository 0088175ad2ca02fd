/*
 * Makes a 64 x 64 single-level placeholder texture and fills it with a one-pixel checkerboard from
 * a 32-bit pixel array.
 */
#include "engine/video/textures/krMissingTextureLoader.h"

#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"

#include <vector>

krTexture* krMissingTextureLoader::Load(const krString&, uint32_t id, krVideo& video)
{
    constexpr int32_t kSize = 64;
    krTextureDesc desc;
    desc.Format = 4; // DXT1
    desc.Width = desc.Height = desc.AllocWidth = desc.AllocHeight = kSize;
    desc.Levels = 1;
    krTexture* texture = video.CreateTexture(&desc, id);
    if (texture == nullptr) return nullptr;
    std::vector<uint32_t> pixels(size_t(kSize) * kSize);
    for (int32_t row = 0; row < kSize; ++row)
        for (int32_t column = 0; column < kSize; ++column)
            pixels[size_t(row) * kSize + size_t(column)] = (row + column) % 2 == 0 ? 0xFFFFFFFFu : 0u;
    const os::Rect rect{0, 0, kSize, kSize};
    // Row pitch: 64 pixels of 4 bytes each is 256 bytes.
    const krLockedRect source{pixels.data(), kSize * 4};
    texture->CopyFromMemory(&rect, 0, &source, 0);
    texture->SetName(krString(u"MISSING"));
    return texture;
}
