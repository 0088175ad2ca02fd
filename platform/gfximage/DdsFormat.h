#pragma once
// Layout of the DDS file header and how its pixel-format block names formats.
#include "platform/gfx/Format.h"

#include <cstdint>

namespace gfx::dds
{

constexpr uint32_t kMagic = MakeFourCC('D', 'D', 'S', ' ');
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;
constexpr uint32_t kFileHeaderSize = 4 + kHeaderSize; // magic and header; pixels follow

// Byte offsets in the file.
constexpr uint32_t kOffsetSize = 4;
constexpr uint32_t kOffsetFlags = 8;
constexpr uint32_t kOffsetHeight = 12;
constexpr uint32_t kOffsetWidth = 16;
constexpr uint32_t kOffsetPitchOrLinearSize = 20;
constexpr uint32_t kOffsetDepth = 24;
constexpr uint32_t kOffsetMipCount = 28;
constexpr uint32_t kOffsetPixelFormat = 76;
constexpr uint32_t kOffsetCaps = 108;
constexpr uint32_t kOffsetCaps2 = 112;

// Header flags.
constexpr uint32_t kFlagCaps = 0x1, kFlagHeight = 0x2, kFlagWidth = 0x4, kFlagPitch = 0x8,
                   kFlagPixelFormat = 0x1000, kFlagMipCount = 0x20000, kFlagLinearSize = 0x80000;

// Caps and caps2.
constexpr uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipmap = 0x400000;
constexpr uint32_t kCaps2Cubemap = 0x200, kCaps2AllFaces = 0xFC00, kCaps2Volume = 0x200000;

// The pixel-format block: flags, FOURCC, bit count and channel masks.
constexpr uint32_t kPixelAlphaPixels = 0x1, kPixelAlpha = 0x2, kPixelFourCC = 0x4, kPixelRgb = 0x40,
                   kPixelLuminance = 0x20000;

struct PixelFormatBlock
{
    uint32_t flags = 0;
    uint32_t fourCC = 0;
    uint32_t bitCount = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
};

// Format::Unknown when the block names nothing this layer reads.
Format FormatOfPixelBlock(const PixelFormatBlock& block);

// False for formats that a DDS header cannot name.
bool PixelBlockOfFormat(Format format, PixelFormatBlock& block);

} // namespace gfx::dds
