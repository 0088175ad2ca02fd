#pragma once
// A two-dimensional block of pixels with real bytes: a render target, a
// depth-stencil surface, an off-screen plain surface, the back buffer, or one
// level (or cube face level) of a texture.
//
// CPU code that works on pixels directly (image conversion, copies) reads
// Width/Height/GetFormat/Pitch/Bytes; code written against the device locks a
// rectangle and gets {bits, pitch}. Rows are Pitch() bytes apart; block formats
// store rows of 4x4 blocks.
#include "platform/gfx/Resource.h"

#include <memory>
#include <vector>

namespace gfx
{

class BaseTexture;

struct SurfaceDesc
{
    Format format = Format::Unknown;
    ResourceType type = ResourceType::Surface;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    MultisampleType multiSampleType = MultisampleType::None;
    uint32_t multiSampleQuality = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

class Surface : public Resource
{
public:
    SurfaceDesc GetDesc() const;
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    Format GetFormat() const { return format_; }
    uint32_t Pitch() const { return pitch_; }
    // Reading finishes the queued draws that draw into the surface; writable
    // access also those that sample its texture.
    uint8_t* Bytes();
    const uint8_t* Bytes() const;
    size_t ByteSize() const { return bytes_.size(); }

    // Fails with InvalidCall when the surface is not lockable (render targets not
    // made lockable, default-pool textures without dynamic usage, depth formats),
    // already locked, or the rectangle lies outside the surface or, for block
    // formats, off the 4x4 grid.
    Result LockRect(LockedRect& out, const Rect* rect, uint32_t flags);
    Result UnlockRect();
    bool IsLocked() const { return locked_; }
    bool IsLockable() const { return lockable_; }

    // The texture this surface is a level of, or null for a stand-alone surface.
    BaseTexture* Container() const { return container_; }
    uint32_t Level() const { return level_; }
    CubeFace Face() const { return face_; }
    MultisampleType Multisample() const { return multisample_; }
    uint32_t MultisampleQuality() const { return multisampleQuality_; }

    // Rasteriser bookkeeping: a count of changes the rasteriser cannot see
    // (locks, writable access, drawing), the decoded texels it keeps for
    // sampling, the batch of queued draws that draws into the surface, and the
    // memory without finishing anything (for the rasteriser's own use).
    uint64_t ContentVersion() const { return version_; }
    void NoteContentChange() const { ++version_; }
    std::shared_ptr<const void>& DecodedTexels() const { return decoded_; }
    uint64_t& DrawBatch() const { return drawBatch_; }
    uint8_t* RasterBytes() { return bytes_.data(); }
    const uint8_t* RasterBytes() const { return bytes_.data(); }

    struct Params
    {
        Format format = Format::Unknown;
        uint32_t width = 0;
        uint32_t height = 0;
        Pool pool = Pool::Default;
        uint32_t usage = 0;
        MultisampleType multisample = MultisampleType::None;
        uint32_t multisampleQuality = 0;
        bool lockable = false;
    };
    // Bytes a stand-alone surface of these parameters books.
    static uint64_t StorageBytes(const Params& p);

    // Stand-alone surface (the device creates these).
    static Ref<Surface> Create(std::shared_ptr<DeviceCore> core, const Params& p);
    // Level of a texture: owned by and counted with the container.
    static Surface* CreateLevel(BaseTexture& container, const Params& p, uint32_t level, CubeFace face);

private:
    Surface(std::shared_ptr<DeviceCore> core, const Params& p);
    Surface(BaseTexture& container, const Params& p, uint32_t level, CubeFace face);
    ~Surface() override;
    void Allocate();
    bool RectIsValid(const Rect& r) const;

    BaseTexture* container_ = nullptr;
    Format format_;
    uint32_t width_;
    uint32_t height_;
    uint32_t pitch_ = 0;
    MultisampleType multisample_;
    uint32_t multisampleQuality_;
    uint32_t level_ = 0;
    CubeFace face_ = CubeFace::PositiveX;
    bool lockable_;
    bool locked_ = false;
    std::vector<uint8_t> bytes_;
    mutable uint64_t version_ = 0;
    mutable std::shared_ptr<const void> decoded_;
    mutable uint64_t drawBatch_ = 0;
};

} // namespace gfx
