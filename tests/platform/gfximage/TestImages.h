#pragma once
// Fixture images for the image-service tests, made at test time.
#include "platform/gfximage/Image.h"

#include <cstdint>
#include <string>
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

// Converts any readable image to A8R8G8B8 of the same size.
gfx::Image ToArgb(const gfx::ImageView& image);

// Largest difference of one channel between two A8R8G8B8 images of one size.
int MaxChannelDifference(const gfx::ImageView& a, const gfx::ImageView& b);

// Interleaved 8-bit RGBA of an A8R8G8B8 image, as the stb libraries take it.
std::vector<uint8_t> ToRgbaBytes(const gfx::ImageView& image, int channels);

// A GIF with a four-colour palette (RGB words), one palette index per pixel.
std::vector<uint8_t> MakeGif(uint32_t width, uint32_t height, const uint32_t palette[4],
                             const std::vector<uint8_t>& indices, int transparentIndex);

// A TIFF written by libtiff: 8-bit RGB, or RGBA with unassociated alpha.
std::vector<uint8_t> MakeTiff(const gfx::ImageView& argb, bool withAlpha);

} // namespace gfxtest
