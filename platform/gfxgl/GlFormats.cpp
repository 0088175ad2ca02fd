/*
 * Maps each device format to the GL texture layout that holds it (internal format, upload format
 * and type, storage kind, stencil flag and swizzle) and decides whether a framebuffer blit between
 * two formats keeps the device's colour conversion. FindGlFormat returns pointers to
 * function-local statics built once by the Direct, Block and DepthFormat helpers, so a pointer
 * stays valid for the life of the process. Formats with no GL twin fall back to one shared
 * four-float entry when the colour codec can encode them, and S3TC formats map only when the
 * extension is reported. BlitsColour looks up both formats and compares their swizzles with the
 * two fixed patterns defined here.
 */
#include "platform/gfxgl/GlFormats.h"

#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/FormatInfo.h"

#include <epoxy/gl.h>

namespace gfxgl
{
namespace
{

// The identity swizzle, where every channel comes from itself.
constexpr std::array<int32_t, 4> kRgba{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
// Alpha is forced to one, so the padding bits of X formats never show as alpha when GL samples
// them.
constexpr std::array<int32_t, 4> kOpaque{GL_RED, GL_GREEN, GL_BLUE, GL_ONE};

constexpr GlFormat Direct(uint32_t internal, uint32_t format, uint32_t type,
                          std::array<int32_t, 4> swizzle = kRgba)
{
    return {internal, format, type, GlStorage::Direct, false, swizzle};
}

// Format and type stay zero because compressed uploads name only the internal format.
constexpr GlFormat Block(uint32_t internal)
{
    return {internal, 0, 0, GlStorage::Compressed, false, kRgba};
}

// The swizzle is carried but never applied, since Make sets no swizzle on depth storage.
constexpr GlFormat DepthFormat(uint32_t internal, uint32_t format, uint32_t type, bool stencil)
{
    return {internal, format, type, GlStorage::Depth, stencil, kRgba};
}

// One entry serves every codec-converted format, because DecodeRows always hands GL tightly packed
// RGBA floats.
constexpr GlFormat kConverted{GL_RGBA32F, GL_RGBA, GL_FLOAT, GlStorage::Converted, false, kRgba};

} // namespace

// Only Direct and Converted storage count as colour, so compressed, depth and unmapped formats
// always return false. For example, an L8 source fails because its swizzle is neither pattern,
// while A8R8G8B8 to X8R8G8B8 passes because the source is kRgba and the destination is kOpaque.
bool BlitsColour(gfx::Format from, gfx::Format to, bool s3tc)
{
    const GlFormat* source = FindGlFormat(from, s3tc);
    const GlFormat* dest = FindGlFormat(to, s3tc);
    const auto colour = [](const GlFormat* f)
    { return f && (f->storage == GlStorage::Direct || f->storage == GlStorage::Converted); };
    if (!colour(source) || !colour(dest)) return false;
    // A destination without alpha lets a source whose alpha is forced to one blit, because that
    // invented alpha is dropped anyway.
    const bool alphaUnread = !gfx::GetFormatInfo(to).hasAlpha;
    return (source->swizzle == kRgba || (source->swizzle == kOpaque && alphaUnread)) &&
           (dest->swizzle == kRgba || dest->swizzle == kOpaque);
}

// The statics are initialised on the first call, and C++ makes that initialisation happen exactly
// once even across threads.
const GlFormat* FindGlFormat(gfx::Format format, bool s3tc)
{
    using gfx::Format;
    // With BGRA and the reversed 8_8_8_8 type, GL reads each pixel as one 32-bit word with alpha
    // in the top byte, the device's own layout.
    static const GlFormat argb8 = Direct(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);
    static const GlFormat xrgb8 = Direct(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, kOpaque);
    static const GlFormat abgr8 = Direct(GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV);
    static const GlFormat xbgr8 = Direct(GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, kOpaque);
    // The 5_6_5 type puts red in the top five bits of the 16-bit word, so RGB matches R5G6B5
    // without reordering.
    static const GlFormat rgb565 = Direct(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    static const GlFormat argb1555 = Direct(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
    static const GlFormat xrgb1555 = Direct(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, kOpaque);
    static const GlFormat argb4444 = Direct(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
    // One- and two-channel formats are stored in R or RG, and the swizzle places the channels:
    // alpha-only reads zero colour, and luminance spreads red over red, green and blue.
    static const GlFormat a8 = Direct(GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED});
    static const GlFormat l8 = Direct(GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE});
    static const GlFormat a8l8 = Direct(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN});
    static const GlFormat l16 = Direct(GL_R16, GL_RED, GL_UNSIGNED_SHORT, {GL_RED, GL_RED, GL_RED, GL_ONE});
    // Channels the format lacks read as one.
    static const GlFormat g16r16 =
        Direct(GL_RG16, GL_RG, GL_UNSIGNED_SHORT, {GL_RED, GL_GREEN, GL_ONE, GL_ONE});
    static const GlFormat abgr16 = Direct(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT);
    static const GlFormat r16f = Direct(GL_R16F, GL_RED, GL_HALF_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE});
    static const GlFormat g16r16f =
        Direct(GL_RG16F, GL_RG, GL_HALF_FLOAT, {GL_RED, GL_GREEN, GL_ONE, GL_ONE});
    static const GlFormat abgr16f = Direct(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
    static const GlFormat r32f = Direct(GL_R32F, GL_RED, GL_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE});
    static const GlFormat g32r32f = Direct(GL_RG32F, GL_RG, GL_FLOAT, {GL_RED, GL_GREEN, GL_ONE, GL_ONE});
    static const GlFormat abgr32f = Direct(GL_RGBA32F, GL_RGBA, GL_FLOAT);
    static const GlFormat dxt1 = Block(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT);
    static const GlFormat dxt3 = Block(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT);
    static const GlFormat dxt5 = Block(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);
    static const GlFormat d24s8 =
        DepthFormat(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true);
    static const GlFormat d16 =
        DepthFormat(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false);
    static const GlFormat d32 = DepthFormat(GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false);
    static const GlFormat d24 = DepthFormat(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false);
    switch (format)
    {
    case Format::A8R8G8B8:
        return &argb8;
    case Format::X8R8G8B8:
        return &xrgb8;
    case Format::A8B8G8R8:
        return &abgr8;
    case Format::X8B8G8R8:
        return &xbgr8;
    case Format::R5G6B5:
        return &rgb565;
    case Format::A1R5G5B5:
        return &argb1555;
    case Format::X1R5G5B5:
        return &xrgb1555;
    case Format::A4R4G4B4:
        return &argb4444;
    case Format::A8:
        return &a8;
    case Format::L8:
        return &l8;
    case Format::A8L8:
        return &a8l8;
    case Format::L16:
        return &l16;
    case Format::G16R16:
        return &g16r16;
    case Format::A16B16G16R16:
        return &abgr16;
    case Format::R16F:
        return &r16f;
    case Format::G16R16F:
        return &g16r16f;
    case Format::A16B16G16R16F:
        return &abgr16f;
    case Format::R32F:
        return &r32f;
    case Format::G32R32F:
        return &g32r32f;
    case Format::A32B32G32R32F:
        return &abgr32f;
    case Format::DXT1:
        // Without the extension, S3TC formats have no GL storage and the caller must keep them on
        // the CPU.
        return s3tc ? &dxt1 : nullptr;
    // Premultiplied alpha is the program's business: the blocks are those of DXT3 and DXT5.
    case Format::DXT2:
    case Format::DXT3:
        return s3tc ? &dxt3 : nullptr;
    case Format::DXT4:
    case Format::DXT5:
        return s3tc ? &dxt5 : nullptr;
    // The depth formats a program samples are depth textures to GL as well.
    case Format::D24S8:
    case Format::D24X8:
    case Format::INTZ:
        // D24S8, D24X8 and INTZ share one packed depth-stencil layout, so all three attach with
        // stencil.
        return &d24s8;
    case Format::DF24:
        return &d24;
    case Format::DF16:
    case Format::D16:
    case Format::D16Lockable:
        return &d16;
    case Format::D32:
        return &d32;
    default:
        break;
    }
    // What the codec reads becomes floats (R8G8B8, the 10-bit packings).
    if (gfx::HasStorage(format) && gfx::CanEncodeColor(format)) return &kConverted;
    // Null, for example, for palettes or for formats without storage.
    return nullptr;
}

} // namespace gfxgl
