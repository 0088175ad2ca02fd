// The rush start's countdown: each world step takes the step time off; the
// steps it passes play their sound and tell the HUD; at zero the drivers go.
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/scene/krHeldScene.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "game/ai/krDriver.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "game/base/krRunningGame.h"
#include "game/modes/krRushStart.h"

#include <vector>

void krRushStart::RunCountdown(const krUpdateData& step)
{
    const float previous = countdown;
    countdown = previous - step.stepTime;
    if (!(previous > kIdleCountdown)) return;
    float prev = previous;
    if (Game().GetSettings().Get(u"SkipCountDown").GetInt(0) != 0 && countdown > 0.0f)
        prev = countdown = 0.0f;
    for (int32_t k = 3; k >= 1; --k)
        if (prev >= float(k) && countdown < float(k)) RunStep(k);
    // Once per countdown, also when a step lands exactly on zero and the next
    // one starts from there.
    if (prev >= 0.0f && countdown <= 0.0f && !startDone_)
    {
        startDone_ = true;
        RunStep(0);
        StartRace();
    }
}

void krRushStart::RunStep(int32_t k) const
{
    if (krAudio* audio = Game().GetAudio())
        audio->PlayTempSound(krString::Format(u"%d.WAV", k), EffectsVolumeGroup().GetVolume(), nullptr);
    if (krLuaHost* host = Game().GetScriptHost()) host->Runf(0, "HUD:StartEvent(%d)", k);
}

void krRushStart::StartRace()
{
    krScene* scene = GetOwnerScene();
    const krHeldScene held(scene);
    for (const int32_t id : std::vector<int32_t>(createdDrivers))
    {
        // Race drivers join the game's scene, the others this node's.
        krMessageReceiver* entity = krScene::GetEntity(scene, id);
        if (!entity && context) entity = krScene::GetEntity(context->GetScene(), id);
        if (entity && entity->IsKindOf(krDriver::ClassId)) static_cast<krDriver*>(entity)->Enable();
    }
    Fire(false);
}
