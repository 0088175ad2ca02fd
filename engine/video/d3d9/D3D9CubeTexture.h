#pragma once
// A cube texture's storage and its six faces, which it hands out as objects of
// their own (they live and die with the cube).
#include "engine/video/d3d9/D3D9TextureBase.h"
#include "engine/video/krTexture.h"
#include "platform/gfx/Texture.h"

#include <array>

class D3D9CubeTexture;

class D3D9CubeFace : public krTexture, public D3D9DeviceObject
{
public:
    D3D9CubeFace(D3D9CubeTexture* owner, int32_t index) : Owner(owner), Index(index) {}

    int32_t GetType() const override { return kCubeFaceKind; }
    float GetImageWidth() const override;
    float GetImageHeight() const override { return GetImageWidth(); }
    int32_t GetFormat() const override;
    krLockedRect Lock(const os::Rect* rect, int32_t level) override;
    void Unlock(int32_t level) override;
    void CopyFromMemory(const os::Rect* sourceRect, int32_t level, const krLockedRect* source,
                        int32_t formatCode) override;
    // An uncompressed TGA of level 0.
    void Save(const krString& path) override;

    gfx::Ref<gfx::Surface> GetDeviceSurface(int32_t level) const override;
    int32_t GetDeviceImageWidth() const override { return int32_t(GetImageWidth()); }
    int32_t GetDeviceImageHeight() const override { return int32_t(GetImageWidth()); }

    D3D9CubeTexture* Owner;
    int32_t Index;
};

class D3D9CubeTexture : public D3D9TextureBase
{
public:
    D3D9CubeTexture(D3D9Video* video, int32_t edge, int32_t levels, gfx::Format format, uint32_t usage,
                    bool managed);

    krTexture* CreateInterface() override;
    void ReleaseDeviceObject() override { Cube.Reset(); }
    void RecreateDeviceObject() override;
    // Each face's level 0 as BMP, named "<base>_<face><extension>".
    void Save(const krString& path) override;
    krString GetName() const override { return Name; }
    void SetLod(int32_t level) override;
    gfx::BaseTexture* GetBaseTexture() const override { return Cube.Get(); }
    int32_t GetLevelCount() const { return Cube ? int32_t(Cube->GetLevelCount()) : Levels; }

    std::array<D3D9CubeFace, 6> Faces;
    gfx::Ref<gfx::CubeTexture> Cube;
    int32_t Edge;
    int32_t Levels;
};

// The bytes of a TGA file of the surface's level: 8-bit colour without alpha,
// bottom row first. Empty when the surface cannot be converted.
std::vector<uint8_t> EncodeFaceTga(const gfx::Surface& surface);
