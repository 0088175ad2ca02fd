#pragma once
// What the device needs of its own texture and surface objects to bind them to
// sampler stages and targets, copy between them and read them back. The
// device's texture and surface classes implement it; an object that does not
// gives the device nothing to bind.
#include "engine/video/krTexture.h"
#include "platform/gfx/Texture.h"

#include <cstdint>

// A texture as a sampler stage takes it: the graphics texture and the sampler
// settings the texture carries (published address and filter values).
struct D3D9SamplerBinding
{
    gfx::BaseTexture* texture = nullptr;
    uint32_t addressU = 1; // wrap
    uint32_t addressV = 1;
    uint32_t addressW = 1;
    uint32_t minFilter = 2; // linear
    uint32_t magFilter = 2;
    uint32_t mipFilter = 2;
};

class D3D9DeviceObject
{
public:
    virtual ~D3D9DeviceObject() = default;

    // 2D, cube and volume textures; false for the other kinds.
    virtual bool GetSamplerBinding(D3D9SamplerBinding& /*out*/) const { return false; }
    // The surface that a target binding, a copy or a read-back takes: the given
    // level of a texture, or the object's own surface. Null when it has none.
    virtual gfx::Ref<gfx::Surface> GetDeviceSurface(int32_t /*level*/) const { return {}; }
    // The size of the image, in pixels.
    virtual int32_t GetDeviceImageWidth() const { return 0; }
    virtual int32_t GetDeviceImageHeight() const { return 0; }
};

// The object's device side, or null when it is not one of the device's own.
inline D3D9DeviceObject* DeviceObjectOf(krTexture* texture)
{
    return dynamic_cast<D3D9DeviceObject*>(texture);
}
