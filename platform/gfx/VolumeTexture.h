#pragma once
// Volume textures: a stack of depth slices per mip level. A level is a Volume with
// real bytes, locked as a box {bits, row pitch, slice pitch}; it shares the
// texture's reference count.
#include "platform/gfx/Texture.h"

#include <memory>
#include <vector>

namespace gfx
{

struct VolumeDesc
{
    Format format = Format::Unknown;
    ResourceType type = ResourceType::Volume;
    uint32_t usage = 0;
    Pool pool = Pool::Managed;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
};

class VolumeTexture;

class Volume : public RefCounted
{
public:
    VolumeDesc GetDesc() const { return desc_; }
    uint32_t RowPitch() const { return rowPitch_; }
    uint32_t SlicePitch() const { return slicePitch_; }
    // Writable access finishes the queued draws that sample the texture.
    uint8_t* Bytes();
    const uint8_t* Bytes() const { return bytes_.data(); }
    // Rasteriser bookkeeping, as for surfaces.
    uint64_t ContentVersion() const { return version_; }
    std::shared_ptr<const void>& DecodedTexels() const { return decoded_; }
    const uint8_t* RasterBytes() const { return bytes_.data(); }

    Result LockBox(LockedBox& out, const Box* box, uint32_t flags);
    Result UnlockBox();
    bool IsLocked() const { return locked_; }
    VolumeTexture* Container() const { return container_; }

private:
    friend class VolumeTexture;
    Volume(VolumeTexture& container, const VolumeDesc& desc);

    VolumeTexture* container_;
    VolumeDesc desc_;
    uint32_t rowPitch_;
    uint32_t slicePitch_;
    bool locked_ = false;
    std::vector<uint8_t> bytes_;
    uint64_t version_ = 0;
    mutable std::shared_ptr<const void> decoded_;
};

class VolumeTexture : public BaseTexture
{
public:
    static Ref<VolumeTexture> Create(std::shared_ptr<DeviceCore> core, const TextureParams& params);
    static uint64_t StorageBytes(const TextureParams& params);

    Result GetLevelDesc(uint32_t level, VolumeDesc& out) const;
    Result GetVolumeLevel(uint32_t level, Ref<Volume>& out) const;
    Result LockBox(uint32_t level, LockedBox& out, const Box* box, uint32_t flags);
    Result UnlockBox(uint32_t level);

    Volume* Level(uint32_t level) const;
    uint32_t Width() const { return Params().width; }
    uint32_t Height() const { return Params().height; }
    uint32_t Depth() const { return Params().depth; }

private:
    friend class Volume;
    VolumeTexture(std::shared_ptr<DeviceCore> core, const TextureParams& params);
    // Before a level's bytes change.
    void BeforeLevelWrite() const;
    ~VolumeTexture() override;

    std::vector<Volume*> levels_;
};

} // namespace gfx
