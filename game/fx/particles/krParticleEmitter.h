#pragma once
// The effect file's ParticleEmitter: while its effect runs it spawns
// particles at its rate, each placed by its shapes in its frame and handed,
// as a filled record, to the particle container its Container names.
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

struct krParticleRecord;

class krParticleEmitter : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krParticleEmitter, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krParticleEmitter>& messages)
    {
        messages.Handle<krSceneAdd, &krParticleEmitter::OnSceneAdd>();
        messages.Handle<krSceneDel, &krParticleEmitter::OnSceneDel>();
        messages.Handle<krManualUpdate, &krParticleEmitter::OnManualUpdate>();
        messages.Handle<krUpdateOrientation, &krParticleEmitter::OnUpdateOrientation>();
        messages.Handle<krUpdateEffectVar, &krParticleEmitter::OnUpdateEffectVar>();
    }

    krParticleEmitter() = default;
    // Every setting and the placement; shapes cloned, the accumulator at 0.
    krParticleEmitter(const krParticleEmitter& other);
    krParticleEmitter& operator=(const krParticleEmitter&) = delete;

    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    krMessageReceiver* Clone() override { return new krParticleEmitter(*this); }

    virtual void OnSceneAdd();
    virtual void OnSceneDel() {}
    virtual void OnManualUpdate(krManualUpdateData* update);
    virtual void OnUpdateOrientation(krUpdateOrientationData* data);
    virtual void OnUpdateEffectVar(krUpdateEffectVarData* data);

    krEmitterLook look;
    float fadeCurve = 0.5f;
    krEmitterSpawn spawn;
    krEmitterPlacement placement;
    krString containerName;

private:
    void ReadChild(const char* name, const char** attributes);
    // One spawn's record, the k-th particle of this update.
    krParticleRecord MakeRecord(const krMatrix33& rotation, int32_t k) const;
};
