/*
 * Helpers that bring test images into one pixel layout and measure how far two such images differ.
 */
#include "TestImages.h"

#include "platform/gfximage/SurfaceLoader.h"

#include <algorithm>
#include <cstdlib>

namespace gfxtest
{

gfx::Image ToArgb(const gfx::ImageView& image)
{
    gfx::Image argb = gfx::MakeImage(image.width, image.height, gfx::Format::A8R8G8B8);
    // The sizes are equal and the filter is None, so every pixel is converted without resampling.
    gfx::LoadSurfaceFromMemory(argb.MutableView(), nullptr, image, nullptr, gfx::ImageFilter::None, 0);
    return argb;
}

int MaxChannelDifference(const gfx::ImageView& a, const gfx::ImageView& b)
{
    int worst = 0;
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width * 4; ++x)
            worst = std::max(worst, std::abs(int(a.bytes[size_t(y) * a.pitch + x]) -
                                             int(b.bytes[size_t(y) * b.pitch + x])));
    return worst;
}

} // namespace gfxtest
