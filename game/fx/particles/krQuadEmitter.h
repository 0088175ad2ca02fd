#pragma once
// The effect file's QuadEmitter: while its effect runs it spawns quads at its
// rate, each placed by its shapes in its frame, turned about its own random
// roll axis and handed, as a filled record, to the quad container its
// Container names.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krScene.h"
#include "game/fx/particles/krPoolEmitter.h"
#include "game/fx/particles/krQuadContainer.h"

class krQuadEmitter : public krPoolEmitter<krQuadContainer>
{
    KR_CLASS(krQuadEmitter, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krQuadEmitter>& messages)
    {
        messages.Handle<krSceneAdd, &krQuadEmitter::OnSceneAdd>();
        messages.Handle<krSceneDel, &krQuadEmitter::OnSceneDel>();
        messages.Handle<krManualUpdate, &krQuadEmitter::OnManualUpdate>();
        messages.Handle<krUpdateOrientation, &krQuadEmitter::OnUpdateOrientation>();
        messages.Handle<krUpdateEffectVar, &krQuadEmitter::OnUpdateEffectVar>();
    }

    explicit krQuadEmitter(krRunningGame& game) : krPoolEmitter(game) {}

    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    std::unique_ptr<krMessageReceiver> Clone() override { return std::make_unique<krQuadEmitter>(*this); }
    virtual void OnManualUpdate(const krManualUpdateData& update);

    float fadeStart[2] = {};
    float fadeSpeed[2] = {};
    // Per axis, the range the random roll axis's component is scaled by.
    float rollScaleMin[4] = {1, 1, 1, 0};
    float rollScaleMax[4] = {1, 1, 1, 0};
    // Read and kept: quads are handed over without a texture instance of their own.
    bool animated = false;

private:
    krQuadRecord MakeRecord(const krMatrix33& rotation) const;
    // A random unit direction scaled per axis, then normalised; (0, 0, -1) when nothing is left.
    krVertex DrawRollAxis() const;
};
