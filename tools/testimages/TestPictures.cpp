/*
 * Reads the pixels of a 32-bit B, G, R, A view, either as colour words or as interleaved byte
 * strings.
 */
#include "tools/testimages/TestPictures.h"

namespace gfxtest
{

uint32_t ArgbAt(const gfx::ImageView& image, uint32_t x, uint32_t y)
{
    const uint8_t* p = image.bytes + size_t(y) * image.pitch + x * 4;
    // Bytes are assembled little-endian: byte 0 is blue and byte 3 is alpha, so the word reads
    // 0xAARRGGBB.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::vector<uint8_t> ToRgbaBytes(const gfx::ImageView& image, int channels)
{
    std::vector<uint8_t> rgba;
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x)
        {
            const uint32_t argb = ArgbAt(image, x, y);
            rgba.push_back(uint8_t(argb >> 16));
            rgba.push_back(uint8_t(argb >> 8));
            rgba.push_back(uint8_t(argb));
            // Alpha is appended only for exactly 4 channels; any other value gives three bytes per
            // pixel.
            if (channels == 4) rgba.push_back(uint8_t(argb >> 24));
        }
    return rgba;
}

} // namespace gfxtest
