#pragma once
// Image files in memory (JPG, PNG, BMP, GIF, TGA, TIF, DDS), recognised by
// their content. Decoded pictures come as A8R8G8B8 when they have alpha and
// X8R8G8B8 otherwise; DDS files keep their own format and stored mip levels.
#include "platform/gfximage/Image.h"

#include <cstdint>
#include <span>

namespace gfx
{

ImageResult GetImageInfoFromMemory(std::span<const uint8_t> file, ImageInfo& info);

ImageResult DecodeImageFromMemory(std::span<const uint8_t> file, DecodedImage& image);

} // namespace gfx
