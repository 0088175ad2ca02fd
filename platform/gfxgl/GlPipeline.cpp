/*
 * Translates the device's stored render and sampler states into GL calls. ApplyRenderStates sets
 * the viewport, depth range, scissor, depth, stencil, culling, fill, blending, colour mask and
 * polygon offset in one pass. Small table functions turn the device's 1-based enumerations into GL
 * enums, with a fallback for values out of range. GlSamplers keeps one GL sampler object for each
 * distinct combination of nine sampler states, creating it on first use and binding the cached one
 * afterwards. ApplyFirstLevel sets a texture's base level on whichever texture unit is active, so
 * callers must select the unit first.
 */
#include "platform/gfxgl/GlPipeline.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace gfxgl
{
namespace
{

using gfx::RenderState;

// Device comparison values 1 to 8 index the table from Never to Always. For example, 4 gives
// kFuncs[3], GL_LEQUAL, while 0 or 9 gives GL_ALWAYS, so the test passes.
uint32_t CompareOf(uint32_t func)
{
    static const uint32_t kFuncs[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return func >= 1 && func <= 8 ? kFuncs[func - 1] : GL_ALWAYS;
}

// Values 1 to 8 map in order from Keep to decrement-with-wrap; any other value keeps the stencil
// value.
uint32_t StencilOpOf(uint32_t op)
{
    static const uint32_t kOps[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                    GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op >= 1 && op <= 8 ? kOps[op - 1] : GL_KEEP;
}

// Factor values 1 to 15 index the table; any other value falls back to GL_ONE.
uint32_t BlendOf(uint32_t blend)
{
    static const uint32_t kFactors[] = {GL_ZERO,
                                        GL_ONE,
                                        GL_SRC_COLOR,
                                        GL_ONE_MINUS_SRC_COLOR,
                                        GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA,
                                        GL_DST_ALPHA,
                                        GL_ONE_MINUS_DST_ALPHA,
                                        GL_DST_COLOR,
                                        GL_ONE_MINUS_DST_COLOR,
                                        GL_SRC_ALPHA_SATURATE,
                                        GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA,
                                        GL_CONSTANT_COLOR,
                                        GL_ONE_MINUS_CONSTANT_COLOR};
    return blend >= 1 && blend <= 15 ? kFactors[blend - 1] : GL_ONE;
}

// Operations 1 to 5 are add, subtract, reverse subtract, min and max; any other value adds.
uint32_t BlendOpOf(uint32_t op)
{
    static const uint32_t kOps[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return op >= 1 && op <= 5 ? kOps[op - 1] : GL_FUNC_ADD;
}

// The "both" factors set the destination from the source's.
void BlendPair(uint32_t src, uint32_t dest, uint32_t& glSrc, uint32_t& glDest)
{
    // Both outputs are first looked up independently; the two checks below then overwrite both
    // when src names a "both" factor, whatever dest held.
    glSrc = BlendOf(src);
    glDest = BlendOf(dest);
    if (src == uint32_t(gfx::Blend::BothSrcAlpha)) glSrc = GL_SRC_ALPHA, glDest = GL_ONE_MINUS_SRC_ALPHA;
    if (src == uint32_t(gfx::Blend::BothInvSrcAlpha)) glSrc = GL_ONE_MINUS_SRC_ALPHA, glDest = GL_SRC_ALPHA;
}

// Blending is switched off entirely unless AlphaBlendEnable is set. Otherwise the alpha channel
// reuses the colour factors and operation unless separate alpha blending is on.
void ApplyBlend(const gfx::PipelineState& s)
{
    if (!s.Get(RenderState::AlphaBlendEnable))
    {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    uint32_t src, dest, srcAlpha, destAlpha;
    BlendPair(s.Get(RenderState::SrcBlend), s.Get(RenderState::DestBlend), src, dest);
    uint32_t op = BlendOpOf(s.Get(RenderState::BlendOp)), opAlpha = op;
    srcAlpha = src, destAlpha = dest;
    if (s.Get(RenderState::SeparateAlphaBlendEnable))
    {
        BlendPair(s.Get(RenderState::SrcBlendAlpha), s.Get(RenderState::DestBlendAlpha), srcAlpha, destAlpha);
        opAlpha = BlendOpOf(s.Get(RenderState::BlendOpAlpha));
    }
    glBlendFuncSeparate(src, dest, srcAlpha, destAlpha);
    glBlendEquationSeparate(op, opAlpha);
    // BlendFactor packs alpha, red, green and blue from the high byte down. For example,
    // 0x80FF0000 gives red 1.0, green 0, blue 0 and alpha 128/255, about 0.502.
    const uint32_t f = s.Get(RenderState::BlendFactor);
    glBlendColor(float((f >> 16) & 0xFF) / 255.0f, float((f >> 8) & 0xFF) / 255.0f, float(f & 0xFF) / 255.0f,
                 float(f >> 24) / 255.0f);
}

void ApplyStencil(const gfx::PipelineState& s)
{
    if (!s.Get(RenderState::StencilEnable))
    {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // Only the low 8 bits of the reference are used; the read and write masks pass through whole.
    const auto ref = int32_t(s.Get(RenderState::StencilRef) & 0xFF);
    const uint32_t mask = s.Get(RenderState::StencilMask), write = s.Get(RenderState::StencilWriteMask);
    // D3D's clockwise faces are GL's front faces here (see the cull mode).
    glStencilFuncSeparate(GL_FRONT, CompareOf(s.Get(RenderState::StencilFunc)), ref, mask);
    glStencilOpSeparate(GL_FRONT, StencilOpOf(s.Get(RenderState::StencilFail)),
                        StencilOpOf(s.Get(RenderState::StencilZFail)),
                        StencilOpOf(s.Get(RenderState::StencilPass)));
    // Without two-sided mode the back faces take the same function and operations as the front
    // faces, so both behave alike; with it, they take the counter-clockwise set.
    const bool twoSided = s.Get(RenderState::TwoSidedStencilMode);
    const RenderState func = twoSided ? RenderState::CcwStencilFunc : RenderState::StencilFunc;
    glStencilFuncSeparate(GL_BACK, CompareOf(s.Get(func)), ref, mask);
    glStencilOpSeparate(
        GL_BACK, StencilOpOf(s.Get(twoSided ? RenderState::CcwStencilFail : RenderState::StencilFail)),
        StencilOpOf(s.Get(twoSided ? RenderState::CcwStencilZFail : RenderState::StencilZFail)),
        StencilOpOf(s.Get(twoSided ? RenderState::CcwStencilPass : RenderState::StencilPass)));
    // One write mask applies to both faces.
    glStencilMask(write);
}

} // namespace

// depthBits and stencil describe the bound surfaces. With no depth bits, the depth test and bias
// are skipped; with stencil false, the stencil test is disabled whatever the states say.
void ApplyRenderStates(const gfx::PipelineState& s, uint32_t depthBits, bool stencil, bool pretransformed)
{
    const gfx::Viewport& vp = s.viewport;
    glViewport(int32_t(vp.x), int32_t(vp.y), int32_t(vp.width), int32_t(vp.height));
    // Pre-transformed vertices already carry their final depth, so the viewport's minZ..maxZ range
    // is not applied to them.
    if (pretransformed)
        glDepthRange(0.0, 1.0);
    else
        glDepthRange(vp.minZ, vp.maxZ);
    if (s.Get(RenderState::ScissorTestEnable))
    {
        // Rows run top first here as on the device: its rectangle is GL's.
        const gfx::Rect& r = s.scissor;
        glEnable(GL_SCISSOR_TEST);
        // Width and height are clamped at zero, so an inverted rectangle such as left 100, right
        // 50 scissors everything rather than passing a negative size.
        glScissor(r.left, r.top, std::max(r.right - r.left, 0), std::max(r.bottom - r.top, 0));
    }
    else
        glDisable(GL_SCISSOR_TEST);

    // The depth test is on only when the surface has depth bits and ZEnable is set; this flag also
    // gates the depth bias below.
    const bool depth = depthBits && s.Get(RenderState::ZEnable);
    if (depth)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareOf(s.Get(RenderState::ZFunc)));
        glDepthMask(s.Get(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
    }
    else
        glDisable(GL_DEPTH_TEST);
    if (stencil)
        ApplyStencil(s);
    else
        glDisable(GL_STENCIL_TEST);

    // Rows run top first, which turns the picture over: D3D's clockwise
    // triangles wind counter-clockwise in GL's window coordinates.
    glFrontFace(GL_CCW);
    const uint32_t cull = s.Get(RenderState::CullMode);
    if (cull == uint32_t(gfx::CullMode::Clockwise) || cull == uint32_t(gfx::CullMode::CounterClockwise))
    {
        glEnable(GL_CULL_FACE);
        // With front faces set to counter-clockwise above, the device's Clockwise cull removes
        // GL_FRONT and CounterClockwise removes GL_BACK; any other mode disables culling.
        glCullFace(cull == uint32_t(gfx::CullMode::Clockwise) ? GL_FRONT : GL_BACK);
    }
    else
        glDisable(GL_CULL_FACE);

    const uint32_t fill = s.Get(RenderState::FillMode);
    // Point and Wireframe select point and line rasterization; every other value fills.
    glPolygonMode(GL_FRONT_AND_BACK, fill == uint32_t(gfx::FillMode::Point)       ? GL_POINT
                                     : fill == uint32_t(gfx::FillMode::Wireframe) ? GL_LINE
                                                                                  : GL_FILL);
    ApplyBlend(s);
    const uint32_t mask = s.Get(RenderState::ColorWriteEnable);
    // Bits 1, 2, 4 and 8 enable red, green, blue and alpha writes; for example, 0x7 writes colour
    // but not alpha.
    glColorMask(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 4 ? GL_TRUE : GL_FALSE,
                mask & 8 ? GL_TRUE : GL_FALSE);

    // The bias is in depth units of 0..1; GL's units are the format's steps.
    const float bias = gfx::BitsFloat(s.Get(RenderState::DepthBias));
    // Both states hold float bit patterns, decoded by BitsFloat.
    const float slope = gfx::BitsFloat(s.Get(RenderState::SlopeScaleDepthBias));
    // The offset is used only with depth testing on, a non-zero value and both values finite, so
    // NaN or infinity never reaches glPolygonOffset.
    if (depth && (bias != 0.0f || slope != 0.0f) && std::isfinite(bias) && std::isfinite(slope))
    {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        // The constant term is the bias times 2 to the power depthBits; a bias of 0.0001 on a
        // 24-bit surface gives about 1677.7 units.
        glPolygonOffset(slope, bias * std::ldexp(1.0f, int(depthBits)));
    }
    else
    {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
}

GlSamplers::~GlSamplers()
{
    // Each cached sampler object is deleted on destruction.
    for (auto& [key, name] : samplers_)
        glDeleteSamplers(1, &name);
}

void GlSamplers::Bind(const gfx::PipelineState& s, uint32_t index, uint32_t unit)
{
    using gfx::SamplerState;
    // The nine states form the cache key, so two sampler indices with equal settings share one GL
    // sampler object.
    const std::array<uint32_t, 9> key{
        s.Get(index, SamplerState::AddressU),      s.Get(index, SamplerState::AddressV),
        s.Get(index, SamplerState::AddressW),      s.Get(index, SamplerState::MagFilter),
        s.Get(index, SamplerState::MinFilter),     s.Get(index, SamplerState::MipFilter),
        s.Get(index, SamplerState::MaxAnisotropy), s.Get(index, SamplerState::BorderColor),
        s.Get(index, SamplerState::MipmapLodBias)};
    auto it = samplers_.find(key);
    // A sampler object is built and configured only the first time its key is seen.
    if (it == samplers_.end())
    {
        uint32_t name = 0;
        glGenSamplers(1, &name);
        // Wrap and unrecognised address values repeat.
        const auto address = [](uint32_t mode) -> int32_t
        {
            switch (gfx::TextureAddress(mode))
            {
            case gfx::TextureAddress::Mirror:
                return GL_MIRRORED_REPEAT;
            case gfx::TextureAddress::Clamp:
                return GL_CLAMP_TO_EDGE;
            case gfx::TextureAddress::Border:
                return GL_CLAMP_TO_BORDER;
            case gfx::TextureAddress::MirrorOnce:
                return GL_MIRROR_CLAMP_TO_EDGE;
            default:
                return GL_REPEAT;
            }
        };
        glSamplerParameteri(name, GL_TEXTURE_WRAP_S, address(key[0]));
        glSamplerParameteri(name, GL_TEXTURE_WRAP_T, address(key[1]));
        glSamplerParameteri(name, GL_TEXTURE_WRAP_R, address(key[2]));
        const auto anisotropic = uint32_t(gfx::TextureFilter::Anisotropic);
        // Filter values at or above Linear, including Anisotropic, count as linear for both
        // magnification and minification.
        const bool magLinear = key[3] >= uint32_t(gfx::TextureFilter::Linear);
        const bool minLinear = key[4] >= uint32_t(gfx::TextureFilter::Linear);
        const uint32_t mip = key[5];
        glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        int32_t min = minLinear ? GL_LINEAR : GL_NEAREST;
        // A Point mip filter picks the nearest level, values at or above Linear blend between
        // levels, and any other value leaves minification without mipmapping.
        if (mip == uint32_t(gfx::TextureFilter::Point))
            min = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (mip >= uint32_t(gfx::TextureFilter::Linear))
            min = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, min);
        // Anisotropy is set only when a filter asks for it and the driver's limit exceeds 1. The
        // request is clamped: 16 with a limit of 8 gives 8, and 0 gives 1.
        if ((key[3] == anisotropic || key[4] == anisotropic) && maxAnisotropy_ > 1.0f)
            glSamplerParameterf(name, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                                std::clamp(float(key[6]), 1.0f, maxAnisotropy_));
        // The border colour uses the same ARGB byte packing as the blend factor.
        const uint32_t b = key[7];
        const float border[4] = {float((b >> 16) & 0xFF) / 255.0f, float((b >> 8) & 0xFF) / 255.0f,
                                 float(b & 0xFF) / 255.0f, float(b >> 24) / 255.0f};
        glSamplerParameterfv(name, GL_TEXTURE_BORDER_COLOR, border);
        const float bias = gfx::BitsFloat(key[8]);
        // A non-finite level bias is replaced by 0.
        glSamplerParameterf(name, GL_TEXTURE_LOD_BIAS, std::isfinite(bias) ? bias : 0.0f);
        it = samplers_.emplace(key, name).first;
    }
    glBindSampler(unit, it->second);
}

void ApplyFirstLevel(const gfx::PipelineState& s, uint32_t index, const gfx::BaseTexture& texture,
                     uint32_t target, uint32_t name)
{
    const uint32_t levels = texture.Params().levels;
    // The first level is the larger of the sampler's MaxMipLevel and the texture's LOD, capped at
    // the last level. With MaxMipLevel 2, LOD 0 and 5 levels the result is 2; MaxMipLevel 7 gives
    // 4.
    const uint32_t first =
        std::min(std::max(s.Get(index, gfx::SamplerState::MaxMipLevel), texture.GetLOD()), levels - 1);
    // Binding here affects the currently active unit; the base level is texture state, so it holds
    // wherever this texture is sampled afterwards.
    glBindTexture(target, name);
    glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, int32_t(first));
}

} // namespace gfxgl
