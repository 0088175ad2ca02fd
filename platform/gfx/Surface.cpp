/*
 * Gives each surface a zero-filled byte buffer sized from its format and extent, and reports every
 * CPU access to the device core so that queued draws finish first. Both constructors end in
 * Allocate, which also settles lockability: multisampled surfaces and formats without storage are
 * never lockable. Bytes() and a writable LockRect raise the content version. Locking is a single
 * flag, so a second lock fails until UnlockRect.
 */
#include "platform/gfx/Surface.h"

#include "platform/gfx/DeviceCore.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/Texture.h"

namespace gfx
{

uint64_t Surface::StorageBytes(const Params& p)
{
    return LevelByteSize(p.format, p.width, p.height);
}

Surface::Surface(std::shared_ptr<DeviceCore> core, const Params& p)
    : Resource(std::move(core), ResourceType::Surface, p.pool, p.usage, StorageBytes(p)), format_(p.format),
      width_(p.width), height_(p.height), multisample_(p.multisample),
      multisampleQuality_(p.multisampleQuality), lockable_(p.lockable)
{
    Allocate();
}

// Texture levels never multisample, whatever the params say.
Surface::Surface(BaseTexture& container, const Params& p, uint32_t level, CubeFace face)
    : Resource(container, ResourceType::Surface), container_(&container), format_(p.format), width_(p.width),
      height_(p.height), multisample_(MultisampleType::None), multisampleQuality_(0), level_(level),
      face_(face), lockable_(p.lockable)
{
    Allocate();
}

Surface::~Surface()
{
    Core().BeforeDestroy(*this);
}

uint8_t* Surface::Bytes()
{
    Core().BeforeAccess(*this, true);
    // Handing out writable bytes counts as a change, since the caller may write through them at
    // any time afterwards.
    ++version_;
    return bytes_.data();
}

const uint8_t* Surface::Bytes() const
{
    Core().BeforeAccess(*this, false);
    return bytes_.data();
}

void Surface::Allocate()
{
    if (multisample_ != MultisampleType::None) lockable_ = false;
    if (!HasStorage(format_))
    {
        lockable_ = false;
        return;
    }
    // Without storage, pitch_ stays 0 and bytes_ stays empty, so ByteSize() is 0; the pixel
    // operations rely on that to skip such surfaces.
    pitch_ = RowPitch(format_, width_);
    bytes_.assign(size_t(LevelByteSize(format_, width_, height_)), 0);
}

Ref<Surface> Surface::Create(std::shared_ptr<DeviceCore> core, const Params& p)
{
    return Ref<Surface>::Adopt(new Surface(std::move(core), p));
}

Surface* Surface::CreateLevel(BaseTexture& container, const Params& p, uint32_t level, CubeFace face)
{
    return new Surface(container, p, level, face);
}

SurfaceDesc Surface::GetDesc() const
{
    SurfaceDesc d;
    d.format = format_;
    d.type = ResourceType::Surface;
    d.usage = GetUsage();
    d.pool = GetPool();
    d.multiSampleType = multisample_;
    d.multiSampleQuality = multisampleQuality_;
    d.width = width_;
    d.height = height_;
    return d;
}

bool Surface::RectIsValid(const Rect& r) const
{
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || uint32_t(r.right) > width_ ||
        uint32_t(r.bottom) > height_)
        return false;
    if (!IsBlockCompressed(format_)) return true;
    // On block formats the right or bottom edge may also end at the surface edge. With width 6,
    // right 6 passes even though 6 % 4 is 2.
    auto onGrid = [](int32_t v, uint32_t size) { return v % 4 == 0 || uint32_t(v) == size; };
    return r.left % 4 == 0 && r.top % 4 == 0 && onGrid(r.right, width_) && onGrid(r.bottom, height_);
}

Result Surface::LockRect(LockedRect& out, const Rect* rect, uint32_t flags)
{
    out = {};
    Rect whole{0, 0, int32_t(width_), int32_t(height_)};
    const Rect& r = rect ? *rect : whole;
    // A null rect is checked as the whole surface, so the same rules apply to full and partial
    // locks.
    if (!lockable_ || locked_ || !RectIsValid(r)) return Result::InvalidCall;
    const bool write = !(flags & LockFlags::ReadOnly);
    Core().BeforeAccess(*this, write);
    if (write) ++version_;
    // The pointer starts at the rectangle's top-left, but the pitch stays the whole surface's, so
    // callers step rows by it.
    out.bits = bytes_.data() + ByteOffset(format_, pitch_, uint32_t(r.left), uint32_t(r.top));
    out.pitch = int32_t(pitch_);
    locked_ = true;
    return Result::Ok;
}

Result Surface::UnlockRect()
{
    // Unlocking copies nothing and notifies nobody; the version was already raised when the lock
    // was taken.
    if (!locked_) return Result::InvalidCall;
    locked_ = false;
    return Result::Ok;
}

} // namespace gfx
