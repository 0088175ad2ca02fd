#pragma once
// TIFF files in memory through libtiff (the first image of the file).
#include "platform/gfximage/Image.h"

#include <cstdint>
#include <span>

namespace gfx
{

ImageResult ReadTiffInfo(std::span<const uint8_t> file, ImageInfo& info);

// A8R8G8B8 with straight alpha when the file has an alpha sample, X8R8G8B8 otherwise.
ImageResult ReadTiff(std::span<const uint8_t> file, Image& image);

} // namespace gfx
