#pragma once
// One pixel of an uncompressed format to and from four floats: what clears, colour
// fills, filtered copies and presents need. Block formats are not handled here
// (image conversion belongs to the image layer).
#include "platform/gfx/Format.h"
#include "platform/gfx/Types.h"

#include <cstdint>

namespace gfx
{

// Channels a format lacks read as 1 (alpha, and blue/green of two- and
// one-channel formats) or 0 (colour of alpha-only formats).
bool DecodeColor(Format format, const uint8_t* in, ColorValue& out);
// Normalised channels are clamped to 0..1 and rounded; false for formats it
// cannot write (block, depth, palette and unknown formats).
bool EncodeColor(Format format, const ColorValue& in, uint8_t* out);
bool CanEncodeColor(Format format);

// A8R8G8B8 word to and from floats (exact for whole bytes).
ColorValue ArgbToColor(uint32_t argb);
uint32_t ColorToArgb(const ColorValue& c);

// Writes depth (0..1) and/or stencil into one depth pixel, keeping the part that
// is not written; false for formats that are not depth formats.
bool EncodeDepthStencil(Format format, float depth, uint32_t stencil, bool writeDepth, bool writeStencil,
                        uint8_t* pixel);

uint16_t FloatToHalf(float f);
float HalfToFloat(uint16_t h);

} // namespace gfx
