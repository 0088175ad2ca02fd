#pragma once
// A volume texture's storage and its depth slices, which it hands out as
// objects of their own without pixel access.
#include "engine/video/d3d9/D3D9TextureBase.h"
#include "engine/video/krTexture.h"
#include "platform/gfx/VolumeTexture.h"

#include <memory>
#include <vector>

class D3D9VolumeTexture;

class D3D9VolumeSlice : public krTexture
{
public:
    D3D9VolumeSlice(D3D9VolumeTexture* owner, int32_t index) : Owner(owner), Index(index) {}

    int32_t GetType() const override { return kVolumeSliceKind; }
    float GetImageWidth() const override;
    float GetImageHeight() const override;
    int32_t GetFormat() const override;

    D3D9VolumeTexture* Owner;
    int32_t Index;
};

class D3D9VolumeTexture : public D3D9TextureBase
{
public:
    D3D9VolumeTexture(D3D9Video* video, int32_t width, int32_t height, int32_t depth, int32_t levels,
                      gfx::Format format, uint32_t usage, bool managed);

    krTexture* CreateInterface() override;
    void ReleaseDeviceObject() override { Volume.Reset(); }
    void RecreateDeviceObject() override;
    void SetLod(int32_t level) override;
    gfx::BaseTexture* GetBaseTexture() const override { return Volume.Get(); }

    // Made with the device's volume, so that a refused size makes none.
    std::vector<std::unique_ptr<D3D9VolumeSlice>> Slices;
    gfx::Ref<gfx::VolumeTexture> Volume;
    int32_t Width;
    int32_t Height;
    int32_t Depth;
    int32_t Levels;
};
