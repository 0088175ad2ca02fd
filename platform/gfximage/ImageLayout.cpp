/*
 * Counts sizes in elements: single pixels, or 4 x 4 blocks for block formats, with widths and
 * heights rounded up to whole blocks. Example: a block format 10 pixels wide holds (10 + 3) / 4 =
 * 3 blocks per row.
 */
#include "platform/gfximage/ImageLayout.h"

namespace gfx
{

uint32_t ImageElementBytes(Format format)
{
    const FormatInfo& info = GetFormatInfo(format);
    return info.blockBytes ? info.blockBytes : info.bytesPerPixel;
}

uint32_t ImageElementEdge(Format format)
{
    return IsBlockCompressed(format) ? 4 : 1;
}

uint64_t ImageRowBytes(Format format, uint32_t width)
{
    const uint32_t edge = ImageElementEdge(format);
    return (uint64_t(width) + edge - 1) / edge * ImageElementBytes(format);
}

uint64_t ImageRowCount(Format format, uint32_t height)
{
    // Formats holding no bytes report no rows, so ImageByteSize gives 0 for them.
    if (ImageElementBytes(format) == 0) return 0;
    const uint32_t edge = ImageElementEdge(format);
    return (uint64_t(height) + edge - 1) / edge;
}

uint64_t ImageByteSize(Format format, uint32_t width, uint32_t height)
{
    return ImageRowBytes(format, width) * ImageRowCount(format, height);
}

} // namespace gfx
