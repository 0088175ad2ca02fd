#pragma once
// Icon files (".ico") written byte by byte: a directory, then each picture as
// a PNG file or as a bitmap with its transparency mask, in the codings icon
// editors save.
#include "platform/gfximage/Image.h"

#include <cstdint>
#include <vector>

namespace gfxtest
{

enum class IconCoding
{
    Png,
    Bitmap32, // alpha of its own, and a mask of the fully transparent pixels
    Bitmap24,
    Bitmap8, // a palette of the picture's colours (at most 256)
};

struct IconPicture
{
    gfx::Image argb; // A8R8G8B8, at most 256 x 256, square
    IconCoding coding = IconCoding::Png;
};

// The bytes of one picture as the file stores it.
std::vector<uint8_t> WriteIconPicture(const IconPicture& picture);

// The pictures in order; the directory names each picture's size.
std::vector<uint8_t> WriteIcon(const std::vector<IconPicture>& pictures);

} // namespace gfxtest
