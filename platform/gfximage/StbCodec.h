#pragma once
// The stb image libraries behind our own calls; their implementation is
// compiled once, in StbCodec.cpp.
#include "platform/gfximage/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gfx
{

// Whether a PNG, JPG, GIF, BMP or TGA file carries an alpha channel.
bool StbHasAlpha(std::span<const uint8_t> file);

// Decodes one of those files (a GIF's first frame) to A8R8G8B8 when it has
// alpha, X8R8G8B8 otherwise. The caller has probed the file: the container is
// complete and the size is `width` x `height`.
ImageResult StbDecode(std::span<const uint8_t> file, uint32_t width, uint32_t height, Image& image);

// Encodes tightly packed 8-bit pixels in R, G, B(, A) order with `channels`
// 3 or 4 (JPG always takes 3) as PNG, BMP, TGA or JPG.
ImageResult StbEncode(ImageFileType type, uint32_t width, uint32_t height, int channels,
                      const uint8_t* pixels, std::vector<uint8_t>& file);

} // namespace gfx
