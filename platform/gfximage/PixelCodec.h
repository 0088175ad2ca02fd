#pragma once
// Rows of plain (not block-compressed) pixels to and from floats, through the
// graphics layer's colour codec: channels a format lacks read as the device
// samples them, and the L formats take the colour's luminance.
#include "platform/gfx/ColorCodec.h"

#include <cstdint>

namespace gfx
{

bool IsPlainPixelFormat(Format format);

// Both need a plain pixel format; `count` pixels from the start of `bytes`.
void UnpackPixels(Format format, const uint8_t* bytes, uint32_t count, ColorValue* out);
void PackPixels(Format format, const ColorValue* pixels, uint32_t count, uint8_t* bytes);

} // namespace gfx
