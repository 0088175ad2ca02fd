#pragma once
// DDS files in memory: 2D textures, and the first face or slice of cube and
// volume textures, in the formats of the pixel converters.
#include "platform/gfximage/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gfx
{

bool LooksLikeDds(std::span<const uint8_t> file);

// Both check the header and that the file holds every level of every face.
ImageResult ReadDdsInfo(std::span<const uint8_t> file, ImageInfo& info);
ImageResult ReadDds(std::span<const uint8_t> file, DecodedImage& image);

// One 2D texture: `levels` in order, each half the size of the one before
// (at least 1), all in one format. Rows are written tightly packed.
ImageResult WriteDds(std::span<const ImageView> levels, std::vector<uint8_t>& file);

} // namespace gfx
