#pragma once
// What a format looks like in memory: pixel or block size, channel kind, and the
// row pitch and byte size of one level. Block formats (DXT1..5, ATI1, ATI2) are
// stored as rows of 4x4 blocks, so their pitch is the byte length of one block row.
#include "platform/gfx/Format.h"

#include <cstddef>
#include <cstdint>

namespace gfx
{

enum class FormatClass : uint8_t
{
    Unknown, // not storable (also the probe codes and Unknown itself)
    Color,   // red/green/blue channels, possibly alpha
    Luminance,
    Alpha,
    Depth,
    Block, // 4x4 block compression
    Index,
    Palette,
    NoMemory, // render targets that own no pixels (NULL, RESZ)
};

struct FormatInfo
{
    FormatClass formatClass = FormatClass::Unknown;
    uint8_t bytesPerPixel = 0; // pixel formats; 0 for block formats
    uint8_t blockBytes = 0;    // block formats: bytes of one 4x4 block
    bool hasAlpha = false;
    bool isFloat = false;
    bool hasStencil = false;
    uint8_t depthBits = 0;
};

const FormatInfo& GetFormatInfo(Format format);

// Average bits per pixel (4 for DXT1 and ATI1, 8 for the other block formats).
uint32_t BitsPerPixel(Format format);
bool IsBlockCompressed(Format format);
bool IsDepthFormat(Format format);
// True when surfaces of the format hold bytes (everything but the probe codes,
// Unknown, and the formats that own no memory).
bool HasStorage(Format format);

// Pitches of uncompressed formats are rounded up to whole 32-bit words, so code
// that walks rows must use the pitch and not width x bytes per pixel.
uint32_t RowPitch(Format format, uint32_t width);
// Pixel rows, or block rows for block formats.
uint32_t RowCount(Format format, uint32_t height);
uint64_t LevelByteSize(Format format, uint32_t width, uint32_t height);
// Byte offset of pixel (x, y) in rows `pitch` apart; for block formats (x, y)
// lies on the 4x4 grid and the offset is that of its block.
size_t ByteOffset(Format format, uint32_t pitch, uint32_t x, uint32_t y);

// Size of mip level `level` of an extent, never below 1.
constexpr uint32_t MipExtent(uint32_t size, uint32_t level)
{
    if (level >= 32) return 1;
    uint32_t s = size >> level;
    return s ? s : 1;
}

// Number of levels of a full chain down to 1x1(x1).
uint32_t FullMipCount(uint32_t width, uint32_t height, uint32_t depth = 1);

} // namespace gfx
