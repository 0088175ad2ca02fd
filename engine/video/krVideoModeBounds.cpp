#include "engine/video/krVideoModeBounds.h"

#include "engine/video/krVideo.h"

#include <algorithm>
#include <cmath>

namespace
{
// A frame's bytes a pixel of the back buffer: the colour and depth buffers,
// the geometry, depth, velocity, blur and bloom targets at full size and the
// alpha layer's at a quarter, with room to spare.
constexpr uint64_t kFrameBytesPerPixel = 64;
} // namespace

krVideoModeSize krBoundVideoMode(krVideoModeSize size, int32_t largestSide, uint64_t videoMemory)
{
    if (largestSide > 0)
    {
        size.width = std::min(size.width, largestSide);
        size.height = std::min(size.height, largestSide);
    }
    // Half the memory is left to textures, meshes and shadow maps.
    const uint64_t pixels = videoMemory / 2 / kFrameBytesPerPixel;
    const uint64_t asked = uint64_t(std::max(size.width, 0)) * uint64_t(std::max(size.height, 0));
    if (videoMemory == 0 || asked <= pixels) return size;
    const double scale = std::sqrt(double(pixels) / double(asked));
    size.width = std::max(int32_t(double(size.width) * scale), 1);
    size.height = std::max(int32_t(double(size.height) * scale), 1);
    // Rounding may leave a pixel row too many.
    while (uint64_t(size.width) * uint64_t(size.height) > pixels && std::max(size.width, size.height) > 1)
        --(size.width > size.height ? size.width : size.height);
    return size;
}

krVideoModeSize krBoundVideoMode(krVideoModeSize size, const krVideo& video)
{
    return krBoundVideoMode(size, video.MaxTextureSize, video.VideoMemory);
}
