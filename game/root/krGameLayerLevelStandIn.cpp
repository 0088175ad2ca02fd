/*
 * Builds the game layer over a world scene and reports its Update, LoadStep, Restart and Step
 * calls to a watcher. The watcher lives in a function-local static, so SetGameLayerWatcher works
 * before any layer exists. The world calls back into Step once for each of its steps.
 */
#include "game/root/krGameLayerLevelStandIn.h"

#include "engine/net/krNetSessionStandIn.h"
#include "engine/runtime/krEngine.h"
#include "game/missions/krMissionStandIn.h"
#include "game/root/krGameContext.h"
#include "game/root/krReplay.h"
#include "game/root/krReplayRecorder.h"

namespace
{
krGameLayerWatcher& GameLayerWatcher()
{
    static krGameLayerWatcher watcher;
    return watcher;
}

void TellGameLayer(std::string_view call, float dt)
{
    // Calling an empty std::function throws, so the empty default is tested first.
    if (GameLayerWatcher()) GameLayerWatcher()(call, dt);
}

// The world's first entities take ids from here.
constexpr uint32_t kFirstWorldEntityId = 1000;
} // namespace

krGameLayer::krGameLayer(krGameContext* context, const krString& worldFile, const krString& missionPath,
                         bool fastLoad)
    : krGameLayerStandIn(context->GetEngine()), Context(context), MissionName(missionPath),
      WorldFile(worldFile)
{
    PreCacheListeners.AddMessageId(krTriggerPreCache::ClassId);
    World = std::make_unique<krWorldScene>(this, context->GetEngine().GetVideo() == nullptr);
    WorldParams = &World->params;
    World->step = [this](float stepLength) { Step(stepLength); };
    (void)fastLoad;
    Scene = context->GetScene();
    if (Scene)
    {
        Scene->SetNextEntityId(kFirstWorldEntityId);
        Scene->AddListener(&PreCacheListeners);
    }
}

void krGameLayer::Update(float dt)
{
    krGameLayerStandIn::Update(dt);
    TellGameLayer("Update", dt);
}

float krGameLayer::LoadStep()
{
    // Loaded is set before returning, so the loop in krLoadScreen::Finish ends after a single
    // call.
    Loaded = true;
    TellGameLayer("LoadStep", 0.0f);
    return 1.0f;
}

void krGameLayer::Restart()
{
    TellGameLayer("Restart", 0.0f);
}

void krGameLayer::Step(float stepLength)
{
    // Entities queued since the last step join the scene before the replay player advances and
    // before the watcher hears the step; the recorder counts the step's time last.
    if (krNetScene* scene = Context->GetScene()) scene->FlushPendingAdds();
    if (Context->replayPlayer) Context->replayPlayer->Advance(stepLength);
    TellGameLayer("Step", stepLength);
    if (Context->replayRecorder) Context->replayRecorder->AddTime(stepLength);
}

void SetGameLayerWatcher(krGameLayerWatcher watcher)
{
    GameLayerWatcher() = std::move(watcher);
}
