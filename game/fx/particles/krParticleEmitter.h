#pragma once
// The effect file's ParticleEmitter: while its effect runs it spawns
// particles at its rate, each placed by its shapes in its frame and handed,
// as a filled record, to the particle container its Container names.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krScene.h"
#include "game/fx/particles/krParticleContainer.h"
#include "game/fx/particles/krPoolEmitter.h"

class krParticleEmitter : public krPoolEmitter<krParticleContainer>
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

    explicit krParticleEmitter(krRunningGame& game) : krPoolEmitter(game) {}

    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    std::unique_ptr<krMessageReceiver> Clone() override { return std::make_unique<krParticleEmitter>(*this); }
    virtual void OnManualUpdate(const krManualUpdateData& update);

    float fadeCurve = 0.5f;
    // Each particle draws with an instance of its own of the container's
    // animated texture, at a random place in its first two seconds.
    bool animated = false;

private:
    // One spawn's record, the k-th particle of this update.
    krParticleRecord MakeRecord(const krMatrix33& rotation, int32_t k) const;
};
