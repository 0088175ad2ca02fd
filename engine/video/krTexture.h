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
    static constexpr int32_t kRenderTargetSurfaceKind = 5;
    static constexpr int32_t kDepthStencilSurfaceKind = 6;
    static constexpr int32_t kAnimatedKind = 7;

    virtual ~krTexture() = default;

    // 0 a plain 2D texture, 5 and 6 colour and depth surfaces, kAnimatedKind a
    // krAnimatedTexture.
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
