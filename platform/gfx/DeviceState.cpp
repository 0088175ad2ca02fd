/*
 * Builds the default PipelineState and reads its sampler, stage, texture and transform slots
 * behind range guards; DrawState reads shader constants the same way. Defaults fills render states
 * first, then every sampler, then every texture stage, through three helpers. Out-of-range lookups
 * return 0, a static matrix or a zero vector instead of indexing past the arrays.
 */
#include "platform/gfx/DeviceState.h"

#include <atomic>

namespace gfx
{
namespace
{

void SetDefaultRenderStates(PipelineState& s, bool depthBufferEnabled)
{
    // Float-valued states are stored as bit patterns through FloatBits.
    auto set = [&s](RenderState state, uint32_t value) { s.renderStates[uint32_t(state)] = value; };
    const uint32_t one = FloatBits(1.0f);
    set(RenderState::ZEnable, depthBufferEnabled ? 1 : 0);
    set(RenderState::FillMode, uint32_t(FillMode::Solid));
    set(RenderState::ShadeMode, 2); // Gouraud
    set(RenderState::ZWriteEnable, 1);
    set(RenderState::LastPixel, 1);
    set(RenderState::SrcBlend, uint32_t(Blend::One));
    set(RenderState::DestBlend, uint32_t(Blend::Zero));
    set(RenderState::CullMode, uint32_t(CullMode::CounterClockwise));
    set(RenderState::ZFunc, uint32_t(CompareFunc::LessEqual));
    set(RenderState::AlphaFunc, uint32_t(CompareFunc::Always));
    set(RenderState::FogEnd, one);
    set(RenderState::FogDensity, one);
    // All six stencil operations keep the stencil value, for both faces.
    for (RenderState op :
         {RenderState::StencilFail, RenderState::StencilZFail, RenderState::StencilPass,
          RenderState::CcwStencilFail, RenderState::CcwStencilZFail, RenderState::CcwStencilPass})
        set(op, uint32_t(StencilOp::Keep));
    set(RenderState::StencilFunc, uint32_t(CompareFunc::Always));
    set(RenderState::CcwStencilFunc, uint32_t(CompareFunc::Always));
    set(RenderState::StencilMask, 0xFFFFFFFF);
    set(RenderState::StencilWriteMask, 0xFFFFFFFF);
    set(RenderState::TextureFactor, 0xFFFFFFFF);
    set(RenderState::Clipping, 1);
    set(RenderState::Lighting, 1);
    set(RenderState::ColorVertex, 1);
    set(RenderState::LocalViewer, 1);
    set(RenderState::DiffuseMaterialSource, 1);  // first vertex colour
    set(RenderState::SpecularMaterialSource, 2); // second vertex colour
    set(RenderState::PointSize, one);
    set(RenderState::PointSizeMin, one);
    set(RenderState::PointSizeMax, FloatBits(64.0f));
    set(RenderState::PointScaleA, one);
    set(RenderState::MultisampleAntialias, 1);
    set(RenderState::MultisampleMask, 0xFFFFFFFF);
    set(RenderState::DebugMonitorToken, 0xF); // "enable"
    set(RenderState::ColorWriteEnable, 0xF);
    set(RenderState::ColorWriteEnable1, 0xF);
    set(RenderState::ColorWriteEnable2, 0xF);
    set(RenderState::ColorWriteEnable3, 0xF);
    set(RenderState::BlendOp, uint32_t(BlendOp::Add));
    set(RenderState::PositionDegree, 3); // cubic
    set(RenderState::NormalDegree, 1);   // linear
    set(RenderState::MinTessellationLevel, one);
    set(RenderState::MaxTessellationLevel, one);
    set(RenderState::AdaptiveTessZ, one);
    set(RenderState::BlendFactor, 0xFFFFFFFF);
    set(RenderState::SrcBlendAlpha, uint32_t(Blend::One));
    set(RenderState::DestBlendAlpha, uint32_t(Blend::Zero));
    set(RenderState::BlendOpAlpha, uint32_t(BlendOp::Add));
}

void SetDefaultSamplerStates(PipelineState& s)
{
    // Each sampler slot wraps in U, V and W and starts with filter and anisotropy values of 1.
    for (auto& sampler : s.samplerStates)
    {
        sampler[uint32_t(SamplerState::AddressU)] = uint32_t(TextureAddress::Wrap);
        sampler[uint32_t(SamplerState::AddressV)] = uint32_t(TextureAddress::Wrap);
        sampler[uint32_t(SamplerState::AddressW)] = uint32_t(TextureAddress::Wrap);
        sampler[uint32_t(SamplerState::MagFilter)] = 1; // point
        sampler[uint32_t(SamplerState::MinFilter)] = 1;
        sampler[uint32_t(SamplerState::MaxAnisotropy)] = 1;
    }
}

void SetDefaultStageStates(PipelineState& s)
{
    for (uint32_t stage = 0; stage < kTextureStages; ++stage)
    {
        auto& st = s.stageStates[stage];
        // Stage 0 modulates the texture with the current colour and selects the texture's alpha;
        // every later stage is disabled, so only stage 0 is active by default.
        st[uint32_t(TextureStageState::ColorOp)] =
            uint32_t(stage == 0 ? TextureOp::Modulate : TextureOp::Disable);
        st[uint32_t(TextureStageState::AlphaOp)] =
            uint32_t(stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable);
        st[uint32_t(TextureStageState::ColorArg1)] = TextureArg::Texture;
        st[uint32_t(TextureStageState::ColorArg2)] = TextureArg::Current;
        st[uint32_t(TextureStageState::AlphaArg1)] = TextureArg::Texture;
        st[uint32_t(TextureStageState::AlphaArg2)] = TextureArg::Current;
        // Each stage reads the texture coordinate set numbered like the stage.
        st[uint32_t(TextureStageState::TexCoordIndex)] = stage;
        st[uint32_t(TextureStageState::ColorArg0)] = TextureArg::Current;
        st[uint32_t(TextureStageState::AlphaArg0)] = TextureArg::Current;
        st[uint32_t(TextureStageState::ResultArg)] = TextureArg::Current;
    }
}

} // namespace

uint64_t PipelineState::NextShadingVersion()
{
    static std::atomic<uint64_t> last{0};
    // One process-wide counter shared by all states: the first call returns 1, and each call from
    // any thread adds one; relaxed order suffices because only distinct values are needed.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

PipelineState PipelineState::Defaults(bool depthBufferEnabled)
{
    PipelineState s;
    SetDefaultRenderStates(s, depthBufferEnabled);
    SetDefaultSamplerStates(s);
    SetDefaultStageStates(s);
    return s;
}

uint32_t PipelineState::Get(uint32_t sampler, SamplerState type) const
{
    int slot = SamplerSlot(sampler);
    // SamplerSlot gives a negative slot for a sampler number it doesn't map, and that, or a state
    // past the limit, reads as 0.
    return slot < 0 || uint32_t(type) >= kSamplerStateLimit ? 0 : samplerStates[slot][uint32_t(type)];
}

uint32_t PipelineState::Get(uint32_t stage, TextureStageState type) const
{
    return stage < kTextureStages && uint32_t(type) < kTextureStageStateLimit
               ? stageStates[stage][uint32_t(type)]
               : 0;
}

uint64_t PipelineState::Texture(uint32_t sampler) const
{
    int slot = SamplerSlot(sampler);
    return slot < 0 ? 0 : textures[slot];
}

const Matrix4& PipelineState::Transform(TransformType t) const
{
    // An unknown transform type returns this static default-constructed matrix.
    static const Matrix4 identity;
    int slot = TransformSlot(uint32_t(t));
    return slot < 0 ? identity : transforms[slot];
}

const std::array<float, 4>& DrawState::VertexConstant(uint32_t reg) const
{
    static const std::array<float, 4> zero{};
    // A missing constant set or a register past its size returns the shared zero vector.
    return vertexConstants && reg < vertexConstants->f.size() ? vertexConstants->f[reg] : zero;
}

const std::array<float, 4>& DrawState::PixelConstant(uint32_t reg) const
{
    static const std::array<float, 4> zero{};
    return pixelConstants && reg < pixelConstants->f.size() ? pixelConstants->f[reg] : zero;
}

} // namespace gfx
