#pragma once
// The storage behind texture handles: the graphics texture and the sampler
// settings the handles write. Handles count themselves in InterfaceCount and
// the last one deletes the storage, which then leaves the device's caches.
#include "engine/video/D3D9DeviceObject.h"
#include "engine/video/krTextureImplementation.h"
#include "platform/gfx/Format.h"

#include <cstdint>

class D3D9Video;

class D3D9TextureBase : public krTextureImplementation
{
public:
    D3D9TextureBase(D3D9Video* video, gfx::Format format, uint32_t usage, bool managed);
    // Leaves the device's caches.
    ~D3D9TextureBase() override;

    // Around a device reset.
    virtual void ReleaseDeviceObject() = 0;
    virtual void RecreateDeviceObject() = 0;
    virtual void Save(const krString& /*path*/) {}
    virtual krString GetName() const { return krString(); }
    // The most detailed level the device uses.
    virtual void SetLod(int32_t level) = 0;
    // Null while the device has none.
    virtual gfx::BaseTexture* GetBaseTexture() const = 0;
    void ForgetVideo() override
    {
        ReleaseDeviceObject();
        Video = nullptr;
    }

    D3D9SamplerBinding GetSamplerBinding() const;
    // linear: linear, else point filtering; which as krTexture::SetFilter.
    void SetFilter(bool linear, int32_t which);

    D3D9Video* Video;
    gfx::Format Format;
    uint32_t Usage;
    bool Managed;          // in the managed pool, else in the default pool
    uint32_t AddressU = 1; // wrap
    uint32_t AddressV = 1;
    uint32_t AddressW = 1;
    uint32_t MinFilter = 2; // linear
    uint32_t MagFilter = 2;
    uint32_t MipFilter = 2;
    // Kept for the texture; bindings take the device-wide bias.
    float LodBias = -1.5f;
    int32_t MaxAnisotropy = 8;
    krString Name;
    int32_t InterfaceCount = 0;
};
