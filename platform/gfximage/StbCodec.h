#pragma once
// The stb image libraries behind our own calls; their implementation is
// compiled once, in StbCodec.cpp, and also decodes BMP and TGA
// (PictureDecoders.h).
#include "platform/gfximage/Image.h"

#include <cstdint>
#include <vector>

namespace gfx
{

// Encodes tightly packed 8-bit pixels in R, G, B(, A) order with `channels`
// 3 or 4 (JPG always takes 3) as PNG, BMP, TGA or JPG.
ImageResult StbEncode(ImageFileType type, uint32_t width, uint32_t height, int channels,
                      const uint8_t* pixels, std::vector<uint8_t>& file);

} // namespace gfx
