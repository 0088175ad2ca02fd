/*
 * Handles are what callers hold on texture storage. Each handle adds one to the storage's
 * InterfaceCount, and on destruction it unbinds itself from the device and takes one away; the
 * storage is deleted at zero. A shared template gives all three kinds their sampler settings,
 * format, preload and binding. The 2D handle passes sizes, locks, loads and saves to D3D9Texture,
 * and Clone makes another handle on the same storage rather than copying pixels.
 */
#pragma once
// The objects that callers hold on a texture's storage. Each counts as one user
// of the storage and the last one deletes it; everything a handle knows it
// asks the storage.
#include "engine/video/d3d9/D3D9CubeTexture.h"
#include "engine/video/D3D9Formats.h"
#include "engine/video/d3d9/D3D9Texture.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/d3d9/D3D9VolumeTexture.h"

// What the three kinds of handle share.
template <class Layer, class Storage> class D3D9HandleOf : public Layer, public D3D9DeviceObject
{
public:
    explicit D3D9HandleOf(Storage* storage) : Implementation(storage) { ++storage->InterfaceCount; }
    // Unbinds while the storage still exists; after ForgetVideo the video is null and this step is
    // skipped.
    ~D3D9HandleOf() override
    {
        if (Implementation->Video) Implementation->Video->UnbindTexture(this);
        // The last handle deletes the storage, whose destructor then leaves the device's caches.
        if (--Implementation->InterfaceCount == 0) delete Implementation;
    }
    // A copy would be one more handle that was never counted and would delete the storage twice.
    D3D9HandleOf(const D3D9HandleOf&) = delete;
    D3D9HandleOf& operator=(const D3D9HandleOf&) = delete;

    krTextureImplementation* GetImplementation() const override { return Implementation; }
    // The engine's mode is stored unchanged as the address value the binding hands on.
    void SetAddressU(int32_t mode) override { Implementation->AddressU = uint32_t(mode); }
    void SetAddressV(int32_t mode) override { Implementation->AddressV = uint32_t(mode); }
    void SetAddressW(int32_t mode) override { Implementation->AddressW = uint32_t(mode); }
    // Off sets mip filter 0; on sets 2, the same linear value the other filters default to.
    void SetMipmapping(bool on) override { Implementation->MipFilter = on ? 2 : 0; }
    // Stored 1.5 below the given bias: 0 becomes -1.5, the storage's default.
    void SetLodBias(float bias) override { Implementation->LodBias = bias - 1.5f; }
    void Preload() override
    {
        // Does nothing while the storage has no device texture.
        if (gfx::BaseTexture* texture = Implementation->GetBaseTexture()) texture->PreLoad();
    }
    void SetFilter(bool linear, int32_t which) override { Implementation->SetFilter(linear, which); }
    int32_t GetFormat() const override { return FromD3DFormat(Implementation->Format); }

    bool GetSamplerBinding(D3D9SamplerBinding& out) const override
    {
        // Always succeeds, even when the binding's texture is null.
        out = Implementation->GetSamplerBinding();
        return true;
    }

    Storage* Implementation;
};

class D3D9TextureHandle : public D3D9HandleOf<krTexture2D, D3D9Texture>
{
public:
    using D3D9HandleOf::D3D9HandleOf;

    // Save and SaveContents both reach D3D9Texture::Save, so the file is PNG whatever the
    // extension.
    void Save(const krString& path) override { SaveContents(path); }
    void SaveImage(const krString& path, const krString& kind) override
    {
        Implementation->SaveImage(path, kind, true);
    }
    void SaveImageQueued(const krString& path, const krString& kind) override
    {
        // Passing false means the write is queued whatever the kind.
        Implementation->SaveImage(path, kind, false);
    }
    void SetImageRect(const float rect[4]) override;
    // The allocated size; GetImageWidth and GetImageHeight give the image it holds.
    float GetWidth() const override { return float(Implementation->Width); }
    float GetHeight() const override { return float(Implementation->Height); }
    krTextureSize GetSize() const override { return {GetWidth(), GetHeight()}; }
    float GetImageWidth() const override { return float(Implementation->ImageWidth); }
    float GetImageHeight() const override { return float(Implementation->ImageHeight); }
    int32_t GetLevelCount() const override { return Implementation->GetLevelCount(); }
    void SetName(const krString& name) override { Implementation->Name = name; }
    krString GetName() const override { return Implementation->GetName(); }
    krLockedRect Lock(const os::Rect* rect, int32_t level) override
    {
        return Implementation->Lock(rect, level);
    }
    void Unlock(int32_t level) override { Implementation->Unlock(level); }
    void LoadFromFile(const krString& path) override { Implementation->LoadFromFile(path); }
    void LoadFromImage(const gfx::DecodedImage& image) override { Implementation->LoadFromImage(image); }
    void Fill(const os::Rect* rect, const float colour[4]) override { Implementation->Fill(rect, colour); }
    void CopyFromMemory(const os::Rect* sourceRect, int32_t level, const krLockedRect* source,
                        int32_t formatCode) override;
    void ComputeNormalMap(krTexture* source, float amplitude) override;
    // The new handle shares storage and settings, so changes through one show through the other.
    krTexture* Clone() override { return new D3D9TextureHandle(Implementation); }
    // False after a refused creation or a release, until the texture is made again.
    bool IsValid() const override { return bool(Implementation->Texture); }
    void SaveContents(const krString& path) override { Implementation->Save(path); }

    gfx::Ref<gfx::Surface> GetDeviceSurface(int32_t level) const override;
    // The device image size is the image's, not the allocated size.
    int32_t GetDeviceImageWidth() const override { return Implementation->ImageWidth; }
    int32_t GetDeviceImageHeight() const override { return Implementation->ImageHeight; }
};

class D3D9CubeTextureHandle : public D3D9HandleOf<krCubeTexture, D3D9CubeTexture>
{
public:
    using D3D9HandleOf::D3D9HandleOf;

    // A cube's faces are square, so both sizes are the edge.
    float GetImageWidth() const override { return float(Implementation->Edge); }
    float GetImageHeight() const override { return float(Implementation->Edge); }
    int32_t GetLevelCount() const override { return Implementation->GetLevelCount(); }
    void SetName(const krString& name) override { Implementation->Name = name; }
    krString GetName() const override { return Implementation->GetName(); }
    void SaveContents(const krString& path) override { Implementation->Save(path); }
    void GenerateMipmaps() override
    {
        if (Implementation->Cube) Implementation->Cube->GenerateMipSubLevels();
    }
    krTexture* GetFace(int32_t face) override;
};

class D3D9VolumeTextureHandle : public D3D9HandleOf<krVolumeTexture, D3D9VolumeTexture>
{
public:
    using D3D9HandleOf::D3D9HandleOf;

    float GetImageWidth() const override { return float(Implementation->Width); }
    float GetImageHeight() const override { return float(Implementation->Height); }
    int32_t GetDepth() const override { return Implementation->Depth; }
    krTexture* GetSlice(int32_t slice) override;
};
