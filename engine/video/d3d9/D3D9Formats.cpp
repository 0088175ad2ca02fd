/*
 * Turns engine format codes into device formats by a table lookup.
 */
#include "engine/video/d3d9/D3D9Formats.h"

#include <array>
#include <cstddef>

gfx::Format ToD3DFormat(int32_t code)
{
    using gfx::Format;
    // Codes 0 to 35 index the table directly. Unknown marks codes that have no device format.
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
    // Codes outside 0 to 35 give Unknown.
    return code >= 0 && code < int32_t(kFormats.size()) ? kFormats[size_t(code)] : Format::Unknown;
}
