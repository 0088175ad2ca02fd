/*
 * Converts tightly packed runs of plain pixels to and from ColorValue one pixel at a time,
 * stepping by the format's element size and handing each pixel to the graphics layer's colour
 * codec.
 */
#include "platform/gfximage/PixelCodec.h"

#include "platform/gfximage/ImageLayout.h"

#include <cstddef>

namespace gfx
{

bool IsPlainPixelFormat(Format format)
{
    return !IsBlockCompressed(format) && CanEncodeColor(format);
}

void UnpackPixels(Format format, const uint8_t* bytes, uint32_t count, ColorValue* out)
{
    const uint32_t size = ImageElementBytes(format);
    for (uint32_t i = 0; i < count; ++i)
        DecodeColor(format, bytes + size_t(i) * size, out[i]);
}

void PackPixels(Format format, const ColorValue* pixels, uint32_t count, uint8_t* bytes)
{
    const uint32_t size = ImageElementBytes(format);
    for (uint32_t i = 0; i < count; ++i)
        EncodeColor(format, pixels[i], bytes + size_t(i) * size);
}

} // namespace gfx
