// What the draws ask of a description: validation of a style's technique on
// the device, and the application of one fragment with its programs, render
// states, stencil reference and clip planes.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krPlane.h"
#include "engine/core/math/krTruncate.h"
#include "engine/video/shaders/krShaderDescription.h"
#include "engine/video/shaders/krShaderDevice.h"
#include "engine/video/shaders/krShaderParams.h"
#include "platform/gfx/Device.h"

#include <array>
#include <bit>
#include <cstring>

namespace
{

using gfx::RenderState;

// The two cull values that are swapped for a mirrored view; every other cull value passes through
// unchanged.
constexpr uint32_t kCullClockwise = 2;
constexpr uint32_t kCullCounterClockwise = 3;
constexpr uint32_t kCompareAlways = 8;
constexpr uint32_t kSeparateAlphaBlendCap = 0x20000;
// Minimum byte sizes checked by FloatsOf. A plane needs four floats and the view-projection entry
// needs 12; shorter entries are treated as absent.
constexpr int32_t kPlaneBytes = 16;
constexpr int32_t kViewProjBytes = 48;

// A device whose TestCooperativeLevel reports anything but Ok is treated as unavailable, so
// Validate does not test on it.
gfx::Device* OperationalDevice(krShaderDevice* video)
{
    gfx::Device* device = video ? video->GetDevice() : nullptr;
    return device && device->TestCooperativeLevel() == gfx::Result::Ok ? device : nullptr;
}

// The first technique of the level or, failing that, of each lower level; 0
// without one.
int32_t StartingTechnique(const krShaderStyle& style, int32_t detail)
{
    // Scans from the back, so among techniques of the same level the last one in file order wins.
    // With DetailID {1, 3, 3}, detail 3 gives 2, and detail 2 falls to level 1 and gives 0. Detail
    // 0 skips the loop.
    for (int32_t d = detail; d >= 1; --d)
        for (size_t t = style.Techniques.size(); t-- > 0;)
            if (style.Techniques[t].DetailID == d) return int32_t(t);
    return 0;
}

krShaderPass* ExactPass(krShaderTechnique& technique, int32_t passIndex)
{
    // Unlike PassFor, there is no fallback to the first pass: a technique without that Index
    // yields null.
    for (krShaderPass& pass : technique.Passes)
        if (pass.Index == passIndex) return &pass;
    return nullptr;
}

// The entry's first floats, when it holds that many bytes.
const float* FloatsOf(const krShaderParamEntry* entry, int32_t bytes)
{
    // Sizes are in bytes, so a request of 4 asks for one float.
    if (entry == nullptr || entry->GetData() == nullptr || entry->GetSize() < bytes) return nullptr;
    return static_cast<const float*>(entry->GetData());
}

uint32_t StencilReference(const krShaderFragment& fragment, krShaderParams* block, krBindingCache& cache)
{
    uint32_t ref = fragment.RefStencil;
    if (fragment.RefStencilID == kNoShaderParam || block == nullptr) return ref;
    // The cache holds one slot. It stores either an entry pointer as an integer or one of the
    // unresolved and missing markers, and it is resolved once per cache.
    if (cache.empty()) cache.resize(1, kBindingUnresolved);
    if (cache[0] == kBindingUnresolved)
    {
        krShaderParamEntry* entry = nullptr;
        if (block->FindById(fragment.RefStencilID, &entry) && entry)
            cache[0] = reinterpret_cast<uintptr_t>(entry);
        else
        {
            // Storing the missing marker means the absent constant is reported once per cache, not
            // on every draw.
            cache[0] = kBindingMissing;
            krConsoleHub::PrintfLevel2("Shader Constant %ls not found",
                                       krShaderParams::GetParamName(fragment.RefStencilID));
        }
    }
    if (cache[0] == kBindingMissing) return ref;
    const float* value = FloatsOf(reinterpret_cast<const krShaderParamEntry*>(cache[0]), 4);
    // When the parameter resolves, its first float, through TruncateToInt32, replaces the
    // fragment's fixed RefStencil.
    return value ? uint32_t(TruncateToInt32(*value)) : ref;
}

void SetStates(krShaderDevice& video, const krShaderFragment& f, uint32_t stencilRef)
{
    uint32_t cull = uint32_t(f.Culling);
    // When the device reports a mirrored view, clockwise and counter-clockwise culling swap.
    if (video.Mirrored())
    {
        if (cull == kCullClockwise)
            cull = kCullCounterClockwise;
        else if (cull == kCullCounterClockwise)
            cull = kCullClockwise;
    }
    // Every value goes through uint32_t. The float biases are passed as their bit patterns through
    // bit_cast, not converted to integers.
    const auto set = [&video](int32_t state, auto value)
    { video.SetRenderState(RenderState(state), uint32_t(value)); };
    set(22, cull);
    set(195, std::bit_cast<uint32_t>(f.ZBias));
    set(175, std::bit_cast<uint32_t>(f.ZSlopeBias));
    set(14, f.ZWrite);
    set(23, f.ZTest);
    set(168, f.ColorWriteMask);
    // Alpha testing is enabled only for a comparison other than kCompareAlways. Otherwise it is
    // disabled, and its function and reference are left as they were.
    if (uint32_t(f.AlphaTest) != kCompareAlways)
    {
        set(15, 1);
        set(25, f.AlphaTest);
        set(24, f.RefAlpha);
    }
    else
        set(15, 0);
    // Consecutive render states from the first one.
    const auto setRun = [&set](int32_t first, std::initializer_list<int32_t> values)
    {
        // setRun(53, {a, b, c, d}) sets states 53, 54, 55 and 56 to a, b, c and d, in that order.
        for (const int32_t value : values)
            set(first++, value);
    };
    if (f.StencilEnable)
    {
        set(52, 1);
        setRun(53, {f.StencilFail, f.StencilZFail, f.StencilPass, f.StencilTest});
        set(185, f.StencilEnable2 ? 1 : 0);
        // The second stencil set is written only when it is enabled; otherwise its states keep
        // their earlier values.
        if (f.StencilEnable2) setRun(186, {f.StencilFail2, f.StencilZFail2, f.StencilPass2, f.StencilTest2});
        // The reference passed in comes from StencilReference, so a bound parameter can override
        // the fragment's fixed value.
        setRun(57, {int32_t(stencilRef), f.StencilMask, f.StencilWriteMask});
    }
    else
        set(52, 0);
    if (f.AlphaBlend)
    {
        set(27, 1);
        set(19, f.SrcBlend);
        set(20, f.DestBlend);
    }
    else
        set(27, 0);
    // Separate alpha blending needs both the fragment's flag and the device's cap bit; without
    // either, it is disabled.
    if (f.SeperateAlphaBlend && (video.GetCaps().primitiveMiscCaps & kSeparateAlphaBlendCap) != 0)
    {
        set(206, 1);
        setRun(207, {f.SrcBlendAlpha, f.DestBlendAlpha, f.BlendOpAlpha});
    }
    else
        set(206, 0);
    set(171, f.BlendOp);
    // Stages 0 to 3 each take the matching entry of the fragment's four texture transform flags.
    for (int32_t stage = 0; stage < 4; ++stage)
        video.SetTextureStageState(stage, gfx::TextureStageState::TextureTransformFlags,
                                   uint32_t(f.TextureTransformFlags[size_t(stage)]));
}

void SetClipPlanes(krShaderDevice& video, const krShaderFragment& f, krShaderParams* block)
{
    // The id is looked up once, on the first call, and reused by every later call.
    static const uint32_t viewProjId = krShaderParams::IdOf(krString(u"ViewProj"));
    uint32_t mask = 0;
    // The block check sits in the loop condition, so a null block sets no planes and the enable
    // mask stays 0.
    for (size_t i = 0; i < f.ClipPlanes.size() && block; ++i)
    {
        krShaderParamEntry* plane = nullptr;
        krShaderParamEntry* viewProj = nullptr;
        block->FindById(f.ClipPlanes[i], &plane);
        block->FindById(viewProjId, &viewProj);
        const float* p = FloatsOf(plane, kPlaneBytes);
        const float* m = FloatsOf(viewProj, kViewProjBytes);
        // A plane or matrix that is too short is skipped and its bit left clear, so plane i keeps
        // slot i. Planes {ok, missing, ok} give the mask 0b101.
        if (p == nullptr || m == nullptr) continue;
        krMatrix34 transform;
        std::memcpy(transform.m, m, sizeof(transform.m));
        krPlane transformed;
        TransformPlane({p[0], p[1], p[2], p[3]}, transformed, transform);
        const float clip[4] = {transformed.a, transformed.b, transformed.c, transformed.d};
        video.GetDevice()->SetClipPlane(uint32_t(i), clip);
        mask |= 1u << i;
    }
    // Written even when the mask is 0, so planes enabled by an earlier fragment are turned off
    // when this one has none.
    video.SetRenderState(RenderState::ClipPlaneEnable, mask);
    video.SetRenderState(RenderState::PointSpriteEnable, 1);
    video.SetRenderState(RenderState::PointScaleEnable, 1);
}

} // namespace

// Checks the selected technique's flag first, then its exact pass's flag. Only when neither holds
// does it use the device, and then it starts at StartingTechnique, not at the selected technique.
bool krShaderDescription::Validate(int32_t style, int32_t& selected, int32_t passIndex, krShaderParams* block)
{
    if (style < 0 || size_t(style) >= Styles.size()) return false;
    krShaderStyle& s = Styles[size_t(style)];
    if (selected < 0 || size_t(selected) >= s.Techniques.size()) return false;
    if (s.Techniques[size_t(selected)].Valid) return true;
    if (const krShaderPass* pass = ExactPass(s.Techniques[size_t(selected)], passIndex); pass && pass->Valid)
        return true;
    gfx::Device* device = OperationalDevice(Device);
    if (device == nullptr) return false;

    int32_t t = StartingTechnique(s, Detail);
    for (;;)
    {
        krShaderPass* pass = ExactPass(s.Techniques[size_t(t)], passIndex);
        if (pass == nullptr || pass->Valid) break;
        // The flag is set before testing so the loop does not test this pass again; a failing
        // fragment clears it.
        pass->Valid = 1;
        for (size_t j = 0; j < pass->Fragments.size(); ++j)
        {
            // Each fragment gets fresh caches, so each trial resolves its bindings from scratch.
            krBindingCache vertex, pixel, stencil;
            uint32_t passes = 0;
            // Each fragment is applied for real and then checked with ValidateDevice. A missing
            // program or a failed check marks the pass invalid and ends the tests at that
            // fragment.
            if (!ApplyFragment(style, t, passIndex, int32_t(j), block, vertex, pixel, stencil) ||
                gfx::Failed(device->ValidateDevice(&passes)))
            {
                pass->Valid = 0;
                break;
            }
        }
        if (pass->Valid) break;
        // After a failure the next technique in file order is tried, whatever its detail level.
        if (size_t(t) + 1 < s.Techniques.size())
        {
            ++t;
            continue;
        }
        if (StrictValidation)
        {
            krConsoleHub::Printf("Shader '%ls', style '%ls' failed to validate", Path, s.Name);
            selected = -1;
            s.SelectedTechnique = -1;
            return false;
        }
        // With StrictValidation off, the last technique is accepted even though its pass failed.
        pass->Valid = 1;
        break;
    }
    // The whole technique becomes valid only if its other passes with fragments have already
    // validated.
    MarkTechniqueValid(s.Techniques[size_t(t)]);
    selected = t;
    s.SelectedTechnique = t;
    return true;
}

bool krShaderDescription::ApplyFragment(int32_t style, int32_t technique, int32_t passIndex, int32_t fragment,
                                        krShaderParams* block, krBindingCache& vertexCache,
                                        krBindingCache& pixelCache, krBindingCache& stencilCache)
{
    krShaderPass* pass = PassFor(style, technique, passIndex);
    if (pass == nullptr || fragment < 0 || size_t(fragment) >= pass->Fragments.size()) return false;
    return ApplyFragment(pass->Fragments[size_t(fragment)], block, vertexCache, pixelCache, stencilCache);
}

bool krShaderDescription::ApplyFragment(const krShaderFragment& f, krShaderParams* block,
                                        krBindingCache& vertexCache, krBindingCache& pixelCache,
                                        krBindingCache& stencilCache)
{
    krShaderDevice* video = Device;
    // Both programs are required. Without either, nothing is bound or set and the caller gets
    // false, which makes Validate reject the pass.
    if (f.VertexProgram == nullptr || f.PixelProgram == nullptr || video == nullptr || !video->GetDevice())
        return false;

    // Resolved first because the stencil reference is part of the comparison with the states
    // applied last time.
    const uint32_t stencilRef = StencilReference(f, block, stencilCache);
    f.VertexProgram->Apply(block, vertexCache);
    f.PixelProgram->Apply(block, pixelCache);
    video->FlushConstants();
    // Planes go to the device uncached: only without them may the states be skipped.
    const krShaderFragment::AppliedStates applied{
        video->StateMark(), stencilRef, video->Mirrored(),
        (video->GetCaps().primitiveMiscCaps & kSeparateAlphaBlendCap) != 0};
    const auto& last = f.Applied;
    // States are skipped only when the state mark, stencil reference, mirroring and cap bit all
    // match this fragment's last application.
    if (f.ClipPlanes.empty() && last.mark == applied.mark && last.stencilRef == applied.stencilRef &&
        last.mirrored == applied.mirrored && last.separateAlpha == applied.separateAlpha)
        return true;
    SetStates(*video, f, stencilRef);
    SetClipPlanes(*video, f, block);
    f.Applied = applied;
    // The mark is read again after the states are set, so the stored value includes this call's
    // own changes.
    f.Applied.mark = video->StateMark();
    return true;
}
