#pragma once
// How each format of the device is stored in a GL texture. Formats that keep
// the device's byte layout upload and read back as they are (BGRA words, 16-bit
// packings, S3TC blocks, packed depth and stencil); the rest are converted to
// four floats a texel on upload and back on read-back.
#include "platform/gfx/Format.h"

#include <array>
#include <cstdint>

namespace gfxgl
{

enum class GlStorage : uint8_t
{
    Direct,     // the device's bytes as GL reads them
    Compressed, // S3TC blocks
    Converted,  // four floats a texel
    Depth,      // a depth (and stencil) attachment
};

struct GlFormat
{
    uint32_t internalFormat = 0;
    uint32_t format = 0;
    uint32_t type = 0;
    GlStorage storage = GlStorage::Direct;
    bool stencil = false;
    // Where red, green, blue and alpha come from (GL_RED ... GL_ONE).
    std::array<int32_t, 4> swizzle{};
};

// A framebuffer blit from one format to the other copies colours as the
// device converts them: the source's channels are its colours (an unused
// alpha only where the destination has none), and the destination at most
// shows its alpha as one.
bool BlitsColour(gfx::Format from, gfx::Format to, bool s3tc);

// Null for formats GL cannot hold (no bytes, palettes, or S3TC without the extension).
const GlFormat* FindGlFormat(gfx::Format format, bool s3tc);

} // namespace gfxgl
