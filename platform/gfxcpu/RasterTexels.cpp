/*
 * Turns texture levels into the 32-bit ARGB words the sampler reads. A8R8G8B8 and X8R8G8B8 levels
 * are read straight from the resource's bytes; other formats are decoded into a LevelCache that
 * the surface or volume keeps. BindTexture sends each level through SurfaceTexels or VolumeTexels
 * into Texels, which reuses the cache while its version matches the level's content version and
 * otherwise decodes and rescans for a single repeated texel. Decoded caches are also held by the
 * sampler's keepAlive, so their words outlive a later replacement of the level's cache.
 */
#include "platform/gfxcpu/RasterTexels.h"

#include "platform/gfx/BlockCodec.h"
#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/FormatInfo.h"

#include <algorithm>
#include <cstring>

namespace gfx::raster
{
namespace
{

// What is kept with a level while its bytes stay as they are (version): the
// decoded texels of levels not sampled in place, and whether all texels agree.
struct LevelCache
{
    // The level's content version when this cache was built; any other value makes Texels rebuild
    // it.
    uint64_t version = 0;
    // False for a cache built only to record uniformity of an in-place level, so a later copying
    // bind still decodes.
    bool decoded = false;
    std::vector<uint32_t> texels;
    // Set only when FindUniform reaches the end without a differing texel; `texel` then holds that
    // word with the sampler's orMask applied.
    bool uniform = false;
    uint32_t texel = 0;
};

// Where the bytes of one level lie.
struct LevelBytes
{
    const uint8_t* bytes = nullptr;
    Format format = Format::Unknown;
    uint32_t width = 1, height = 1, depth = 1;
    uint32_t rowPitch = 0, slicePitch = 0;
};

// Maps a depth value to an opaque grey. A 24-bit depth sits in the word's top 24 bits, hence the
// shift. Example: 16-bit word 32768 gives 32768 / 65535 * 255 + 0.5 ≈ 128.0, so grey 128.
uint32_t DepthTexel(Format format, const uint8_t* p)
{
    const FormatInfo& info = GetFormatInfo(format);
    uint32_t word = 0;
    std::memcpy(&word, p, info.bytesPerPixel);
    double value = info.bytesPerPixel == 2
                       ? word / 65535.0
                       : (info.depthBits == 24 ? (word >> 8) / 16777215.0 : word / 4294967295.0);
    const uint32_t grey = uint32_t(value * 255.0 + 0.5);
    return MakeArgb(255, grey, grey, grey);
}

// Decodes whole 4x4 blocks but stores only texels inside the level. A width of 6 takes two block
// columns, and the second writes only its first two columns.
void DecodeBlocks(const LevelBytes& l, const uint8_t* slice, uint32_t* out)
{
    const uint32_t blockBytes = GetFormatInfo(l.format).blockBytes;
    for (uint32_t by = 0; by < (l.height + 3) / 4; ++by)
        for (uint32_t bx = 0; bx < (l.width + 3) / 4; ++bx)
        {
            uint32_t block[16];
            DecodeBlockArgb(l.format, slice + size_t(by) * l.rowPitch + size_t(bx) * blockBytes, block);
            for (uint32_t y = 0; y < 4 && by * 4 + y < l.height; ++y)
                for (uint32_t x = 0; x < 4 && bx * 4 + x < l.width; ++x)
                    out[size_t(by * 4 + y) * l.width + bx * 4 + x] = block[y * 4 + x];
        }
}

void DecodePixels(const LevelBytes& l, const uint8_t* slice, uint32_t* out)
{
    const FormatInfo& info = GetFormatInfo(l.format);
    const bool depth = info.formatClass == FormatClass::Depth;
    for (uint32_t y = 0; y < l.height; ++y)
        for (uint32_t x = 0; x < l.width; ++x)
        {
            const uint8_t* p = slice + size_t(y) * l.rowPitch + size_t(x) * info.bytesPerPixel;
            ColorValue c;
            uint32_t& texel = out[size_t(y) * l.width + x];
            if (depth)
                texel = DepthTexel(l.format, p);
            else
                texel = DecodeColor(l.format, p, c) ? ColorToArgb(c) : 0xFF000000u;
        }
}

void Decode(const LevelBytes& l, LevelCache& decoded)
{
    decoded.decoded = true;
    const size_t sliceTexels = size_t(l.width) * l.height;
    // Prefilling with opaque black covers the early return below and any texel the decoders skip.
    decoded.texels.assign(sliceTexels * l.depth, 0xFF000000u);
    if (!l.bytes) return; // a level without memory samples as black
    for (uint32_t z = 0; z < l.depth; ++z)
    {
        const uint8_t* slice = l.bytes + size_t(z) * l.slicePitch;
        uint32_t* out = decoded.texels.data() + z * sliceTexels;
        if (IsBlockCompressed(l.format))
            DecodeBlocks(l, slice, out);
        else
            DecodePixels(l, slice, out);
    }
}

// Whether the level's texels (with `orMask` set) are all one word; stops at
// the first that differs.
void FindUniform(const TexelLevel& level, uint32_t orMask, LevelCache& cache)
{
    uint32_t first = 0;
    std::memcpy(&first, level.texels, 4);
    // For X8R8G8B8 the mask forces alpha to 255, so differing unused top bytes do not break
    // uniformity.
    first |= orMask;
    for (int32_t z = 0; z < level.depth; ++z)
        for (int32_t y = 0; y < level.height; ++y)
        {
            const uint8_t* row =
                level.texels + size_t(z) * size_t(level.slicePitch) + size_t(y) * size_t(level.pitch);
            for (int32_t x = 0; x < level.width; ++x)
            {
                uint32_t texel;
                std::memcpy(&texel, row + size_t(x) * 4, 4);
                if ((texel | orMask) != first) return;
            }
        }
    cache.uniform = true;
    cache.texel = first;
}

bool InPlace(Format format)
{
    return format == Format::A8R8G8B8 || format == Format::X8R8G8B8;
}

// The texels of one level: in place, or from the level's cache, decoding when
// the cache is missing or older than the bytes.
TexelLevel Texels(const LevelBytes& l, uint64_t version, std::shared_ptr<const void>& cache, bool copy,
                  Sampler& sampler)
{
    TexelLevel level;
    level.width = int32_t(l.width), level.height = int32_t(l.height), level.depth = int32_t(l.depth);
    // `copy` forces a decoded copy even for 32-bit formats, and a level without bytes also goes
    // through Decode, which yields black.
    const bool inPlace = !copy && InPlace(l.format) && l.bytes;
    auto cached = std::static_pointer_cast<const LevelCache>(cache);
    // A decoded cache also serves an in-place read, because only its uniform fields are used then;
    // an in-place-only cache cannot serve a decoded read.
    const bool fresh = cached && cached->version == version && (inPlace || cached->decoded);
    if (inPlace)
    {
        level.texels = l.bytes;
        level.pitch = int32_t(l.rowPitch);
        level.slicePitch = int32_t(l.slicePitch);
    }
    else
    {
        // Decoded texels are tightly packed: 4 bytes per texel, one width of texels per row, one
        // slice per width times height.
        level.pitch = int32_t(l.width * 4);
        level.slicePitch = int32_t(l.width * l.height * 4);
    }
    if (!fresh)
    {
        auto made = std::make_shared<LevelCache>();
        made->version = version;
        if (!inPlace) Decode(l, *made);
        TexelLevel scanned = level;
        // The scan must read the freshly decoded words, not the source bytes, whose format may
        // differ.
        if (!inPlace) scanned.texels = reinterpret_cast<const uint8_t*>(made->texels.data());
        FindUniform(scanned, sampler.orMask, *made);
        cached = made;
        // Writing through the reference replaces the level's stored cache, so later binds at the
        // same version reuse it.
        cache = made;
    }
    level.uniform = cached->uniform;
    level.uniformTexel = cached->texel;
    if (inPlace) return level;
    // In-place texels point at resource memory, but decoded ones live in the cache, so the sampler
    // holds a reference that keeps them valid for its use.
    sampler.keepAlive.push_back(cached);
    level.texels = reinterpret_cast<const uint8_t*>(cached->texels.data());
    return level;
}

TexelLevel SurfaceTexels(const Surface& s, bool copy, Sampler& sampler)
{
    LevelBytes l;
    // A surface with no bytes is treated as having no memory and decodes to black.
    l.bytes = s.ByteSize() ? s.RasterBytes() : nullptr;
    l.format = s.GetFormat();
    l.width = s.Width(), l.height = s.Height();
    l.rowPitch = s.Pitch();
    return Texels(l, s.ContentVersion(), s.DecodedTexels(), copy, sampler);
}

TexelLevel VolumeTexels(const Volume& v, Sampler& sampler)
{
    const VolumeDesc d = v.GetDesc();
    LevelBytes l;
    l.bytes = v.RasterBytes();
    l.format = d.format;
    l.width = d.width, l.height = d.height, l.depth = d.depth;
    l.rowPitch = v.RowPitch(), l.slicePitch = v.SlicePitch();
    return Texels(l, v.ContentVersion(), v.DecodedTexels(), false, sampler);
}

} // namespace

void BindTexture(const BaseTexture& texture, bool copy, Sampler& sampler)
{
    const int32_t count = int32_t(texture.GetLevelCount());
    sampler.levelCount = count;
    sampler.levels.clear();
    // Only X8R8G8B8 needs its unused byte forced to opaque alpha; other formats keep their alpha
    // as decoded.
    sampler.orMask = texture.GetFormat() == Format::X8R8G8B8 ? 0xFF000000u : 0;
    switch (texture.GetType())
    {
    case ResourceType::Texture:
        sampler.kind = TextureKind::Planar;
        for (int32_t level = 0; level < count; ++level)
            sampler.levels.push_back(
                SurfaceTexels(*static_cast<const Texture&>(texture).Level(uint32_t(level)), copy, sampler));
        return;
    case ResourceType::CubeTexture:
        sampler.kind = TextureKind::Cube;
        // Cube levels are stored face by face, so face f level l is at index f * levelCount + l.
        for (uint32_t face = 0; face < 6; ++face)
            for (int32_t level = 0; level < count; ++level)
                sampler.levels.push_back(SurfaceTexels(
                    *static_cast<const CubeTexture&>(texture).Level(CubeFace(face), uint32_t(level)), copy,
                    sampler));
        return;
    case ResourceType::VolumeTexture:
        sampler.kind = TextureKind::Volume;
        for (int32_t level = 0; level < count; ++level)
            sampler.levels.push_back(
                VolumeTexels(*static_cast<const VolumeTexture&>(texture).Level(uint32_t(level)), sampler));
        return;
    default:
        sampler.kind = TextureKind::None;
        return;
    }
}

namespace
{

// Calls visit(surface) on every level of a planar or cube texture until it answers true.
template <class Visit> bool AnySurfaceLevel(const BaseTexture& texture, Visit visit)
{
    const uint32_t count = texture.GetLevelCount();
    // Volume textures match neither branch, so they are never visited and the result is false.
    if (texture.GetType() == ResourceType::Texture)
    {
        for (uint32_t level = 0; level < count; ++level)
            if (visit(*static_cast<const Texture&>(texture).Level(level))) return true;
    }
    else if (texture.GetType() == ResourceType::CubeTexture)
    {
        for (uint32_t face = 0; face < 6; ++face)
            for (uint32_t level = 0; level < count; ++level)
                if (visit(*static_cast<const CubeTexture&>(texture).Level(CubeFace(face), level)))
                    return true;
    }
    return false;
}

} // namespace

bool DrawnInto(const BaseTexture& texture, uint64_t batch)
{
    // Only planar and cube levels are checked, so a volume texture always gives false.
    return AnySurfaceLevel(texture, [batch](const Surface& s) { return s.DrawBatch() == batch; });
}

uint64_t ContentVersions(const BaseTexture& texture)
{
    uint64_t sum = 0;
    // The visitor returns false so every level is added rather than stopping at the first.
    AnySurfaceLevel(texture,
                    [&sum](const Surface& s)
                    {
                        sum += s.ContentVersion();
                        return false;
                    });
    // Volume levels are summed here because AnySurfaceLevel skips them.
    if (texture.GetType() == ResourceType::VolumeTexture)
        for (uint32_t level = 0; level < texture.GetLevelCount(); ++level)
            sum += static_cast<const VolumeTexture&>(texture).Level(level)->ContentVersion();
    return sum;
}

} // namespace gfx::raster
