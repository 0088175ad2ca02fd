#pragma once
// Texture objects of the video device as scripts and menus hold them: counted
// references, and weak handles (krWeakHandle.h) for holders that may outlive
// the device.
#include "engine/core/base/krString.h"
#include "engine/core/base/krWeakHandle.h"

#include <cstdint>

class krTexture : public krWeakTarget<krTexture>
{
public:
    static constexpr int32_t kAnimatedKind = 7;

    virtual ~krTexture() = default;

    // 0 a plain 2D texture, kAnimatedKind a krAnimatedTexture.
    virtual int32_t GetKind() const = 0;
    // Gives count references back; the last one ends the texture.
    virtual void Release(int32_t count) = 0;
    virtual void GetName(krString& name) const = 0;
    // The texture with one more reference for the caller; an animated texture
    // answers with a new instance of its animation, with its own frame and state.
    virtual krTexture* AddRef() = 0;
};

class krAnimatedTexture : public krTexture
{
public:
    // Also restarts the frame timer.
    virtual void SetFrame(int32_t frame) = 0;
    virtual void SetLoopCount(int32_t count) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
};

// What CreateTexture makes. kind 0 is a plain 2D texture; the flags are 0 or 1.
struct krTextureDesc
{
    int32_t format = 0;
    int32_t kind = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t width2 = 0;
    int32_t height2 = 0;
    int32_t mipLevels = 1;
    uint8_t dynamic = 0;
    uint8_t renderTarget = 0;
    uint8_t autoMipmap = 0;
};

// The texture operations of the video device. Each result carries one reference
// for the caller; null when nothing could be made (the device says why).
class krTextureDevice
{
public:
    virtual ~krTextureDevice() = default;
    virtual krTexture* CreateTexture(const krTextureDesc& desc, int32_t flags) = 0;
    // One texture object per name, from the device's cache.
    virtual krTexture* LoadTexture(const krString& name) = 0;
};

// One counted reference held by a weak handle: a texture the device has already
// ended is simply gone.
class krTextureRef
{
public:
    krTextureRef() = default;
    // Takes over one reference that the caller holds.
    explicit krTextureRef(krTexture* texture) : handle_(krTexture::HandleOf(texture)) {}
    krTextureRef(const krTextureRef&) = delete;
    krTextureRef& operator=(const krTextureRef&) = delete;
    ~krTextureRef() { Reset(nullptr); }

    krTexture* Get() const { return krTexture::FromHandle(handle_); }
    void Reset(krTexture* texture)
    {
        if (krTexture* held = Get()) held->Release(1);
        handle_ = krTexture::HandleOf(texture);
    }

private:
    krHandle handle_ = 0;
};
