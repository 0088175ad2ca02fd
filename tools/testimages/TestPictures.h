#pragma once
// Pictures drawn by a function, and their pixels in the byte orders image
// libraries take: the raw material of test fixtures and fuzz seeds.
#include "platform/gfximage/Image.h"

#include <cstdint>
#include <vector>

namespace gfxtest
{

// A8R8G8B8 image whose pixel (x, y) is `argb(x, y)`.
template <typename Fn> gfx::Image MakeArgbImage(uint32_t width, uint32_t height, Fn argb)
{
    gfx::Image image = gfx::MakeImage(width, height, gfx::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t value = argb(x, y);
            uint8_t* p = &image.bytes[size_t(y) * image.pitch + x * 4];
            p[0] = uint8_t(value);
            p[1] = uint8_t(value >> 8);
            p[2] = uint8_t(value >> 16);
            p[3] = uint8_t(value >> 24);
        }
    return image;
}

// Pixel (x, y) of an A8R8G8B8 or X8R8G8B8 image as a colour word.
uint32_t ArgbAt(const gfx::ImageView& image, uint32_t x, uint32_t y);

// Interleaved 8-bit R, G, B(, A) of an A8R8G8B8 image; `channels` is 3 or 4.
std::vector<uint8_t> ToRgbaBytes(const gfx::ImageView& image, int channels);

} // namespace gfxtest
