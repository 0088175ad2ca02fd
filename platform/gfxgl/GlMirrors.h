#pragma once
// GL copies of the device's textures and surfaces, kept by content version: a
// level whose bytes changed since its upload is uploaded again before a draw
// reads it, and a level GL drew into is read back (glReadPixels) before anyone
// touches its bytes.
#include "platform/gfx/Texture.h"
#include "platform/gfx/VolumeTexture.h"
#include "platform/gfxgl/GlFormats.h"

#include <unordered_map>
#include <vector>

namespace gfxgl
{

// Where a surface's pixels live in GL.
struct GlPlace
{
    uint32_t texture = 0;
    uint32_t target = 0;      // GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP or GL_TEXTURE_3D
    uint32_t imageTarget = 0; // the target of the level's image (a cube face's own)
    uint32_t level = 0;
    const GlFormat* format = nullptr;
};

class GlMirrors
{
public:
    explicit GlMirrors(bool s3tc) : s3tc_(s3tc) {}
    ~GlMirrors();
    GlMirrors(const GlMirrors&) = delete;
    GlMirrors& operator=(const GlMirrors&) = delete;

    // Brings the GL copy up to the bytes; false when GL cannot hold the format.
    bool SyncSurface(const gfx::Surface& surface, GlPlace& out);
    // Every level of a texture, for sampling: automatic mip maps are made
    // again when the top level changed since.
    bool SyncTexture(const gfx::BaseTexture& texture, GlPlace& out);
    // Makes the automatic mip maps of a texture now.
    void GenerateMips(const gfx::BaseTexture& texture);
    // GL drew into the surface: its bytes are behind until read back.
    void NoteDrawn(const gfx::Surface& surface);
    void GiveBack(const gfx::Surface& surface);
    // GL holds newer pixels of the surface than its bytes.
    bool HoldsNewest(const gfx::Surface& surface);
    void Forget(const void* owner);

private:
    struct Mirror
    {
        uint32_t name = 0;
        uint32_t target = 0;
        const GlFormat* format = nullptr;
        std::vector<uint64_t> versions; // per image: face * levels + level
        std::vector<uint8_t> drawn;
        // Automatic mip maps: GL holds the whole chain below the device's one level.
        bool autoMips = false;
        bool mipsStale = false;
    };
    bool SyncLevels(const gfx::BaseTexture& texture, GlPlace& out, Mirror*& mirror);
    Mirror* Find(const gfx::Surface& surface, size_t& image);
    Mirror& Make(const void* owner, uint32_t target, const GlFormat& format, size_t images,
                 const gfx::TextureParams& params);
    void Upload(const Mirror& m, uint32_t imageTarget, uint32_t level, const gfx::Surface& s);
    void Upload3D(const Mirror& m, uint32_t level, const gfx::Volume& v);

    bool s3tc_;
    std::unordered_map<const void*, Mirror> mirrors_;
    uint32_t readFramebuffer_ = 0;
};

} // namespace gfxgl
