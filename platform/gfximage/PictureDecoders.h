#pragma once
// The decoders of the picture files behind the container walk: JPEG through
// libjpeg-turbo, PNG through libpng, GIF through giflib (its first frame), and
// BMP and TGA through stb_image. Each is handed a file that ProbeImageFile has
// passed, with the size that walk read from its header, and leaves `image`
// untouched when it fails.
#include "platform/gfximage/Image.h"

#include <cstdint>
#include <span>

namespace gfx
{

// A8R8G8B8 when the file has alpha, X8R8G8B8 otherwise.
ImageResult DecodeJpeg(std::span<const uint8_t> file, uint32_t width, uint32_t height, Image& image);
ImageResult DecodePng(std::span<const uint8_t> file, uint32_t width, uint32_t height, Image& image);
ImageResult DecodeGif(std::span<const uint8_t> file, uint32_t width, uint32_t height, Image& image);
ImageResult DecodeBmpOrTga(std::span<const uint8_t> file, uint32_t width, uint32_t height, Image& image);

// Whether the decoded picture has alpha, from the header alone.
bool PngHasAlpha(std::span<const uint8_t> file);
bool BmpOrTgaHasAlpha(std::span<const uint8_t> file);

} // namespace gfx
