#pragma once
// One 4x4 block of the block-compressed formats: DXT1/3/5 both ways through
// libsquish, ATI1/ATI2 (one- and two-channel blocks) decoding only.
#include "platform/gfximage/Image.h"

#include <cstdint>

namespace gfx
{

bool CanDecodeBlocks(Format format);
bool CanEncodeBlocks(Format format);

// 16 pixels in row order. ATI1 decodes to red, ATI2 to red and green.
void DecodeBlock(Format format, const uint8_t* block, ColorValue pixels[16]);

// Bit i of `mask` marks pixel i as part of the image (edge blocks are partial).
// DXT1 turns pixels with alpha below one half into its transparent colour.
void EncodeBlock(Format format, const ColorValue pixels[16], int mask, uint8_t* block);

} // namespace gfx
