/*
 * Keeps each mip level of a volume texture as a Volume holding a zero-filled byte buffer of depth
 * slices. A Volume takes the texture as its reference-count parent. A level's bytes may be written
 * through Bytes() or through a LockBox call without ReadOnly. Each such write first calls the
 * texture's BeforeLevelWrite, which asks the device core to finish any draws that sample the
 * texture, and then advances the level's content version. The texture-level lock calls look up the
 * level by index and hand the call to it. The destructor calls BeforeLevelsGo before it destroys
 * the levels.
 */
#include "platform/gfx/VolumeTexture.h"

#include "platform/gfx/DeviceCore.h"
#include "platform/gfx/FormatInfo.h"

namespace gfx
{

Volume::Volume(VolumeTexture& container, const VolumeDesc& desc)
    : RefCounted(&container), container_(&container), desc_(desc),
      rowPitch_(gfx::RowPitch(desc.format, desc.width)),
      slicePitch_(rowPitch_ * RowCount(desc.format, desc.height))
{
    // Each of the depth slices takes slicePitch_ bytes, one after another.
    bytes_.assign(size_t(slicePitch_) * desc.depth, 0);
}

uint8_t* Volume::Bytes()
{
    container_->BeforeLevelWrite();
    // A reader that compares ContentVersion can tell that the bytes may have changed since it last
    // looked.
    ++version_;
    return bytes_.data();
}

Result Volume::LockBox(LockedBox& out, const Box* box, uint32_t flags)
{
    out = {};
    // A null box locks the whole volume.
    Box whole{0, 0, desc_.width, desc_.height, 0, desc_.depth};
    const Box& b = box ? *box : whole;
    // Right, bottom and back are exclusive and must be past their starts, so with width 8 the
    // range left 0 to right 8 is accepted and right 9 is refused.
    bool inside = b.left < b.right && b.top < b.bottom && b.front < b.back && b.right <= desc_.width &&
                  b.bottom <= desc_.height && b.back <= desc_.depth;
    // The box must begin on a 4-pixel block boundary.
    if (IsBlockCompressed(desc_.format) && (b.left % 4 || b.top % 4)) inside = false;
    // A level that is already locked cannot be locked again until UnlockBox.
    if (!inside || locked_ || !container_->LevelsLockable()) return Result::InvalidCall;
    // A read-only lock skips the flush and leaves the version as it is.
    if (!(flags & LockFlags::ReadOnly))
    {
        container_->BeforeLevelWrite();
        ++version_;
    }
    // With slicePitch_ 1024 and front 2, the slice starts 2048 bytes in, and ByteOffset adds the
    // row and column within that slice.
    out.bits =
        bytes_.data() + size_t(b.front) * slicePitch_ + ByteOffset(desc_.format, rowPitch_, b.left, b.top);
    out.rowPitch = int32_t(rowPitch_);
    out.slicePitch = int32_t(slicePitch_);
    locked_ = true;
    return Result::Ok;
}

Result Volume::UnlockBox()
{
    // Unlocking a level that is not locked is refused.
    if (!locked_) return Result::InvalidCall;
    locked_ = false;
    return Result::Ok;
}

uint64_t VolumeTexture::StorageBytes(const TextureParams& p)
{
    uint64_t bytes = 0;
    // Each level adds its single-slice byte size times its own depth.
    for (uint32_t level = 0; level < p.levels; ++level)
        bytes += LevelByteSize(p.format, MipExtent(p.width, level), MipExtent(p.height, level)) *
                 MipExtent(p.depth, level);
    return bytes;
}

VolumeTexture::VolumeTexture(std::shared_ptr<DeviceCore> core, const TextureParams& params)
    : BaseTexture(std::move(core), ResourceType::VolumeTexture, params, StorageBytes(params))
{
    for (uint32_t level = 0; level < params.levels; ++level)
    {
        VolumeDesc d;
        d.format = params.format;
        d.usage = params.usage;
        d.pool = params.pool;
        d.width = MipExtent(params.width, level);
        d.height = MipExtent(params.height, level);
        d.depth = MipExtent(params.depth, level);
        // The texture owns these raw pointers and releases them only through DestroyPart in its
        // destructor.
        levels_.push_back(new Volume(*this, d));
    }
}

void VolumeTexture::BeforeLevelWrite() const
{
    Core().BeforeSampledWrite(*this);
}

VolumeTexture::~VolumeTexture()
{
    // Runs before any level is destroyed.
    BeforeLevelsGo();
    for (Volume* v : levels_)
        DestroyPart(v);
}

Ref<VolumeTexture> VolumeTexture::Create(std::shared_ptr<DeviceCore> core, const TextureParams& params)
{
    return Ref<VolumeTexture>::Adopt(new VolumeTexture(std::move(core), params));
}

Volume* VolumeTexture::Level(uint32_t level) const
{
    // An index past the last level gives null, which every accessor below turns into InvalidCall.
    return level < levels_.size() ? levels_[level] : nullptr;
}

Result VolumeTexture::GetLevelDesc(uint32_t level, VolumeDesc& out) const
{
    Volume* v = Level(level);
    if (!v) return Result::InvalidCall;
    out = v->GetDesc();
    return Result::Ok;
}

Result VolumeTexture::GetVolumeLevel(uint32_t level, Ref<Volume>& out) const
{
    Volume* v = Level(level);
    // A null level leaves `out` empty as well as returning InvalidCall.
    out = Ref<Volume>(v);
    return v ? Result::Ok : Result::InvalidCall;
}

Result VolumeTexture::LockBox(uint32_t level, LockedBox& out, const Box* box, uint32_t flags)
{
    // `out` is cleared even when the level index is invalid.
    out = {};
    Volume* v = Level(level);
    return v ? v->LockBox(out, box, flags) : Result::InvalidCall;
}

Result VolumeTexture::UnlockBox(uint32_t level)
{
    Volume* v = Level(level);
    return v ? v->UnlockBox() : Result::InvalidCall;
}

} // namespace gfx
