#pragma once
// The device's render and sampler states as GL state: depth, stencil (both
// faces), culling with D3D's clockwise front faces, blending, colour write
// masks, depth bias, fill mode, the viewport; and sampler objects for address
// modes, filters, anisotropy, border colours and level bias.
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Texture.h"

#include <map>
#include <tuple>

namespace gfxgl
{

// `depthBits` of the bound depth surface (0: none); pre-transformed draws keep
// their depth as it is.
void ApplyRenderStates(const gfx::PipelineState& s, uint32_t depthBits, bool stencil, bool pretransformed);

class GlSamplers
{
public:
    explicit GlSamplers(float maxAnisotropy) : maxAnisotropy_(maxAnisotropy) {}
    ~GlSamplers();
    GlSamplers(const GlSamplers&) = delete;
    GlSamplers& operator=(const GlSamplers&) = delete;

    // Binds the sampler of the device's sampler `index` to texture unit `unit`.
    void Bind(const gfx::PipelineState& s, uint32_t index, uint32_t unit);

private:
    float maxAnisotropy_;
    std::map<std::array<uint32_t, 9>, uint32_t> samplers_;
};

// The first level a texture is sampled from (the sampler's MaxMipLevel or the texture's LOD).
void ApplyFirstLevel(const gfx::PipelineState& s, uint32_t index, const gfx::BaseTexture& texture,
                     uint32_t target, uint32_t name);

} // namespace gfxgl
