#pragma once
// The effect file's ScreenParticleEmitter: once "HitID" names the car of a
// local player, it spawns particles at its rate over that player's view,
// into the screen-particle container its Container names.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/core/krXmlElementHandler.h"
#include "game/fx/particles/krEmitterLook.h"
#include "game/fx/particles/krEmitterSpawn.h"
#include "game/fx/particles/krScreenParticleContainer.h"

#include <cstdint>

class krRunningGame;

class krScreenParticleEmitter : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krScreenParticleEmitter, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krScreenParticleEmitter>& messages)
    {
        messages.Handle<krSceneAdd, &krScreenParticleEmitter::OnSceneAdd>();
        messages.Handle<krSceneDel, &krScreenParticleEmitter::OnSceneDel>();
        messages.Handle<krManualUpdate, &krScreenParticleEmitter::OnManualUpdate>();
        messages.Handle<krUpdateEffectVar, &krScreenParticleEmitter::OnUpdateEffectVar>();
    }

    // Follows the players of that game.
    explicit krScreenParticleEmitter(krRunningGame& game) : game_(game) {}

    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    // Every setting; the accumulator at 0.
    std::unique_ptr<krMessageReceiver> Clone() override;

    virtual void OnSceneAdd();
    virtual void OnSceneDel() {}
    virtual void OnManualUpdate(const krManualUpdateData& update);
    virtual void OnUpdateEffectVar(const krUpdateEffectVarData& data);

    // Colours, roll, growth and lifetime; the size is read as Width and
    // Height, and gravity means nothing on a screen.
    krEmitterLook look;
    // The spawn rectangle's width and height and its centre.
    float spawnSize[2] = {};
    float offset[2] = {};
    float fadeStart[2] = {};
    float fadeLength[2] = {};
    krString containerName;
    // The local player slot whose view gets the particles; -1 for none yet.
    int32_t playerSlot = -1;
    krEmitterSpawn spawn;

private:
    void ReadChild(const char* name, const char** attributes);
    krScreenParticleRecord MakeRecord() const;

    krRunningGame& game_;
};
