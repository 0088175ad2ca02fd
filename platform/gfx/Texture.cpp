/*
 * Builds textures as chains of Surface levels created up front, books their total bytes with the
 * device, and routes each per-level call through helpers that turn a missing level into
 * InvalidCall. A 2D texture keeps its levels in order; a cube keeps six face chains face-major,
 * each level square with the edge length. BaseTexture holds the shared parameters and derives each
 * level's size, pool, usage and lockability from them. Destructors first finish queued draws that
 * sample the texture, then destroy each level.
 */
#include "platform/gfx/Texture.h"

#include "platform/gfx/DeviceCore.h"
#include "platform/gfx/DrawBackend.h"
#include "platform/gfx/FormatInfo.h"

namespace gfx
{
namespace
{

constexpr uint32_t kCubeFaces = 6;

uint64_t ChainBytes(const TextureParams& p, uint32_t height)
{
    uint64_t bytes = 0;
    for (uint32_t level = 0; level < p.levels; ++level)
        bytes += LevelByteSize(p.format, MipExtent(p.width, level), MipExtent(height, level));
    return bytes;
}

Result DescOf(const Surface* s, SurfaceDesc& out)
{
    if (!s) return Result::InvalidCall;
    out = s->GetDesc();
    return Result::Ok;
}

Result Share(Surface* s, Ref<Surface>& out)
{
    // out is overwritten even when the level is missing, so a caller never keeps an earlier
    // surface by mistake.
    out = Ref<Surface>(s);
    return s ? Result::Ok : Result::InvalidCall;
}

Result Lock(Surface* s, LockedRect& out, const Rect* rect, uint32_t flags)
{
    // Cleared first so that a missing level leaves out empty, matching the reset LockRect does
    // itself.
    out = {};
    return s ? s->LockRect(out, rect, flags) : Result::InvalidCall;
}

Result Unlock(Surface* s)
{
    return s ? s->UnlockRect() : Result::InvalidCall;
}

} // namespace

BaseTexture::BaseTexture(std::shared_ptr<DeviceCore> core, ResourceType type, const TextureParams& params,
                         uint64_t bytes)
    : Resource(std::move(core), type, params.pool, params.usage, bytes), params_(params)
{
}

void BaseTexture::BeforeLevelsGo() const
{
    Core().BeforeDestroy(*this);
}

uint32_t BaseTexture::GetLevelCount() const
{
    return params_.levels;
}

uint32_t BaseTexture::SetLOD(uint32_t lod)
{
    // Textures outside the managed pool keep their value and answer 0. Requests past the last
    // level clamp: with 5 levels, SetLOD(9) stores 4. levels is never 0, so levels - 1 cannot
    // wrap.
    if (GetPool() != Pool::Managed) return 0;
    uint32_t old = lod_;
    lod_ = lod < params_.levels ? lod : params_.levels - 1;
    return old;
}

Result BaseTexture::SetAutoGenFilterType(TextureFilter filter)
{
    // Anisotropic and the other filters give InvalidCall and leave the stored filter unchanged.
    if (filter != TextureFilter::Point && filter != TextureFilter::Linear) return Result::InvalidCall;
    autoGenFilter_ = filter;
    return Result::Ok;
}

void BaseTexture::GenerateMipSubLevels()
{
    // The CPU samples the top level alone; a backend keeps the hidden levels.
    if ((params_.usage & Usage::AutoGenMipmap) && Core().backend) Core().backend->GenerateMips(*this);
}

bool BaseTexture::LevelsLockable() const
{
    // Depth formats never lock. Non-default pools always do, and the default pool only with
    // Dynamic usage.
    if (IsDepthFormat(params_.format)) return false;
    if (GetPool() != Pool::Default) return true;
    return (params_.usage & Usage::Dynamic) != 0;
}

Surface::Params BaseTexture::LevelParams(uint32_t level) const
{
    Surface::Params p;
    p.format = params_.format;
    p.width = MipExtent(params_.width, level);
    // Cube levels are square, so their height also shrinks from the edge length, and
    // params_.height is ignored.
    p.height = MipExtent(GetType() == ResourceType::CubeTexture ? params_.width : params_.height, level);
    p.pool = GetPool();
    p.usage = GetUsage();
    p.lockable = LevelsLockable();
    return p;
}

// 2D textures.

uint64_t Texture::StorageBytes(const TextureParams& params)
{
    return ChainBytes(params, params.height);
}

Texture::Texture(std::shared_ptr<DeviceCore> core, const TextureParams& params)
    : BaseTexture(std::move(core), ResourceType::Texture, params, StorageBytes(params))
{
    // Levels are created after the base is built, so LevelParams can read the pool and usage the
    // base stores.
    for (uint32_t level = 0; level < params.levels; ++level)
        levels_.push_back(Surface::CreateLevel(*this, LevelParams(level), level, CubeFace::PositiveX));
}

Texture::~Texture()
{
    // Draws that sample the texture must finish before any level's memory goes.
    BeforeLevelsGo();
    for (Surface* s : levels_)
        DestroyPart(s);
}

Ref<Texture> Texture::Create(std::shared_ptr<DeviceCore> core, const TextureParams& params)
{
    return Ref<Texture>::Adopt(new Texture(std::move(core), params));
}

Surface* Texture::Level(uint32_t level) const
{
    return level < levels_.size() ? levels_[level] : nullptr;
}

Result Texture::GetLevelDesc(uint32_t level, SurfaceDesc& out) const
{
    return DescOf(Level(level), out);
}

Result Texture::GetSurfaceLevel(uint32_t level, Ref<Surface>& out) const
{
    return Share(Level(level), out);
}

Result Texture::LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags)
{
    return Lock(Level(level), out, rect, flags);
}

Result Texture::UnlockRect(uint32_t level)
{
    return Unlock(Level(level));
}

Result Texture::AddDirtyRect(const Rect* /*rect*/)
{
    // Dirty regions are not tracked; the call always succeeds.
    return Result::Ok;
}

// Cube textures.

uint64_t CubeTexture::StorageBytes(const TextureParams& params)
{
    // Six face chains of square levels, each using the edge length as its height.
    return kCubeFaces * ChainBytes(params, params.width);
}

CubeTexture::CubeTexture(std::shared_ptr<DeviceCore> core, const TextureParams& params)
    : BaseTexture(std::move(core), ResourceType::CubeTexture, params, StorageBytes(params))
{
    // Level relies on this face-major order: face 2, level 1 of a 4-level cube sits at index 2 * 4
    // + 1 = 9.
    for (uint32_t face = 0; face < kCubeFaces; ++face)
        for (uint32_t level = 0; level < params.levels; ++level)
            levels_.push_back(Surface::CreateLevel(*this, LevelParams(level), level, CubeFace(face)));
}

CubeTexture::~CubeTexture()
{
    BeforeLevelsGo();
    for (Surface* s : levels_)
        DestroyPart(s);
}

Ref<CubeTexture> CubeTexture::Create(std::shared_ptr<DeviceCore> core, const TextureParams& params)
{
    return Ref<CubeTexture>::Adopt(new CubeTexture(std::move(core), params));
}

Surface* CubeTexture::Level(CubeFace face, uint32_t level) const
{
    // An out-of-range face or level gives null, which the helpers turn into InvalidCall.
    if (uint32_t(face) >= kCubeFaces || level >= Params().levels) return nullptr;
    return levels_[uint32_t(face) * Params().levels + level];
}

Result CubeTexture::GetLevelDesc(uint32_t level, SurfaceDesc& out) const
{
    // All faces share their sizes, so the positive X face describes every level.
    return DescOf(Level(CubeFace::PositiveX, level), out);
}

Result CubeTexture::GetCubeMapSurface(CubeFace face, uint32_t level, Ref<Surface>& out) const
{
    return Share(Level(face, level), out);
}

Result CubeTexture::LockRect(CubeFace face, uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags)
{
    return Lock(Level(face, level), out, rect, flags);
}

Result CubeTexture::UnlockRect(CubeFace face, uint32_t level)
{
    return Unlock(Level(face, level));
}

Result CubeTexture::AddDirtyRect(CubeFace face, const Rect* /*rect*/)
{
    // Only the face is checked; the rectangle is not used.
    return uint32_t(face) < kCubeFaces ? Result::Ok : Result::InvalidCall;
}

} // namespace gfx
