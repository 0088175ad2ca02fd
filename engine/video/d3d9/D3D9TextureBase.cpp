/*
 * Shared texture storage keeps the sampler settings that handles write and gives them to the
 * device as one binding. Destruction leaves the device's caches while a device is still attached.
 */
#include "engine/video/d3d9/D3D9TextureBase.h"

#include "engine/video/d3d9/D3D9Video.h"

D3D9TextureBase::D3D9TextureBase(D3D9Video* video, gfx::Format format, uint32_t usage, bool managed)
    : Video(video), Format(format), Usage(usage), Managed(managed)
{
}

D3D9TextureBase::~D3D9TextureBase()
{
    if (Video) Video->ForgetTexture(this);
}

D3D9SamplerBinding D3D9TextureBase::GetSamplerBinding() const
{
    // Copies address and filter settings only; LodBias and MaxAnisotropy are not in the binding.
    D3D9SamplerBinding binding;
    binding.texture = GetBaseTexture();
    binding.addressU = AddressU;
    binding.addressV = AddressV;
    binding.addressW = AddressW;
    binding.minFilter = MinFilter;
    binding.magFilter = MagFilter;
    binding.mipFilter = MipFilter;
    return binding;
}

void D3D9TextureBase::SetFilter(bool linear, int32_t which)
{
    // which 1 changes nothing, 0 changes only the magnification filter and any other value changes
    // both; for example, linear with which 2 sets both to 2.
    const uint32_t value = linear ? 2 : 1;
    if (which == 1) return;
    MagFilter = value;
    if (which != 0) MinFilter = value;
}
