/*
 * Maps the engine's integer format codes to device formats and back, picks fallback formats when
 * the device refuses a requested one, and gives the sizes that texture files use for each code.
 * ToD3DFormat is a table lookup, and FromD3DFormat inverts it by scanning the same table, so the
 * two stay in step only through that one table. TextureFormatCandidates and the two size functions
 * are independent lookups that need no order of calls.
 */
#include "engine/video/D3D9Formats.h"

#include <algorithm>
#include <array>
#include <cstddef>

gfx::Format ToD3DFormat(int32_t code)
{
    using gfx::Format;
    // The index is the engine code, 0 to 35. Codes 16, 17, 22, 28 and 34 have no device format,
    // and codes 18 to 21 all give A8L8.
    static constexpr std::array<Format, 36> kFormats = {
        Format::A8R8G8B8,      Format::X8R8G8B8,   Format::R8G8B8,  Format::A8,      Format::DXT1,
        Format::DXT3,          Format::DXT5,       Format::R16F,    Format::R32F,    Format::A16B16G16R16F,
        Format::A32B32G32R32F, Format::D32,        Format::D24S8,   Format::D16,     Format::A16B16G16R16,
        Format::A2R10G10B10,   Format::Unknown,    Format::Unknown, Format::A8L8,    Format::A8L8,
        Format::A8L8,          Format::A8L8,       Format::Unknown, Format::G16R16F, Format::G32R32F,
        Format::G16R16,        Format::ATI1,       Format::ATI2,    Format::Unknown, Format::INTZ,
        Format::RESZ,          Format::NullTarget, Format::DF16,    Format::DF24,    Format::Unknown,
        Format::A4R4G4B4,
    };
    // Negative codes and codes of 36 and up give Unknown rather than reading past the table.
    return code >= 0 && code < int32_t(kFormats.size()) ? kFormats[size_t(code)] : Format::Unknown;
}

// For a format listed under several codes, the scan returns the lowest one. For example, DXT1
// gives 4.
int32_t FromD3DFormat(gfx::Format format)
{
    // A8L8 has four codes and comes back as none of them.
    for (int32_t code = 0; code <= 35; ++code)
        if (ToD3DFormat(code) == format && format != gfx::Format::Unknown && format != gfx::Format::A8L8)
            return code;
    // Reached for Unknown, for A8L8 and for any format absent from the table.
    return kUnknownFormatCode;
}

std::span<const gfx::Format> TextureFormatCandidates(gfx::Format requested)
{
    using F = gfx::Format;
    // count says how many of the six slots a chain uses; the slots after it are left unset.
    struct Chain
    {
        F requested;
        std::array<F, 6> candidates;
        size_t count;
    };
    // Each chain lists the formats to try in order. The search is linear and takes the first chain
    // whose requested format matches.
    static constexpr Chain kChains[] = {
        {F::A8R8G8B8, {F::A8R8G8B8, F::DXT3, F::DXT5, F::A4R4G4B4, F::DXT1}, 5},
        {F::X8R8G8B8, {F::X8R8G8B8, F::R8G8B8, F::DXT1, F::DXT3, F::DXT5, F::R5G6B5}, 6},
        {F::R8G8B8, {F::R8G8B8, F::X8R8G8B8, F::DXT1, F::DXT3, F::DXT5, F::R5G6B5}, 6},
        {F::A8, {F::L8, F::A8}, 2},
        {F::DXT1, {F::DXT1, F::DXT3, F::DXT5, F::X8R8G8B8, F::R8G8B8, F::R5G6B5}, 6},
        {F::DXT3, {F::DXT3, F::DXT5, F::A8R8G8B8, F::A4R4G4B4}, 4},
        {F::DXT5, {F::DXT5, F::DXT3, F::A8R8G8B8, F::A4R4G4B4}, 4},
        {F::R32F, {F::R32F, F::R16F, F::L16, F::L8, F::A8, F::A8R8G8B8}, 6},
        {F::R16F, {F::R16F, F::R32F, F::L16, F::L8, F::A8, F::A8R8G8B8}, 6},
        {F::A16B16G16R16, {F::A16B16G16R16, F::A8R8G8B8}, 2},
        {F::A2R10G10B10, {F::A2R10G10B10, F::A8R8G8B8}, 2},
        {F::A32B32G32R32F, {F::A32B32G32R32F, F::A16B16G16R16F}, 2},
        {F::A16B16G16R16F, {F::A16B16G16R16F, F::A32B32G32R32F}, 2},
        {F::D32, {F::D32, F::D24S8, F::D24X8, F::D16}, 4},
        {F::D24S8, {F::D24S8, F::D24X8, F::D32, F::D16}, 4},
        {F::D16, {F::D16, F::D24X8, F::D24S8, F::D32}, 4},
        {F::A8L8, {F::A8R8G8B8, F::G32R32F, F::A32B32G32R32F}, 3},
        {F::G32R32F, {F::G32R32F, F::A32B32G32R32F}, 2},
        {F::G16R16F, {F::G16R16F, F::A16B16G16R16F}, 2},
        {F::G16R16, {F::G16R16, F::A8R8G8B8}, 2},
        {F::ATI1, {F::ATI1}, 1},
        {F::ATI2, {F::ATI2}, 1},
        {F::RESZ, {F::RESZ}, 1},
        {F::INTZ, {F::INTZ, F::DF24, F::DF16}, 3},
        {F::DF24, {F::DF24, F::INTZ, F::DF16}, 3},
        {F::DF16, {F::DF16, F::DF24, F::INTZ}, 3},
        {F::NullTarget, {F::NullTarget, F::X8R8G8B8, F::A8R8G8B8}, 3},
        {F::A4R4G4B4, {F::A4R4G4B4, F::A8R8G8B8}, 2},
    };
    // The span points into static storage, so it stays valid after the call.
    for (const Chain& chain : kChains)
        if (chain.requested == requested) return {chain.candidates.data(), chain.count};
    return {};
}

// Codes not listed give 0, which makes LevelByteSize report 0 bytes for them.
int32_t BitsPerPixel(int32_t code)
{
    switch (code)
    {
    case 0:
    case 1:
    case 5:
    case 6:
    case 37:
    case 39:
        return 32;
    case 2:
    case 36:
    case 38:
        return 24;
    case 3:
    case 27:
        return 8;
    case 4:
    case 26:
    case 28:
        return 16;
    default:
        return 0;
    }
}

int64_t LevelByteSize(int32_t code, int32_t width, int32_t height)
{
    // Widths and heights below 1 count as 1, so a small mip level of 0 or less still takes one
    // pixel or one block.
    const int64_t w = std::max(width, 1);
    const int64_t h = std::max(height, 1);
    switch (code)
    {
    case 4:
    case 26:
    case 28:
        // 8 bytes per 4x4 block, with partial blocks rounded up. For example, 10x6 gives 3 by 2
        // blocks, which is 48 bytes.
        return ((w + 3) / 4) * ((h + 3) / 4) * 8;
    case 5:
    case 6:
    case 27:
        // 16 bytes per 4x4 block. For example, 10x6 gives 6 blocks, which is 96 bytes.
        return ((w + 3) / 4) * ((h + 3) / 4) * 16;
    default:
        // The bits are multiplied by the width before dividing by 8, so a row is a whole number of
        // bytes. For example, code 0 at 10x6 gives 32*10/8*6 = 240.
        return BitsPerPixel(code) * w / 8 * h;
    }
}
