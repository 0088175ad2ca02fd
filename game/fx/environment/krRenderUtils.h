#pragma once
// The shared render matrices of a loaded world, published in the world's
// shader parameter block for shader descriptions to name: "Identity",
// "ScaleBiasMatrix" and "FakeScaleBiasMatrix" once, "ShadowMapMatrix" (world
// positions into the level-wide shadow map) and "TrackArrowMatrix" (the
// texture transform of the track arrows) at every main view. The arrows take
// the race's direction from its finish line and, with "TrackArrowAnimation"
// on, scroll one cycle per second of game time. Main thread.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krPhaseMessages.h"

#include <cstdint>

class krGameLayer;
class krRunningGame;
class krShaderParams;

class krRenderUtils : public krMessageReceiver
{
    KR_CLASS(krRenderUtils, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krRenderUtils>& messages)
    {
        messages.Handle<krUpdate, &krRenderUtils::OnUpdate>();
        messages.Handle<krRender, &krRenderUtils::OnRender>();
    }

    // The block is the world's and outlives this object; the level box is
    // that game's.
    krRenderUtils(krRunningGame& game, krGameLayer* layer, krShaderParams* params);

    virtual void OnUpdate(const krUpdateData& step);
    // Only the main view (pass 0, the default style) republishes.
    virtual void OnRender(const krRenderContext& payload);

    // Rows of three floats and a constant term; the level box gives the value.
    static void ComputeShadowMapMatrix(const float centre[3], const float halfExtents[3], float out[3][4]);

    float GetArrowDirection() const { return arrowDirection_; }
    float GetArrowPhase() const { return arrowPhase_; }

private:
    krRunningGame& game_;
    krShaderParams* params_;
    uint32_t shadowMapId_ = 0;
    uint32_t trackArrowId_ = 0;
    bool arrowAnimation_ = false;
    float arrowDirection_ = 1.0f;
    float arrowPhase_ = 0.0f;
};
