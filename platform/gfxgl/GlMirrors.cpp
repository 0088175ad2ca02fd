/*
 * Keeps one GL texture for each device texture or standalone surface, keyed by the owner's
 * address, and records for each image the content version last uploaded and whether GL has drawn
 * into it since. SyncSurface and SyncTexture go through SyncLevels, which creates the mirror with
 * Make on first use and uploads each face and level whose version differs, with Upload decoding
 * converted formats to floats. NoteDrawn marks an image as newer in GL and records its bumped
 * version so that later syncs skip it. GiveBack reads that image into the device bytes through a
 * read framebuffer created on first need. The GL calls here need the owning context current.
 */
#include "platform/gfxgl/GlMirrors.h"

#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/FormatInfo.h"

#include <epoxy/gl.h>

#include <cstring>

namespace gfxgl
{
namespace
{

// Versions start here, so the first sync finds every image out of date and uploads it, as long as
// no content version reaches this value.
constexpr uint64_t kNever = ~uint64_t(0);

// Cube faces map to six consecutive face targets, so face 2 gives POSITIVE_X + 2. Other targets
// pass through and the face is ignored.
uint32_t ImageTarget(uint32_t target, uint32_t face)
{
    return target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target;
}

// Rows of the device are whole 32-bit words long, as GL's default alignment has it.
void SetRowAlignment()
{
    // A row length of zero makes GL derive the stride from the width, rounded up to four bytes.
    // For example, a 3-texel R5G6B5 row of 6 bytes is stepped as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

// The output is tightly packed RGBA floats, width × rows × 4. In a 2×2 image, texel (1,1) starts
// at float 12. Upload3D passes height × depth as rows, walking slices as further rows at the row
// pitch.
std::vector<float> DecodeRows(gfx::Format format, const uint8_t* bytes, uint32_t pitch, uint32_t width,
                              uint32_t rows)
{
    const uint32_t size = gfx::GetFormatInfo(format).bytesPerPixel;
    std::vector<float> out(size_t(width) * rows * 4);
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            gfx::ColorValue c;
            gfx::DecodeColor(format, bytes + size_t(y) * pitch + size_t(x) * size, c);
            float* o = &out[(size_t(y) * width + x) * 4];
            o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = c.a;
        }
    return out;
}

// The unused bits of X formats as the CPU leaves them (the byte of 32-bit
// formats set, the bit of X1R5G5B5 clear), whatever alpha GL wrote.
template <class Word>
void MaskRows(uint8_t* bytes, uint32_t pitch, uint32_t width, uint32_t height, Word keep, Word set)
{
    // Each word becomes (word & keep) | set.
    for (uint32_t y = 0; y < height; ++y)
    {
        Word* row = reinterpret_cast<Word*>(bytes + size_t(y) * pitch); // rows start on whole words
        for (uint32_t x = 0; x < width; ++x)
            row[x] = Word((row[x] & keep) | set);
    }
}

void SetUnusedBits(gfx::Format format, uint8_t* bytes, uint32_t pitch, uint32_t width, uint32_t height)
{
    // An X8R8G8B8 pixel 0x00123456 becomes 0xFF123456, and an X1R5G5B5 pixel 0x8001 becomes
    // 0x0001.
    if (format == gfx::Format::X8R8G8B8 || format == gfx::Format::X8B8G8R8)
        MaskRows<uint32_t>(bytes, pitch, width, height, 0xFFFFFFFFu, 0xFF000000u);
    else if (format == gfx::Format::X1R5G5B5)
        MaskRows<uint16_t>(bytes, pitch, width, height, 0x7FFF, 0);
}

} // namespace

// Deletes every mirror's texture and, if one was made, the read framebuffer.
GlMirrors::~GlMirrors()
{
    for (auto& [owner, m] : mirrors_)
        glDeleteTextures(1, &m.name);
    if (readFramebuffer_) glDeleteFramebuffers(1, &readFramebuffer_);
}

// operator[] creates the entry. Every image starts at kNever and not drawn. Automatic mips are
// left out for compressed and 3D storage, and a cube uses its width for both sides.
GlMirrors::Mirror& GlMirrors::Make(const void* owner, uint32_t target, const GlFormat& format, size_t images,
                                   const gfx::TextureParams& params)
{
    Mirror& m = mirrors_[owner];
    m.target = target;
    m.format = &format;
    m.versions.assign(images, kNever);
    m.drawn.assign(images, 0);
    m.autoMips = (params.usage & gfx::Usage::AutoGenMipmap) && format.storage != GlStorage::Compressed &&
                 target != GL_TEXTURE_3D;
    m.mipsStale = m.autoMips;
    const uint32_t levels =
        m.autoMips
            ? gfx::FullMipCount(params.width, target == GL_TEXTURE_CUBE_MAP ? params.width : params.height)
            : params.levels;
    glGenTextures(1, &m.name);
    glBindTexture(target, m.name);
    glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    // A max level of levels − 1 bounds the chain to the images allocated below, so a mipmapped
    // sampler sees a complete texture.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, int32_t(levels) - 1);
    // Depth storage gets no swizzle.
    if (format.storage != GlStorage::Depth)
        glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle.data());
    // Every image gets its storage now, so that the texture is complete.
    const uint32_t faces = target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
    for (uint32_t face = 0; face < faces; ++face)
        for (uint32_t level = 0; level < levels; ++level)
        {
            const uint32_t w = gfx::MipExtent(params.width, level);
            const uint32_t h =
                gfx::MipExtent(target == GL_TEXTURE_CUBE_MAP ? params.width : params.height, level);
            // Block entries carry zero format and type, so compressed 3D storage is allocated with
            // RGBA and unsigned bytes as the enums, with no data.
            if (target == GL_TEXTURE_3D)
                glTexImage3D(target, int32_t(level), int32_t(format.internalFormat), int32_t(w), int32_t(h),
                             int32_t(gfx::MipExtent(params.depth, level)), 0,
                             format.storage == GlStorage::Compressed ? GL_RGBA : format.format,
                             format.storage == GlStorage::Compressed ? GL_UNSIGNED_BYTE : format.type,
                             nullptr);
            else if (format.storage == GlStorage::Compressed)
                glCompressedTexImage2D(ImageTarget(target, face), int32_t(level), format.internalFormat,
                                       int32_t(w), int32_t(h), 0,
                                       int32_t(gfx::LevelByteSize(params.format, w, h)), nullptr);
            else
                glTexImage2D(ImageTarget(target, face), int32_t(level), int32_t(format.internalFormat),
                             int32_t(w), int32_t(h), 0, format.format, format.type, nullptr);
        }
    return m;
}

// Surfaces inside a texture are keyed by their container, and standalone ones by themselves at
// image 0. On a cube with 3 levels, face 2 level 1 is image 2 × 3 + 1 = 7. An index past the
// recorded images gives null.
GlMirrors::Mirror* GlMirrors::Find(const gfx::Surface& s, size_t& image)
{
    const gfx::BaseTexture* t = s.Container();
    auto it = mirrors_.find(t ? static_cast<const void*>(t) : &s);
    if (it == mirrors_.end()) return nullptr;
    image = t ? size_t(uint32_t(s.Face())) * t->Params().levels + s.Level() : 0;
    return image < it->second.versions.size() ? &it->second : nullptr;
}

// Always replaces the whole level from the origin.
void GlMirrors::Upload(const Mirror& m, uint32_t imageTarget, uint32_t level, const gfx::Surface& s)
{
    SetRowAlignment();
    glBindTexture(m.target, m.name);
    const uint8_t* bytes = s.Bytes(); // finishes what the CPU queued for it
    const auto w = int32_t(s.Width()), h = int32_t(s.Height());
    const GlFormat& f = *m.format;
    if (f.storage == GlStorage::Compressed)
        glCompressedTexSubImage2D(imageTarget, int32_t(level), 0, 0, w, h, f.internalFormat,
                                  int32_t(s.ByteSize()), bytes);
    else if (f.storage == GlStorage::Converted)
        glTexSubImage2D(imageTarget, int32_t(level), 0, 0, w, h, f.format, f.type,
                        DecodeRows(s.GetFormat(), bytes, s.Pitch(), s.Width(), s.Height()).data());
    else
        glTexSubImage2D(imageTarget, int32_t(level), 0, 0, w, h, f.format, f.type, bytes);
}

// Compressed volumes pass the slice pitch × depth as the byte size.
void GlMirrors::Upload3D(const Mirror& m, uint32_t level, const gfx::Volume& v)
{
    SetRowAlignment();
    glBindTexture(m.target, m.name);
    const gfx::VolumeDesc d = v.GetDesc();
    const GlFormat& f = *m.format;
    const auto w = int32_t(d.width), h = int32_t(d.height), depth = int32_t(d.depth);
    if (f.storage == GlStorage::Compressed)
        glCompressedTexSubImage3D(GL_TEXTURE_3D, int32_t(level), 0, 0, 0, w, h, depth, f.internalFormat,
                                  int32_t(size_t(v.SlicePitch()) * d.depth), v.Bytes());
    else if (f.storage == GlStorage::Converted)
        glTexSubImage3D(GL_TEXTURE_3D, int32_t(level), 0, 0, 0, w, h, depth, f.format, f.type,
                        DecodeRows(d.format, v.Bytes(), v.RowPitch(), d.width, d.height * d.depth).data());
    else
        glTexSubImage3D(GL_TEXTURE_3D, int32_t(level), 0, 0, 0, w, h, depth, f.format, f.type, v.Bytes());
}

// A surface inside a texture syncs its whole container and then points at its own face and level.
// Unlike SyncTexture, it does not regenerate automatic mips.
bool GlMirrors::SyncSurface(const gfx::Surface& s, GlPlace& out)
{
    if (const gfx::BaseTexture* t = s.Container())
    {
        Mirror* m = nullptr;
        if (!SyncLevels(*t, out, m)) return false;
        out.level = s.Level();
        out.imageTarget = ImageTarget(out.target, uint32_t(s.Face()));
        return true;
    }
    const GlFormat* format = FindGlFormat(s.GetFormat(), s3tc_);
    // A format GL cannot hold, or a surface with no bytes, stays on the CPU.
    if (!format || s.ByteSize() == 0) return false;
    auto it = mirrors_.find(&s);
    if (it == mirrors_.end())
    {
        gfx::TextureParams p;
        p.format = s.GetFormat();
        p.width = s.Width();
        p.height = s.Height();
        // A standalone surface gets a one-level 2D mirror on first sync.
        Make(&s, GL_TEXTURE_2D, *format, 1, p);
        it = mirrors_.find(&s);
    }
    Mirror& m = it->second;
    // Equal versions mean GL already holds these bytes, or drew them itself after NoteDrawn.
    if (m.versions[0] != s.ContentVersion())
    {
        Upload(m, GL_TEXTURE_2D, 0, s);
        m.versions[0] = s.ContentVersion();
    }
    out = {m.name, GL_TEXTURE_2D, GL_TEXTURE_2D, 0, format};
    return true;
}

// Mips are regenerated only after the levels are uploaded, so the chain is built from the new top
// level.
bool GlMirrors::SyncTexture(const gfx::BaseTexture& t, GlPlace& out)
{
    Mirror* m = nullptr;
    if (!SyncLevels(t, out, m)) return false;
    if (m->mipsStale)
    {
        glBindTexture(m->target, m->name);
        glGenerateMipmap(m->target);
        m->mipsStale = false;
    }
    return true;
}

// The result is ignored: an unmappable format leaves nothing to generate.
void GlMirrors::GenerateMips(const gfx::BaseTexture& t)
{
    GlPlace place;
    SyncTexture(t, place);
}

bool GlMirrors::SyncLevels(const gfx::BaseTexture& t, GlPlace& out, Mirror*& mirror)
{
    const GlFormat* format = FindGlFormat(t.GetFormat(), s3tc_);
    if (!format) return false;
    const gfx::TextureParams& p = t.Params();
    const gfx::ResourceType type = t.GetType();
    const uint32_t target = type == gfx::ResourceType::CubeTexture     ? GL_TEXTURE_CUBE_MAP
                            : type == gfx::ResourceType::VolumeTexture ? GL_TEXTURE_3D
                                                                       : GL_TEXTURE_2D;
    // Depth storage cannot back a volume texture, so that case stays on the CPU.
    if (target == GL_TEXTURE_3D && format->storage == GlStorage::Depth) return false;
    const uint32_t faces = target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
    auto it = mirrors_.find(&t);
    // The mirror gets faces × levels images. Automatic mips add GL levels but no versions, so only
    // the device's levels are compared.
    Mirror& m = it != mirrors_.end() ? it->second : Make(&t, target, *format, size_t(faces) * p.levels, p);
    for (uint32_t face = 0; face < faces; ++face)
        for (uint32_t level = 0; level < p.levels; ++level)
        {
            uint64_t& uploaded = m.versions[size_t(face) * p.levels + level];
            if (target == GL_TEXTURE_3D)
            {
                const gfx::Volume* v = static_cast<const gfx::VolumeTexture&>(t).Level(level);
                // A missing level is skipped with its version unchanged, so it uploads once it
                // exists.
                if (v && uploaded != v->ContentVersion())
                    Upload3D(m, level, *v), uploaded = v->ContentVersion();
                continue;
            }
            const gfx::Surface* s =
                target == GL_TEXTURE_CUBE_MAP
                    ? static_cast<const gfx::CubeTexture&>(t).Level(gfx::CubeFace(face), level)
                    : static_cast<const gfx::Texture&>(t).Level(level);
            if (s && uploaded != s->ContentVersion())
            {
                Upload(m, ImageTarget(target, face), level, *s), uploaded = s->ContentVersion();
                // Only a 2D or cube upload can stale automatic mips, because Make never enables
                // them for 3D.
                m.mipsStale |= m.autoMips;
            }
        }
    out = {m.name, target, target, 0, format};
    mirror = &m;
    return true;
}

// The version is bumped first and then recorded, so the next sync does not overwrite GL's drawn
// pixels with the CPU's stale bytes.
void GlMirrors::NoteDrawn(const gfx::Surface& s)
{
    size_t image = 0;
    Mirror* m = Find(s, image);
    if (!m) return;
    s.NoteContentChange(); // what the CPU kept of the old pixels is stale
    m->versions[image] = s.ContentVersion();
    m->drawn[image] = 1;
    m->mipsStale |= m->autoMips;
}

bool GlMirrors::HoldsNewest(const gfx::Surface& s)
{
    size_t image = 0;
    const Mirror* m = Find(s, image);
    return m && m->drawn[image];
}

void GlMirrors::GiveBack(const gfx::Surface& s)
{
    size_t image = 0;
    Mirror* m = Find(s, image);
    // The flag clears before the read, so a second call does nothing until GL draws again.
    if (!m || !m->drawn[image]) return;
    m->drawn[image] = 0;
    const GlFormat& f = *m->format;
    if (f.storage == GlStorage::Compressed) return; // never drawn into
    if (!readFramebuffer_) glGenFramebuffers(1, &readFramebuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    const uint32_t imageTarget = ImageTarget(m->target, uint32_t(s.Face()));
    // Depth reads attach as depth-stencil when the format has stencil, and colour attaches to
    // attachment 0.
    const uint32_t attachment = f.storage != GlStorage::Depth ? GL_COLOR_ATTACHMENT0
                                : f.stencil                   ? GL_DEPTH_STENCIL_ATTACHMENT
                                                              : GL_DEPTH_ATTACHMENT;
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, imageTarget, m->name, int32_t(s.Level()));
    // Depth has no colour buffer to read, and glReadPixels takes the depth from the format passed.
    glReadBuffer(f.storage == GlStorage::Depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
    SetRowAlignment();
    // The device's bytes are the truth again; its version stays where the draw left it.
    auto* bytes = const_cast<uint8_t*>(s.RasterBytes());
    const auto w = int32_t(s.Width()), h = int32_t(s.Height());
    // Converted storage is read as RGBA floats and re-encoded texel by texel at the device pitch.
    if (f.storage == GlStorage::Converted)
    {
        std::vector<float> texels(size_t(w) * size_t(h) * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_FLOAT, texels.data());
        const uint32_t size = gfx::GetFormatInfo(s.GetFormat()).bytesPerPixel;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
            {
                const float* t = &texels[(size_t(y) * size_t(w) + size_t(x)) * 4];
                gfx::EncodeColor(s.GetFormat(), {t[0], t[1], t[2], t[3]},
                                 bytes + size_t(y) * s.Pitch() + size_t(x) * size);
            }
    }
    else
    {
        // Direct storage reads in the device's own layout, then the X bits are restored.
        glReadPixels(0, 0, w, h, f.format, f.type, bytes);
        SetUnusedBits(s.GetFormat(), bytes, s.Pitch(), s.Width(), s.Height());
    }
    // Detaching leaves the read framebuffer with no image attached between calls.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, imageTarget, 0, 0);
}

// An unknown owner does nothing, and the texture name is deleted before the entry is erased.
void GlMirrors::Forget(const void* owner)
{
    auto it = mirrors_.find(owner);
    if (it == mirrors_.end()) return;
    glDeleteTextures(1, &it->second.name);
    mirrors_.erase(it);
}

} // namespace gfxgl
