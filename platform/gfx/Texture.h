#pragma once
// Textures with mip levels: the common base, 2D textures and cube textures. Each
// level is a Surface with real bytes; the levels share the texture's reference
// count, so a level handed out by GetSurfaceLevel keeps the texture alive.
#include "platform/gfx/Surface.h"

#include <vector>

namespace gfx
{

struct TextureParams
{
    Format format = Format::Unknown;
    uint32_t width = 0;  // edge length for cube textures
    uint32_t height = 0; // unused for cube textures
    uint32_t depth = 1;  // volume textures only
    uint32_t levels = 1; // already resolved: never 0 here
    uint32_t usage = 0;
    Pool pool = Pool::Managed;
};

class BaseTexture : public Resource
{
public:
    Format GetFormat() const { return params_.format; }
    // Textures with automatic mip maps show only their top level.
    uint32_t GetLevelCount() const;
    // Managed textures only; others ignore it and answer 0. Returns the old value.
    uint32_t SetLOD(uint32_t lod);
    uint32_t GetLOD() const { return lod_; }
    Result SetAutoGenFilterType(TextureFilter filter);
    TextureFilter GetAutoGenFilterType() const { return autoGenFilter_; }
    void GenerateMipSubLevels();

    const TextureParams& Params() const { return params_; }
    // Whether the CPU may lock levels of this texture.
    bool LevelsLockable() const;
    // Rasteriser bookkeeping: the batch of queued draws that samples it.
    uint64_t& SampleBatch() const { return sampleBatch_; }

protected:
    BaseTexture(std::shared_ptr<DeviceCore> core, ResourceType type, const TextureParams& params,
                uint64_t bytes);
    // Finishes queued draws that sample the texture before its levels go.
    void BeforeLevelsGo() const;

    Surface::Params LevelParams(uint32_t level) const;

private:
    TextureParams params_;
    uint32_t lod_ = 0;
    TextureFilter autoGenFilter_ = TextureFilter::Linear;
    mutable uint64_t sampleBatch_ = 0;
};

class Texture : public BaseTexture
{
public:
    static Ref<Texture> Create(std::shared_ptr<DeviceCore> core, const TextureParams& params);
    static uint64_t StorageBytes(const TextureParams& params);

    Result GetLevelDesc(uint32_t level, SurfaceDesc& out) const;
    Result GetSurfaceLevel(uint32_t level, Ref<Surface>& out) const;
    Result LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags);
    Result UnlockRect(uint32_t level);
    Result AddDirtyRect(const Rect* rect);

    // Borrowed pointer to a level for CPU code (no reference added); null when the
    // level does not exist.
    Surface* Level(uint32_t level) const;
    uint32_t Width() const { return Params().width; }
    uint32_t Height() const { return Params().height; }

private:
    Texture(std::shared_ptr<DeviceCore> core, const TextureParams& params);
    ~Texture() override;

    std::vector<Surface*> levels_;
};

class CubeTexture : public BaseTexture
{
public:
    static Ref<CubeTexture> Create(std::shared_ptr<DeviceCore> core, const TextureParams& params);
    static uint64_t StorageBytes(const TextureParams& params);

    Result GetLevelDesc(uint32_t level, SurfaceDesc& out) const;
    Result GetCubeMapSurface(CubeFace face, uint32_t level, Ref<Surface>& out) const;
    Result LockRect(CubeFace face, uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags);
    Result UnlockRect(CubeFace face, uint32_t level);
    Result AddDirtyRect(CubeFace face, const Rect* rect);

    Surface* Level(CubeFace face, uint32_t level) const;
    uint32_t EdgeLength() const { return Params().width; }

private:
    CubeTexture(std::shared_ptr<DeviceCore> core, const TextureParams& params);
    ~CubeTexture() override;

    std::vector<Surface*> levels_; // face-major: face * levels + level
};

} // namespace gfx
