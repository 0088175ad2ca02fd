/*
 * Converts between the DDS pixel-format block and Format using two tables. FOURCC formats match on
 * the fourCC value alone; the others must match kind, bit count and all four channel masks.
 * FormatOfPixelBlock first zeroes the masks that the block's flags make meaningless, and
 * PixelBlockOfFormat rebuilds the flags from the table row, so a format written from either table
 * reads back as the same Format.
 */
#include "platform/gfximage/DdsFormat.h"

namespace gfx::dds
{
namespace
{

struct MaskedFormat
{
    // Exactly one kind bit; it selects which of the masks below count.
    uint32_t kind; // kPixelRgb, kPixelLuminance or kPixelAlpha
    uint32_t bitCount, red, green, blue, alpha;
    Format format;
};

// Scanned in order and the first match wins; no two rows share kind, bit count and all masks.
constexpr MaskedFormat kMaskedFormats[] = {
    {kPixelRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, Format::A8R8G8B8},
    {kPixelRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0, Format::X8R8G8B8},
    {kPixelRgb, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, Format::A8B8G8R8},
    {kPixelRgb, 32, 0xFF, 0xFF00, 0xFF0000, 0, Format::X8B8G8R8},
    {kPixelRgb, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000, Format::A2R10G10B10},
    {kPixelRgb, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000, Format::A2B10G10R10},
    {kPixelRgb, 32, 0xFFFF, 0xFFFF0000, 0, 0, Format::G16R16},
    {kPixelRgb, 24, 0xFF0000, 0xFF00, 0xFF, 0, Format::R8G8B8},
    {kPixelRgb, 16, 0xF800, 0x7E0, 0x1F, 0, Format::R5G6B5},
    {kPixelRgb, 16, 0x7C00, 0x3E0, 0x1F, 0x8000, Format::A1R5G5B5},
    {kPixelRgb, 16, 0x7C00, 0x3E0, 0x1F, 0, Format::X1R5G5B5},
    {kPixelRgb, 16, 0xF00, 0xF0, 0xF, 0xF000, Format::A4R4G4B4},
    {kPixelLuminance, 8, 0xFF, 0, 0, 0, Format::L8},
    {kPixelLuminance, 16, 0xFFFF, 0, 0, 0, Format::L16},
    {kPixelLuminance, 16, 0xFF, 0, 0, 0xFF00, Format::A8L8},
    {kPixelAlpha, 8, 0, 0, 0, 0xFF, Format::A8},
};

// Formats without a mask description travel as a FOURCC; the float formats
// and A16B16G16R16 put their format number in that field.
constexpr Format kFourCCFormats[] = {Format::DXT1, Format::DXT3,    Format::DXT5,
                                     Format::ATI1, Format::ATI2,    Format::A16B16G16R16,
                                     Format::R16F, Format::G16R16F, Format::A16B16G16R16F,
                                     Format::R32F, Format::G32R32F, Format::A32B32G32R32F};

} // namespace

Format FormatOfPixelBlock(const PixelFormatBlock& block)
{
    // The FOURCC flag takes precedence over any masks in the block.
    if (block.flags & kPixelFourCC)
    {
        for (Format format : kFourCCFormats)
            if (block.fourCC == uint32_t(format)) return format;
        return Format::Unknown;
    }
    // A block with two kind bits set matches no row and reads as Unknown.
    const uint32_t kind = block.flags & (kPixelRgb | kPixelLuminance | kPixelAlpha);
    // Alpha-only blocks count their alpha mask without the alpha-pixels flag; elsewhere the mask
    // counts only with that flag, so a 32-bit RGB block with masks FF0000, FF00, FF and a stray
    // alpha mask but no flag reads as X8R8G8B8.
    const bool hasAlpha = (block.flags & kPixelAlphaPixels) || kind == kPixelAlpha;
    const uint32_t alphaMask = hasAlpha ? block.alphaMask : 0;
    // Luminance formats keep their luminance mask in the red field.
    const uint32_t red = kind == kPixelAlpha ? 0 : block.redMask;
    const uint32_t green = kind == kPixelRgb ? block.greenMask : 0;
    const uint32_t blue = kind == kPixelRgb ? block.blueMask : 0;
    for (const MaskedFormat& entry : kMaskedFormats)
        if (entry.kind == kind && entry.bitCount == block.bitCount && entry.red == red &&
            entry.green == green && entry.blue == blue && entry.alpha == alphaMask)
            return entry.format;
    return Format::Unknown;
}

bool PixelBlockOfFormat(Format format, PixelFormatBlock& block)
{
    // Cleared first so that fields the format does not use are written as zero.
    block = {};
    for (Format candidate : kFourCCFormats)
        if (candidate == format)
        {
            block.flags = kPixelFourCC;
            block.fourCC = uint32_t(format);
            return true;
        }
    for (const MaskedFormat& entry : kMaskedFormats)
        if (entry.format == format)
        {
            // Only RGB and luminance rows with an alpha mask get the alpha-pixels flag; A8 is
            // marked by kPixelAlpha alone. A8L8, for instance, becomes luminance plus
            // alpha-pixels.
            block.flags = entry.kind | (entry.alpha && entry.kind != kPixelAlpha ? kPixelAlphaPixels : 0);
            block.bitCount = entry.bitCount;
            block.redMask = entry.red;
            block.greenMask = entry.green;
            block.blueMask = entry.blue;
            block.alphaMask = entry.alpha;
            return true;
        }
    return false;
}

} // namespace gfx::dds
