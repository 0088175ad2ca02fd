#pragma once
// The effect file's QuadEmitter: while its effect runs it spawns quads at its
// rate, each placed by its shapes in its frame, turned about its own random
// roll axis and handed, as a filled record, to the quad container its
// Container names.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/core/krXmlElementHandler.h"
#include "game/fx/particles/krEmitterLook.h"
#include "game/fx/particles/krEmitterSpawn.h"

#include <cstdint>

struct krQuadRecord;

class krQuadEmitter : public krMessageReceiver, public krXmlElementHandler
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

    krQuadEmitter() = default;
    // Every setting and the placement; shapes cloned, the accumulator at 0.
    krQuadEmitter(const krQuadEmitter& other);
    krQuadEmitter& operator=(const krQuadEmitter&) = delete;

    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    krMessageReceiver* Clone() override { return new krQuadEmitter(*this); }

    virtual void OnSceneAdd();
    virtual void OnSceneDel() {}
    virtual void OnManualUpdate(krManualUpdateData* update);
    virtual void OnUpdateOrientation(krUpdateOrientationData* data);
    virtual void OnUpdateEffectVar(krUpdateEffectVarData* data);

    krEmitterLook look;
    float fadeStart[2] = {};
    float fadeSpeed[2] = {};
    // Per axis, the range the random roll axis's component is scaled by.
    float rollScaleMin[4] = {1, 1, 1, 0};
    float rollScaleMax[4] = {1, 1, 1, 0};
    // Read and kept: the pool stand-in has no texture to animate.
    bool animated = false;
    krEmitterSpawn spawn;
    krEmitterPlacement placement;
    krString containerName;

private:
    void ReadChild(const char* name, const char** attributes);
    krQuadRecord MakeRecord(const krMatrix33& rotation) const;
    // A random unit direction scaled per axis, then normalised; (0, 0, -1) when nothing is left.
    krVertex DrawRollAxis() const;
};
