/*
 * Maps each format to a shared constant description and derives storage sizes from it.
 * GetFormatInfo picks one of a set of function-local constexpr records built by small helpers, so
 * the returned reference stays valid for the whole program and formats with equal layouts share a
 * record. The size functions read only bytesPerPixel and blockBytes: a non-zero blockBytes selects
 * the 4x4 block path, otherwise per-pixel arithmetic applies, and formats with neither count as
 * holding no bytes.
 */
#include "platform/gfx/FormatInfo.h"

namespace gfx
{
namespace
{

// Pixel-format record; blockBytes stays 0, which keeps the size functions on the per-pixel path.
constexpr FormatInfo Pixel(FormatClass c, uint8_t bytes, bool alpha = false, bool isFloat = false)
{
    FormatInfo info;
    info.formatClass = c;
    info.bytesPerPixel = bytes;
    info.hasAlpha = alpha;
    info.isFloat = isFloat;
    return info;
}

// bytesPerPixel stays 0 here, so HasStorage relies on blockBytes for block formats.
constexpr FormatInfo Block(uint8_t bytes, bool alpha)
{
    FormatInfo info;
    info.formatClass = FormatClass::Block;
    info.blockBytes = bytes;
    info.hasAlpha = alpha;
    return info;
}

constexpr FormatInfo Depth(uint8_t bytes, uint8_t bits, bool stencil, bool isFloat = false)
{
    FormatInfo info;
    info.formatClass = FormatClass::Depth;
    info.bytesPerPixel = bytes;
    info.depthBits = bits;
    info.hasStencil = stencil;
    info.isFloat = isFloat;
    return info;
}

// Both byte sizes stay 0, so HasStorage is false and RowPitch yields 0 for any width.
constexpr FormatInfo NoMemory()
{
    FormatInfo info;
    info.formatClass = FormatClass::NoMemory;
    return info;
}

constexpr FormatClass C = FormatClass::Color;

} // namespace

const FormatInfo& GetFormatInfo(Format format)
{
    // All-zero record with class Unknown, returned for Unknown, INST and any value the switch does
    // not list.
    static constexpr FormatInfo unknown{};
    static constexpr FormatInfo r8g8b8 = Pixel(C, 3);
    static constexpr FormatInfo argb32 = Pixel(C, 4, true);
    static constexpr FormatInfo xrgb32 = Pixel(C, 4);
    static constexpr FormatInfo rgb16 = Pixel(C, 2);
    static constexpr FormatInfo argb16 = Pixel(C, 2, true);
    static constexpr FormatInfo a8 = Pixel(FormatClass::Alpha, 1, true);
    static constexpr FormatInfo g16r16 = Pixel(C, 4);
    static constexpr FormatInfo rgba64 = Pixel(C, 8, true);
    static constexpr FormatInfo p8 = Pixel(FormatClass::Palette, 1);
    static constexpr FormatInfo l8 = Pixel(FormatClass::Luminance, 1);
    static constexpr FormatInfo a8l8 = Pixel(FormatClass::Luminance, 2, true);
    static constexpr FormatInfo l16 = Pixel(FormatClass::Luminance, 2);
    static constexpr FormatInfo r16f = Pixel(C, 2, false, true);
    static constexpr FormatInfo g16r16f = Pixel(C, 4, false, true);
    static constexpr FormatInfo rgba16f = Pixel(C, 8, true, true);
    static constexpr FormatInfo r32f = Pixel(C, 4, false, true);
    static constexpr FormatInfo g32r32f = Pixel(C, 8, false, true);
    static constexpr FormatInfo rgba32f = Pixel(C, 16, true, true);
    static constexpr FormatInfo index16 = Pixel(FormatClass::Index, 2);
    static constexpr FormatInfo index32 = Pixel(FormatClass::Index, 4);
    static constexpr FormatInfo d16 = Depth(2, 16, false);
    static constexpr FormatInfo d32 = Depth(4, 32, false);
    static constexpr FormatInfo d24s8 = Depth(4, 24, true);
    static constexpr FormatInfo d24x8 = Depth(4, 24, false);
    static constexpr FormatInfo block8 = Block(8, false);
    static constexpr FormatInfo block8Alpha = Block(8, true);
    static constexpr FormatInfo block16 = Block(16, true);
    static constexpr FormatInfo block16Rg = Block(16, false);
    static constexpr FormatInfo noMemory = NoMemory();

    switch (format)
    {
    case Format::R8G8B8:
        return r8g8b8;
    case Format::A8R8G8B8:
    case Format::A8B8G8R8:
    // The 10-bit-channel formats share the 4-byte alpha record.
    case Format::A2B10G10R10:
    case Format::A2R10G10B10:
        return argb32;
    case Format::X8R8G8B8:
    case Format::X8B8G8R8:
        return xrgb32;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
        return rgb16;
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
        return argb16;
    case Format::A8:
        return a8;
    case Format::G16R16:
        return g16r16;
    case Format::A16B16G16R16:
        return rgba64;
    case Format::P8:
        return p8;
    case Format::L8:
        return l8;
    case Format::A8L8:
        return a8l8;
    case Format::L16:
        return l16;
    case Format::R16F:
        return r16f;
    case Format::G16R16F:
        return g16r16f;
    case Format::A16B16G16R16F:
        return rgba16f;
    case Format::R32F:
        return r32f;
    case Format::G32R32F:
        return g32r32f;
    case Format::A32B32G32R32F:
        return rgba32f;
    case Format::Index16:
        return index16;
    case Format::Index32:
        return index32;
    case Format::D16Lockable:
    case Format::D16:
    // D16Lockable and DF16 share the 2-byte, 16-bit record; below, INTZ shares D24S8's stencil
    // record and DF24 shares D24X8's.
    case Format::DF16:
        return d16;
    case Format::D32:
        return d32;
    case Format::D24S8:
    case Format::INTZ:
        return d24s8;
    case Format::D24X8:
    case Format::DF24:
        return d24x8;
    case Format::DXT1:
        return block8Alpha; // one-bit alpha in the 3-colour mode
    case Format::ATI1:
        return block8;
    case Format::DXT2:
    case Format::DXT3:
    case Format::DXT4:
    case Format::DXT5:
        return block16;
    case Format::ATI2:
        return block16Rg;
    case Format::NullTarget:
    case Format::RESZ:
        return noMemory;
    case Format::Unknown:
    case Format::INST:
        break;
    }
    return unknown;
}

uint32_t BitsPerPixel(Format format)
{
    const FormatInfo& info = GetFormatInfo(format);
    // 8-byte blocks give 8*8/16 = 4 bits per pixel and 16-byte blocks give 8; formats without
    // storage give 0.
    if (info.blockBytes) return info.blockBytes * 8u / 16u;
    return info.bytesPerPixel * 8u;
}

bool IsBlockCompressed(Format format)
{
    return GetFormatInfo(format).formatClass == FormatClass::Block;
}

bool IsDepthFormat(Format format)
{
    return GetFormatInfo(format).formatClass == FormatClass::Depth;
}

bool HasStorage(Format format)
{
    const FormatInfo& info = GetFormatInfo(format);
    return info.bytesPerPixel != 0 || info.blockBytes != 0;
}

uint32_t RowPitch(Format format, uint32_t width)
{
    const FormatInfo& info = GetFormatInfo(format);
    // Counts 4-pixel block columns, at least one: DXT5 at width 10 gives 3 blocks of 16, so 48
    // bytes; width 0 still gives one block.
    if (info.blockBytes) return ((width + 3) / 4 ? (width + 3) / 4 : 1) * info.blockBytes;
    uint32_t bytes = width * info.bytesPerPixel;
    // Rounds up to a multiple of 4: R8G8B8 at width 5 is 15 bytes, padded to 16.
    return (bytes + 3u) & ~3u;
}

uint32_t RowCount(Format format, uint32_t height)
{
    // Block rows, at least one: height 6 gives 2, height 0 gives 1.
    if (IsBlockCompressed(format)) return (height + 3) / 4 ? (height + 3) / 4 : 1;
    return height;
}

uint64_t LevelByteSize(Format format, uint32_t width, uint32_t height)
{
    // Widened to 64 bits before multiplying, so a large pitch times the row count does not wrap.
    return uint64_t(RowPitch(format, width)) * RowCount(format, height);
}

size_t ByteOffset(Format format, uint32_t pitch, uint32_t x, uint32_t y)
{
    const FormatInfo& info = GetFormatInfo(format);
    // x and y are divided down to block units: DXT5 with pitch 64 at (8, 4) lands at 1*64 + 2*16 =
    // 96.
    if (info.blockBytes) return size_t(y / 4) * pitch + size_t(x / 4) * info.blockBytes;
    return size_t(y) * pitch + size_t(x) * info.bytesPerPixel;
}

uint32_t FullMipCount(uint32_t width, uint32_t height, uint32_t depth)
{
    // Uses the largest of the three extents, since the chain ends only when every extent reaches
    // 1.
    uint32_t largest = width > height ? width : height;
    if (depth > largest) largest = depth;
    uint32_t levels = 1;
    // Each halving adds a level: 256 gives 256, 128, ..., 1, so 9 levels; 0 or 1 gives a single
    // level.
    while (largest > 1)
    {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

} // namespace gfx
