#pragma once
// One 4x4 block of the block-compressed formats: DXT1/3/5 both ways through
// libsquish, ATI1/ATI2 (one- and two-channel blocks) decoding only. The image
// layer converts with these; the rasteriser decodes whole levels with them.
#include "platform/gfx/Types.h"

#include <cstdint>

namespace gfx
{

bool CanDecodeBlocks(Format format);
bool CanEncodeBlocks(Format format);

// 16 pixels in row order. ATI1 decodes to red, ATI2 to red and green.
void DecodeBlock(Format format, const uint8_t* block, ColorValue pixels[16]);
// The same as A8R8G8B8 words. Also takes the premultiplied DXT2 and DXT4, whose
// blocks are laid out as DXT3 and DXT5; their colours come as stored.
void DecodeBlockArgb(Format format, const uint8_t* block, uint32_t pixels[16]);

// Bit i of `mask` marks pixel i as part of the image (edge blocks are partial).
// DXT1 turns pixels with alpha below one half into its transparent colour.
void EncodeBlock(Format format, const ColorValue pixels[16], int mask, uint8_t* block);

} // namespace gfx
