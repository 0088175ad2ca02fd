#pragma once
// Every texture and surface the engine hands around: textures, cube faces,
// volume slices, render-target and depth-stencil surfaces and animated
// textures. Each operation has a harmless default, so any object can be asked
// for its size, format or name, and a setter it does not support does nothing.
// Whoever receives an object owns it and deletes it; Clone gives another
// owner its own object where the kind has one. Weak handles (krWeakHandle.h)
// serve holders that may outlive the device.
#include "engine/core/base/krString.h"
#include "engine/core/base/krWeakHandle.h"
#include "platform/os/Rect.h"

#include <cstdint>

class krTextureImplementation;
namespace gfx
{
struct DecodedImage;
}

// A locked area: its first byte and the bytes from one row to the next.
struct krLockedRect
{
    void* Bits = nullptr;
    int32_t Pitch = 0;
};

struct krTextureSize
{
    float Width = 0.0f;
    float Height = 0.0f;
};

class krTexture : public krWeakTarget<krTexture>
{
public:
    static constexpr int32_t kTexture2DKind = 0;
    static constexpr int32_t kCubeKind = 1;
    static constexpr int32_t kVolumeKind = 2;
    static constexpr int32_t kCubeFaceKind = 3;
    static constexpr int32_t kVolumeSliceKind = 4;
    static constexpr int32_t kRenderTargetSurfaceKind = 5;
    static constexpr int32_t kDepthStencilSurfaceKind = 6;
    static constexpr int32_t kAnimatedKind = 7;

    virtual int32_t GetType() const = 0;
    virtual ~krTexture() = default;
    // The shared storage behind a handle (an animation for animated textures).
    virtual krTextureImplementation* GetImplementation() const { return nullptr; }
    virtual void Save(const krString& /*path*/) {}
    virtual void SaveImage(const krString& /*path*/, const krString& /*fileKind*/) {}
    virtual void SaveImageQueued(const krString& /*path*/, const krString& /*fileKind*/) {}
    // left, top, right, bottom.
    virtual void SetImageRect(const float /*rect*/[4]) {}
    // What a sampler binds.
    virtual krTexture* GetTexture() { return this; }
    virtual float GetWidth() const { return GetImageWidth(); }
    virtual float GetHeight() const { return GetImageHeight(); }
    virtual krTextureSize GetSize() const { return {GetWidth(), GetHeight()}; }
    virtual float GetImageWidth() const { return 0.0f; }
    virtual float GetImageHeight() const { return 0.0f; }
    virtual krTextureSize GetImageSize() const { return {GetImageWidth(), GetImageHeight()}; }
    virtual int32_t GetLevelCount() const { return 1; }
    virtual void SetAddressU(int32_t /*mode*/) {}
    virtual void SetAddressV(int32_t /*mode*/) {}
    virtual void SetAddressW(int32_t /*mode*/) {}
    virtual void SetMipmapping(bool /*on*/) {}
    virtual void SetLodBias(float /*bias*/) {}
    virtual void Preload() {}
    virtual void SetName(const krString& /*name*/) {}
    virtual krString GetName() const { return krString(); }
    // which 0: magnification only; 1: neither; others: both.
    virtual void SetFilter(bool /*linear*/, int32_t /*which*/) {}
    // An engine format code.
    virtual int32_t GetFormat() const = 0;
    // Null rect: the whole level.
    virtual krLockedRect Lock(const os::Rect* /*rect*/, int32_t /*level*/) { return {}; }
    virtual void Unlock(int32_t /*level*/) {}
    virtual void LoadFromFile(const krString& /*path*/) {}
    // As LoadFromFile, from an image file already decoded.
    virtual void LoadFromImage(const gfx::DecodedImage& /*image*/) {}
    // colour: red, green, blue, alpha in 0..1.
    virtual void Fill(const os::Rect* /*rect*/, const float /*colour*/[4]) {}
    // Converts the source rectangle (in the engine format code) into the whole
    // level.
    virtual void CopyFromMemory(const os::Rect* /*sourceRect*/, int32_t /*level*/,
                                const krLockedRect* /*source*/, int32_t /*formatCode*/)
    {
    }
    virtual void ComputeNormalMap(krTexture* /*source*/, float /*amplitude*/) {}
    // A new object for another owner where the kind has one, else this object.
    virtual krTexture* Clone() { return this; }
    virtual bool IsValid() const { return true; }
    virtual void SaveContents(const krString& /*path*/) {}
    virtual void GenerateMipmaps() {}
};

class krCubeTexture : public krTexture
{
public:
    int32_t GetType() const override { return kCubeKind; }
    // 0..5: +X, -X, +Y, -Y, +Z, -Z.
    virtual krTexture* GetFace(int32_t face) = 0;
};

class krVolumeTexture : public krTexture
{
public:
    int32_t GetType() const override { return kVolumeKind; }
    virtual int32_t GetDepth() const = 0;
    virtual krTexture* GetSlice(int32_t slice) = 0;
};

class krTexture2D : public krTexture
{
public:
    int32_t GetType() const override { return kTexture2DKind; }
};

// Owns one texture object through a weak handle: an object the device has
// already ended is simply gone.
class krTextureRef
{
public:
    krTextureRef() = default;
    // Takes over the object.
    explicit krTextureRef(krTexture* texture) : handle_(krTexture::HandleOf(texture)) {}
    krTextureRef(const krTextureRef&) = delete;
    krTextureRef& operator=(const krTextureRef&) = delete;
    ~krTextureRef() { Reset(nullptr); }

    krTexture* Get() const { return krTexture::FromHandle(handle_); }
    void Reset(krTexture* texture)
    {
        krTexture* held = Get();
        handle_ = krTexture::HandleOf(texture);
        if (held != texture) delete held;
    }

private:
    krHandle handle_ = 0;
};
