/*
 * Publishes fixed and per-frame matrices into the world's shader parameter block. The constructor
 * adds all five parameters and sets the three fixed ones. OnUpdate asks the entity that handles
 * the track-direction query for the race direction, and advances the arrow phase when animation is
 * on. At each main view, OnRender writes the shadow-map matrix from the world's bounding box, but
 * only when its extents are positive, and writes the arrow matrix from the direction and the
 * phase.
 */
#include "game/fx/environment/krRenderUtils.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/scene/krScene.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krTrackDirectionQuery.h"
#include "game/world/krWorldStepper.h"

#include <cmath>

namespace
{
// Half a texel of a 1024-texel map past the centre.
constexpr float kShadowMapBias = 0.50048828125f;

// The first three rows of the identity, as a 3 by 4 matrix.
constexpr float kRenderUtilsIdentity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
constexpr float kScaleBias[4][4] = {{0.5f, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, 0, 0}, {0.5f, 0.5f, 1, 1}};
constexpr float kFakeScaleBias[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}};

uint32_t AddRenderUtilsMatrix(krShaderParams& params, const char16_t* name)
{
    // The block keeps its own copy: the values outlive this object.
    return params.AddParam(krString(name), krShaderParamMatrix, true, true);
}
} // namespace

krRenderUtils::krRenderUtils(krRunningGame& game, krGameLayer*, krShaderParams* params)
    : game_(game), params_(params)
{
    if (!params_) return;
    params_->SetMatrix34(AddRenderUtilsMatrix(*params_, u"Identity"), &kRenderUtilsIdentity[0][0]);
    params_->SetMatrix44(AddRenderUtilsMatrix(*params_, u"ScaleBiasMatrix"), &kScaleBias[0][0]);
    params_->SetMatrix44(AddRenderUtilsMatrix(*params_, u"FakeScaleBiasMatrix"), &kFakeScaleBias[0][0]);
    // Read only once, here; later changes to the setting have no effect.
    arrowAnimation_ = game.GetSettings().Get(u"TrackArrowAnimation").GetInt(0) != 0;
    trackArrowId_ = AddRenderUtilsMatrix(*params_, u"TrackArrowMatrix");
    shadowMapId_ = AddRenderUtilsMatrix(*params_, u"ShadowMapMatrix");
}

void krRenderUtils::OnUpdate(const krUpdateData& step)
{
    if (krScene* scene = GetOwnerScene())
        if (krMessageReceiver* finish = scene->FindEntityHandling(krGetTrackDirection::ClassId))
        {
            // Stays at 1 if the handler leaves it unchanged.
            int32_t direction = 1;
            finish->HandleMessage(krGetTrackDirection::ClassId, &direction, int32_t(sizeof(direction)), 0, 0);
            arrowDirection_ = float(direction);
        }
    if (!arrowAnimation_) return;
    const float x = arrowPhase_ + step.stepTime;
    // Only the fractional part is kept: a phase of 0.9 plus a step of 0.25 gives 1.15, stored as
    // 0.15.
    arrowPhase_ = x - std::trunc(x);
}

void krRenderUtils::ComputeShadowMapMatrix(const float c[3], const float e[3], float out[3][4])
{
    // For a centre x of 0 and a half extent of 500, u = x/1000 + 0.50048828125, so x = -500 gives
    // about 0.0005 and x = 500 gives about 1.0005. The v row does the same with z negated, and the
    // w row maps y to [-0.5, 0.5] with no bias.
    const float u[4] = {0.5f / e[0], 0.0f, 0.0f, kShadowMapBias - 0.5f * c[0] / e[0]};
    const float v[4] = {0.0f, 0.0f, -0.5f / e[2], -kShadowMapBias + 0.5f * c[2] / e[2]};
    const float w[4] = {0.0f, 0.5f / e[1], 0.0f, -0.5f * c[1] / e[1]};
    for (int i = 0; i < 4; ++i)
    {
        out[0][i] = u[i];
        out[1][i] = v[i];
        out[2][i] = w[i];
    }
}

void krRenderUtils::OnRender(const krRenderContext& payload)
{
    if (payload.pass != 0 || payload.style != 0 || !params_) return;
    const krWorldStepper* world = game_.GetWorld();
    // A box without extent (no level read yet) would divide by zero.
    if (world && world->worldBounds[4] > 0.0f && world->worldBounds[5] > 0.0f && world->worldBounds[6] > 0.0f)
    {
        float shadowMap[3][4];
        // The bounds hold the centre at indices 0 to 2 and the half extents at 4 to 6.
        ComputeShadowMapMatrix(&world->worldBounds[0], &world->worldBounds[4], shadowMap);
        params_->SetMatrix34(shadowMapId_, &shadowMap[0][0]);
    }
    // The direction and the phase sit in the first row; the rest is identity.
    const float arrows[3][4] = {{arrowDirection_, 0, arrowPhase_, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    params_->SetMatrix34(trackArrowId_, &arrows[0][0]);
}
