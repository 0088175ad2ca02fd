/*
 * Resolves a draw call's state into a shared Program used to rasterise it. The steps run in order:
 * colour target, depth and stencil, blending, scissor, then the texture stages with their
 * coordinate layout, and finally the shading routines. ResolveProgram returns null when the draw
 * can change nothing, either because no colour target, depth work or counter remains or because
 * the scissor is empty. Out-of-range state values are replaced by defaults throughout. The
 * platform's many stage operations are rewritten as a few kernels with modified arguments.
 */
#include "platform/gfxcpu/RasterState.h"

#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/SurfaceOps.h"
#include "platform/gfxcpu/RasterPixels.h"
#include "platform/gfxcpu/RasterTexels.h"

#include <algorithm>
#include <cmath>

namespace gfx::raster
{
namespace
{

// Stage operations beyond the named ones.
enum : uint32_t
{
    // These operation codes are handled by number. KnownOp accepts any code up to kLastOp, and
    // OpOf treats a code without a case as selecting its first argument.
    kBlendDiffuseAlpha = 12,
    kBlendTextureAlpha = 13,
    kBlendFactorAlpha = 14,
    kBlendTextureAlphaPremultiplied = 15,
    kBlendCurrentAlpha = 16,
    kPremodulate = 17,
    kModulateAlphaAddColor = 18,
    kModulateColorAddAlpha = 19,
    kModulateInvAlphaAddColor = 20,
    kModulateInvColorAddAlpha = 21,
    kBumpEnvMap = 22,
    kBumpEnvMapLuminance = 23,
    kLastOp = 26,
};

float FiniteOr(float v, float fallback)
{
    // Keeps NaN and infinite state floats out of the program.
    return IsFinite(v) ? v : fallback;
}

bool KnownOp(uint32_t op)
{
    return op >= uint32_t(TextureOp::SelectArg1) && op <= kLastOp;
}

Arg ArgOf(uint32_t word)
{
    Arg a;
    // The low four bits pick the source; values past Constant become Current.
    const uint32_t source = word & 0xF;
    a.source = source <= uint32_t(Source::Constant) ? Source(source) : Source::Current;
    a.complement = (word & TextureArg::Complement) != 0;
    a.replicate = (word & TextureArg::AlphaReplicate) != 0;
    return a;
}

Arg Replicated(Arg a)
{
    a.replicate = true;
    return a;
}

Arg Complemented(Arg a)
{
    // Toggles rather than sets, so complementing an already complemented argument cancels it.
    a.complement = !a.complement;
    return a;
}

Arg Alpha(Source s)
{
    return Replicated(Arg{s, false, false});
}

// The kernel and arguments of a stage operation with its three argument words.
StageOp OpOf(uint32_t op, uint32_t word0, uint32_t word1, uint32_t word2)
{
    const Arg a0 = ArgOf(word0), a1 = ArgOf(word1), a2 = ArgOf(word2);
    StageOp s;
    s.args = {Arg{}, a1, a2};
    auto set = [&s](Kernel k, Arg x0, Arg x1, Arg x2, uint8_t shift = 0)
    {
        s.kernel = k;
        s.args = {x0, x1, x2};
        s.shift = shift;
    };
    // Every case sets the kernel, all three arguments and the shift. Argument 0 matters only for
    // Mad and Lerp. For Modulate and AddSigned, the code's offset from the base op becomes the
    // shift that RunKernel applies.
    switch (op)
    {
    case uint32_t(TextureOp::SelectArg2):
        set(Kernel::Select, Arg{}, a2, Arg{});
        break;
    case uint32_t(TextureOp::Modulate):
    case uint32_t(TextureOp::Modulate2x):
    case uint32_t(TextureOp::Modulate4x):
        set(Kernel::Modulate, Arg{}, a1, a2, uint8_t(op - uint32_t(TextureOp::Modulate)));
        break;
    case uint32_t(TextureOp::Add):
        set(Kernel::Add, Arg{}, a1, a2);
        break;
    case uint32_t(TextureOp::AddSigned):
    case uint32_t(TextureOp::AddSigned2x):
        set(Kernel::AddSigned, Arg{}, a1, a2, uint8_t(op - uint32_t(TextureOp::AddSigned)));
        break;
    case uint32_t(TextureOp::Subtract):
        set(Kernel::Subtract, Arg{}, a1, a2);
        break;
    case uint32_t(TextureOp::AddSmooth):
        set(Kernel::AddSmooth, Arg{}, a1, a2);
        break;
    case kBlendDiffuseAlpha:
        set(Kernel::Lerp, Alpha(Source::Diffuse), a1, a2);
        break;
    case kBlendTextureAlpha:
        set(Kernel::Lerp, Alpha(Source::Texture), a1, a2);
        break;
    case kBlendFactorAlpha:
        set(Kernel::Lerp, Alpha(Source::Factor), a1, a2);
        break;
    case kBlendCurrentAlpha:
        set(Kernel::Lerp, Alpha(Source::Current), a1, a2);
        break;
    case kBlendTextureAlphaPremultiplied: // a1 + a2 * (1 - texture alpha)
        set(Kernel::Mad, a1, Complemented(Alpha(Source::Texture)), a2);
        break;
    case kModulateAlphaAddColor: // a1 + a1.alpha * a2
        set(Kernel::Mad, a1, Replicated(a1), a2);
        break;
    case kModulateColorAddAlpha: // a1 * a2 + a1.alpha
        set(Kernel::Mad, Replicated(a1), a1, a2);
        break;
    case kModulateInvAlphaAddColor: // a1 + (1 - a1.alpha) * a2
        set(Kernel::Mad, a1, Complemented(Replicated(a1)), a2);
        break;
    case kModulateInvColorAddAlpha: // (1 - a1) * a2 + a1.alpha
        set(Kernel::Mad, Replicated(a1), Complemented(a1), a2);
        break;
    case kBumpEnvMap:
    case kBumpEnvMapLuminance: // the stage only perturbs the next one
        set(Kernel::Select, Arg{}, Arg{Source::Current, false, false}, Arg{});
        break;
    case uint32_t(TextureOp::DotProduct3):
        set(Kernel::Dot3, Arg{}, a1, a2);
        break;
    case uint32_t(TextureOp::MultiplyAdd):
        set(Kernel::Mad, a0, a1, a2);
        break;
    case uint32_t(TextureOp::Lerp):
        set(Kernel::Lerp, a0, a1, a2);
        break;
    case uint32_t(TextureOp::SelectArg1):
    case kPremodulate: // needs the next stage's texture; taken as its first argument
    default:
        set(Kernel::Select, Arg{}, a1, Arg{});
        break;
    }
    return s;
}

bool Reads(const StageOp& op, Source source)
{
    // Argument 1 is always read, argument 0 only by Mad and Lerp, and argument 2 by every kernel
    // except Select.
    const bool used[3] = {op.kernel == Kernel::Mad || op.kernel == Kernel::Lerp, true,
                          op.kernel != Kernel::Select};
    for (int k = 0; k < 3; ++k)
        if (used[k] && op.args[size_t(k)].source == source) return true;
    return false;
}

int32_t ElementComponents(const std::vector<VertexElement>& elements, uint32_t index)
{
    static const uint8_t counts[] = {1, 2, 3, 4, 4, 4, 2, 4, 4, 2, 4, 2, 4, 3, 3, 2, 4};
    // Finds the texture coordinate element with this usage index and looks up its component count
    // by type. An unknown type, or no such element, gives 2.
    for (const VertexElement& e : elements)
        if (e.usage == uint8_t(DeclUsage::TexCoord) && e.usageIndex == index && e.type < std::size(counts))
            return counts[e.type];
    return 2;
}

bool Pretransformed(const std::vector<VertexElement>& elements)
{
    return std::any_of(elements.begin(), elements.end(),
                       [](const VertexElement& e) { return e.usage == uint8_t(DeclUsage::PositionT); });
}

void ResolveSampler(const PipelineState& state, uint32_t stage, const BaseTexture* texture, bool copy,
                    Sampler& s)
{
    // Without a texture the sampler is left as it was; a texture with no levels is sampled as
    // absent.
    if (!texture) return;
    BindTexture(*texture, copy, s);
    if (s.kind == TextureKind::None || s.levels.empty())
    {
        s.kind = TextureKind::None;
        return;
    }
    for (int k = 0; k < 3; ++k)
    {
        const uint32_t mode = state.Get(stage, SamplerState(uint32_t(SamplerState::AddressU) + uint32_t(k)));
        // Address modes outside 1..5 fall back to Wrap, one per axis u, v and w.
        s.address[size_t(k)] = uint8_t(mode >= 1 && mode <= 5 ? mode : uint32_t(TextureAddress::Wrap));
    }
    // Any filter from Linear upward counts as linear.
    auto linear = [](uint32_t filter) { return filter >= uint32_t(TextureFilter::Linear); };
    s.magLinear = linear(state.Get(stage, SamplerState::MagFilter));
    s.minLinear = linear(state.Get(stage, SamplerState::MinFilter));
    const uint32_t mip = state.Get(stage, SamplerState::MipFilter);
    s.mip = uint8_t(std::min(mip, 2u));
    // The bias state holds float bits; the value is clamped to plus or minus 64 levels.
    s.lodBias = ClampFloat(BitsFloat(state.Get(stage, SamplerState::MipmapLodBias)), -64.0f, 64.0f);
    const uint32_t maxLevel = std::max(state.Get(stage, SamplerState::MaxMipLevel), texture->GetLOD());
    // The first level is the larger of the stage's MaxMipLevel and the texture's LOD, capped at
    // the last level. For example, 9 and 2 on a five-level texture give 4.
    s.firstLevel = int32_t(std::min<uint32_t>(maxLevel, uint32_t(s.levelCount - 1)));
    s.border = state.Get(stage, SamplerState::BorderColor);
}

bool TextureHasLevel(const BaseTexture& texture, const Surface* surface)
{
    // True when the surface is one of this texture's own levels.
    if (!surface || surface->Container() != &texture) return false;
    return true;
}

void ResolveStages(const DrawCall& call, Program& p)
{
    const PipelineState& state = *call.state;
    const bool pretransformed = Pretransformed(*call.elements);
    bool bumped = false;
    // Stages are read in order and stop at the first unknown colour op, so stageCount ends one
    // past the last stage resolved.
    for (uint32_t i = 0; i < kTextureStages; ++i)
    {
        const uint32_t colorOp = state.Get(i, TextureStageState::ColorOp);
        if (!KnownOp(colorOp)) break; // Disable, and anything unknown, ends the stages
        Stage& st = p.stages[i];
        st.color =
            OpOf(colorOp, state.Get(i, TextureStageState::ColorArg0),
                 state.Get(i, TextureStageState::ColorArg1), state.Get(i, TextureStageState::ColorArg2));
        const uint32_t alphaOp = state.Get(i, TextureStageState::AlphaOp);
        // An unknown alpha op keeps the alpha already in Current.
        st.keepAlpha = !KnownOp(alphaOp);
        st.alpha =
            OpOf(alphaOp, state.Get(i, TextureStageState::AlphaArg0),
                 state.Get(i, TextureStageState::AlphaArg1), state.Get(i, TextureStageState::AlphaArg2));
        if (colorOp == uint32_t(TextureOp::DotProduct3)) // the dot product fills alpha too
        {
            st.alpha = st.color;
            st.keepAlpha = false;
        }
        st.toTemp = (state.Get(i, TextureStageState::ResultArg) & 0xF) == TextureArg::Temp;
        // A bump stage only perturbs a following stage, so the last stage never becomes one.
        st.bumpNext = (colorOp == kBumpEnvMap || colorOp == kBumpEnvMapLuminance) && i + 1 < kTextureStages;
        st.bumpLuminance = colorOp == kBumpEnvMapLuminance;
        for (int k = 0; k < 4; ++k)
            st.bumpMatrix[size_t(k)] =
                FiniteOr(BitsFloat(state.Get(
                             i, TextureStageState(uint32_t(TextureStageState::BumpEnvMat00) + uint32_t(k)))),
                         0);
        st.luminanceScale = FiniteOr(BitsFloat(state.Get(i, TextureStageState::BumpEnvLScale)), 0);
        st.luminanceOffset = FiniteOr(BitsFloat(state.Get(i, TextureStageState::BumpEnvLOffset)), 0);
        st.constant = state.Get(i, TextureStageState::Constant);

        const bool readsTexture =
            Reads(st.color, Source::Texture) || (!st.keepAlpha && Reads(st.alpha, Source::Texture));
        // A stage samples when an op reads its texture, when it is a bump stage whose texture
        // supplies the offsets, or when the stage before it was a bump stage.
        st.samples = readsTexture || st.bumpNext || bumped;
        bumped = st.bumpNext;
        for (const StageOp* op : {&st.color, &st.alpha})
        {
            p.usesSpecular = p.usesSpecular || Reads(*op, Source::Specular);
            // Writing to Temp also counts as using Temp, since RunStages must clear it first.
            p.usesTemp = p.usesTemp || Reads(*op, Source::Temp) || st.toTemp;
        }
        if (st.samples)
        {
            const BaseTexture* texture = call.textures[i];
            // A texture that is also the colour or depth target of this draw is bound with copy
            // set.
            const bool copy =
                texture && (TextureHasLevel(*texture, call.target) || TextureHasLevel(*texture, call.depth));
            ResolveSampler(state, i, texture, copy, st.sampler);
        }
        if (st.samples && st.sampler.kind != TextureKind::None)
        {
            const uint32_t flags = state.Get(i, TextureStageState::TextureTransformFlags);
            const uint32_t index = state.Get(i, TextureStageState::TexCoordIndex);
            // The low byte of the flags gives the coordinate count. When it is outside 1..4 or the
            // vertices are pretransformed, the count is 3 if the index's upper 16 bits are set on
            // untransformed vertices, and otherwise the matching vertex element's component count.
            int32_t count = int32_t(flags & 0xFF);
            if (count < 1 || count > 4 || pretransformed)
                count = (index & 0xFFFF0000u) && !pretransformed
                            ? 3
                            : ElementComponents(*call.elements, index & 0xFFFF);
            // Coordinates take consecutive attribute slots in stage order, so a stage's planes sit
            // at kFirstAttributePlane plus coordFirst.
            st.coordFirst = p.layout.count;
            st.coordCount = count;
            // Flag bit 0x100 with two or more coordinates makes the stage divide its other
            // coordinates by the last one.
            st.projected = (flags & 0x100) && count > 1;
            p.layout.count += count;
        }
        p.stageCount = int32_t(i + 1);
    }
}

void ResolveColor(const DrawCall& call, Program& p)
{
    Surface* t = call.target;
    // A missing or empty target leaves p.color at its defaults.
    if (!t || !t->ByteSize()) return;
    const Format f = t->GetFormat();
    ColorTarget& c = p.color;
    c.format = f;
    c.bits = t->RasterBytes();
    c.pitch = int32_t(t->Pitch());
    c.bytesPerPixel = GetFormatInfo(f).bytesPerPixel;
    c.hasAlpha = f != Format::X8R8G8B8 && f != Format::X8B8G8R8;
    if (f == Format::A8R8G8B8 || f == Format::X8R8G8B8)
        c.kind = TargetKind::Argb32;
    else if (f == Format::A8B8G8R8 || f == Format::X8B8G8R8)
        c.kind = TargetKind::Abgr32;
    else if (FindPixelCodec(f))
        c.kind = TargetKind::Generic;
    // When none of the format checks chose a kind, the pixel pointer is cleared too.
    if (c.kind == TargetKind::None) c.bits = nullptr;
}

void ResolveDepth(const DrawCall& call, Program& p)
{
    const PipelineState& s = *call.state;
    Surface* ds = call.depth;
    if (!ds || !ds->ByteSize()) return;
    const FormatInfo& info = GetFormatInfo(ds->GetFormat());
    // Only depth-class formats are used. 2-byte formats are D16, 24 depth bits give D24S8, and
    // anything else is D32.
    if (info.formatClass != FormatClass::Depth) return;
    DepthStencil& d = p.depth;
    d.kind =
        info.bytesPerPixel == 2 ? DepthKind::D16 : (info.depthBits == 24 ? DepthKind::D24S8 : DepthKind::D32);
    d.bits = ds->RasterBytes();
    d.pitch = int32_t(ds->Pitch());
    const bool depthEnabled = s.Get(RenderState::ZEnable) != 0;
    d.depthFunc = uint8_t(s.Get(RenderState::ZFunc));
    d.depthWrite = depthEnabled && s.Get(RenderState::ZWriteEnable) != 0;
    // A test that always passes and writes nothing leaves depth alone (the 2D
    // layer draws so): no depth work at all.
    d.depthTest = depthEnabled && (d.depthFunc != uint8_t(CompareFunc::Always) || d.depthWrite);
    // Bias values are float bits; non-finite ones become 0 before clamping.
    d.bias = ClampFloat(FiniteOr(BitsFloat(s.Get(RenderState::DepthBias)), 0), -1.0f, 1.0f);
    d.slopeBias = ClampFloat(FiniteOr(BitsFloat(s.Get(RenderState::SlopeScaleDepthBias)), 0), -1e6f, 1e6f);
    // Stencil is honoured only when the format has stencil bits.
    d.stencil = s.Get(RenderState::StencilEnable) != 0 && info.hasStencil;
    d.twoSided = s.Get(RenderState::TwoSidedStencilMode) != 0;
    d.front = {uint8_t(s.Get(RenderState::StencilFunc)), uint8_t(s.Get(RenderState::StencilFail)),
               uint8_t(s.Get(RenderState::StencilZFail)), uint8_t(s.Get(RenderState::StencilPass))};
    d.back = {uint8_t(s.Get(RenderState::CcwStencilFunc)), uint8_t(s.Get(RenderState::CcwStencilFail)),
              uint8_t(s.Get(RenderState::CcwStencilZFail)), uint8_t(s.Get(RenderState::CcwStencilPass))};
    d.ref = uint8_t(s.Get(RenderState::StencilRef));
    d.mask = uint8_t(s.Get(RenderState::StencilMask));
    d.writeMask = uint8_t(s.Get(RenderState::StencilWriteMask));
    if (!d.Active()) d.kind = DepthKind::None;
}

uint8_t FactorOr(uint32_t value, Blend fallback)
{
    // Blend factors outside 1..15 take the given default.
    return uint8_t(value >= 1 && value <= 15 ? value : uint32_t(fallback));
}

uint8_t OpOr(uint32_t value)
{
    // Blend ops outside 1..5 become Add.
    return uint8_t(value >= 1 && value <= 5 ? value : uint32_t(BlendOp::Add));
}

void ResolveBlend(const PipelineState& s, Program& p)
{
    BlendState& b = p.blend;
    b.enabled = s.Get(RenderState::AlphaBlendEnable) != 0;
    b.src = FactorOr(s.Get(RenderState::SrcBlend), Blend::One);
    b.dst = FactorOr(s.Get(RenderState::DestBlend), Blend::Zero);
    b.op = OpOr(s.Get(RenderState::BlendOp));
    // The "both" factors set the destination factor too.
    if (b.src == uint8_t(Blend::BothSrcAlpha))
        b.src = uint8_t(Blend::SrcAlpha), b.dst = uint8_t(Blend::InvSrcAlpha);
    if (b.src == uint8_t(Blend::BothInvSrcAlpha))
        b.src = uint8_t(Blend::InvSrcAlpha), b.dst = uint8_t(Blend::SrcAlpha);
    // Without separate alpha blending, alpha uses the colour factors and op, including the rewrite
    // above.
    b.srcAlpha = b.src, b.dstAlpha = b.dst, b.opAlpha = b.op;
    if (s.Get(RenderState::SeparateAlphaBlendEnable))
    {
        b.srcAlpha = FactorOr(s.Get(RenderState::SrcBlendAlpha), Blend::One);
        b.dstAlpha = FactorOr(s.Get(RenderState::DestBlendAlpha), Blend::Zero);
        b.opAlpha = OpOr(s.Get(RenderState::BlendOpAlpha));
    }
    b.factor = s.Get(RenderState::BlendFactor);
    // Only the low four write-enable bits are kept.
    b.writeMask = s.Get(RenderState::ColorWriteEnable) & 0xF;
}

} // namespace

std::shared_ptr<Program> ResolveProgram(const DrawCall& call, const std::vector<Counter>& counters)
{
    const PipelineState& s = *call.state;
    auto p = std::make_shared<Program>();
    ResolveColor(call, *p);
    ResolveDepth(call, *p);
    ResolveBlend(s, *p);
    // A zero write mask drops the colour target unless blending is enabled.
    if (p->blend.writeMask == 0 && !p->blend.enabled) p->color.kind = TargetKind::None;
    p->counters = counters;
    // With no target to draw into, no depth work and no counters to feed, there is no program.
    if (p->color.kind == TargetKind::None && !p->depth.Active() && counters.empty()) return nullptr;

    const Viewport& v = s.viewport;
    // The scissor starts as the viewport. It is then narrowed to the colour target, to the depth
    // target when depth is active, and to the scissor rectangle when that is enabled. For example,
    // an 800x600 viewport on a 640x480 target gives 640x480.
    Rect scissor{int32_t(v.x), int32_t(v.y), int32_t(v.x + v.width), int32_t(v.y + v.height)};
    if (call.target) scissor = Intersect(scissor, WholeRect(*call.target));
    if (p->depth.Active()) scissor = Intersect(scissor, WholeRect(*call.depth));
    if (s.Get(RenderState::ScissorTestEnable)) scissor = Intersect(scissor, s.scissor);
    p->scissor = scissor;
    if (IsEmpty(scissor)) return nullptr;

    p->flatShading = s.Get(RenderState::ShadeMode) == 1;
    p->specularAdd = s.Get(RenderState::SpecularEnable) != 0;
    p->usesSpecular = p->specularAdd;
    p->alphaTest = s.Get(RenderState::AlphaTestEnable) != 0;
    p->alphaFunc = uint8_t(s.Get(RenderState::AlphaFunc));
    p->alphaRef = uint8_t(s.Get(RenderState::AlphaRef));
    p->factor = s.Get(RenderState::TextureFactor);
    ResolveStages(call, *p);
    // Specular's four attributes go after every stage's coordinates, so this must follow
    // ResolveStages, which may also have set usesSpecular for a stage that reads it.
    if (p->usesSpecular)
    {
        p->layout.specular = p->layout.count;
        p->layout.count += 4;
    }
    // Routines are chosen last, once every field they depend on is set.
    ChooseRoutines(*p);
    return p;
}

} // namespace gfx::raster
