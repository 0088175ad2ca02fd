/*
 * Implements the non-template half of the textured ring renderers: making buffers and shader
 * entries, loading the texture and shader, culling a ballistic record against the frustum, and
 * drawing the texture runs that the template's RenderRing collects. Each slot is a quad of four
 * vertices, drawn through the six indices below.
 */
#include "game/fx/particles/krTexturedRing.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/video/krVideo.h"
#include "game/base/krGameServices.h"
#include "game/camera/krCamera.h"

namespace
{
// Corners 0, 1, 2 and 1, 3, 2 of a slot's quad.
constexpr uint32_t kTexturedRingQuad[6] = {0, 1, 2, 1, 3, 2};
} // namespace

bool krBallisticSphereVisible(const krCamera& camera, const float* position, const float* velocity,
                              const float* acceleration, float radius, float age)
{
    krVertex at;
    float* p = &at.x;
    // Position at that age under constant acceleration, p + v*t + a*t*t/2; for example p 0, v 2, a
    // -4 and t 1 give 0.
    for (int axis = 0; axis < 3; ++axis)
        p[axis] = position[axis] + velocity[axis] * age + 0.5f * acceleration[axis] * age * age;
    for (int i = 0; i < 6; ++i)
    {
        const krFrustumPlane& plane = camera.planes[i];
        // The negated test also rejects a NaN plane distance, so a record with a non-finite
        // position counts as out of view.
        if (!(Dot(plane.normal, at) - plane.distance > -radius)) return false;
    }
    return true;
}

float krHalfSizeRadius(const float halfSize[2])
{
    // Takes the square root as the reciprocal of the fast inverse square root; half sizes 3 and 4
    // give about 5.
    return 1.0f / krFastInverseSqrt(halfSize[0] * halfSize[0] + halfSize[1] * halfSize[1]);
}

krTexturedRingBase::krTexturedRingBase(const char* kind, const krGameServices& game)
    : geometry_(4, kTexturedRingQuad), game_(game), kind_(kind)
{
}

krTexturedRingBase::~krTexturedRingBase() = default;

void krTexturedRingBase::CreateRing(bool taken, int32_t count, const std::vector<krVertexElement>& layout,
                                    int32_t stride, const krString& name)
{
    // Only the first refusal of each renderer is logged, so repeated InitRing calls don't flood
    // the console; the buffers are still made, with zero slots.
    if (!taken && !refusalLogged_)
    {
        refusalLogged_ = true;
        krConsoleHub::Printf("^1%s pool of %d refused: 2 to %d", kind_, count, kMaxSlots);
    }
    // A refused count creates the geometry with 0 slots instead of count.
    geometry_.Create(game_.GetVideo(), layout, stride, taken ? count : 0, name);
    tex0Param_ = AddParam(krString(u"Tex0"), krShaderParamTexture, false, false);
    timeParam_ = AddParam(krString(u"EffectTime"), krShaderParamFloat, false, false);
}

void krTexturedRingBase::SetTexture(const krString& name)
{
    LoadTextureParam(name, defaultTexture_, tex0Param_, u"Tex0");
}

void krTexturedRingBase::LoadTextureParam(const krString& name, krTextureRef& held, uint32_t& param,
                                          const char16_t* paramName)
{
    krVideo* video = game_.GetVideo();
    if (!video) return;
    krTexture* loaded = video->LoadTexture(name);
    // Reset only on a different pointer, so loading the same texture again leaves the held
    // reference untouched.
    if (loaded != held.Get()) held.Reset(loaded);
    // Adds the texture entry on first use, when it does not exist yet.
    if (param == kNoShaderParam) param = AddParam(krString(paramName), krShaderParamTexture, false, false);
    SetTexture(param, held.Get());
}

void krTexturedRingBase::SetShader(const krString& name)
{
    krVideo* video = game_.GetVideo();
    if (!video) return;
    krShader* loaded = video->LoadShader(name, krPropertyTable());
    if (loaded != shader_.get()) shader_.reset(loaded);
    // Makes this block the shader's parent, so the shader reads Tex0 and EffectTime from it.
    if (shader_) shader_->SetParent(this);
}

void krTexturedRingBase::DrawRuns(const krRenderContext& pass, float seconds)
{
    krVideo* video = game_.GetVideo();
    // Returns with nothing drawn when there is no device or the geometry was never made.
    if (!video || !geometry_.IsReady()) return;
    // EffectTime is set once, before binding, and shared by all runs; only Tex0 changes between
    // the draws.
    SetFloat(timeParam_, seconds);
    geometry_.Bind(*video, shader_.get(), pass);
    for (const krRenderBatch& run : batches_)
    {
        SetTexture(tex0Param_, run.texture);
        geometry_.DrawSlots(*video, run.firstSlot, run.count);
    }
}
