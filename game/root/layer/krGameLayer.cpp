/*
 * Builds, resets and tears down a game layer. The constructor sets which phase messages each
 * listener list takes, then gives the world callbacks that reach back into the layer, its session
 * and its level nets, and sets the world up. The destructor undoes this in an order that keeps
 * those callbacks and the scheduler valid while the parts that use them go. Restart and ResetWorld
 * send reset and destroy messages to snapshots of their lists inside a scene iteration. A
 * process-wide watcher function, empty by default, hears named calls for tests.
 */
#include "game/root/layer/krGameLayer.h"
#include "engine/app/program/krEngineServices.h"

#include "editor/krEditorGame.h"
#include "editor/shell/krMissionEditor.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScheduler.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/viewray/krViewRay.h"
#include "engine/vscript/framework/krScriptStage.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/missions/krTriggerMessages.h"
#include "game/root/layer/krLayerSession.h"
#include "game/root/layer/krWorldIndexedClasses.h"
#include "viscompiler/krVisCommands.h"

namespace
{
krGameLayerWatcher& GameLayerWatcher()
{
    // A function-local static, built on first use, so setting or calling the watcher never depends
    // on static initialization order.
    static krGameLayerWatcher watcher;
    return watcher;
}

bool CastViewRay(krViewRay* ray, const krVertex& start, const krVertex& direction, float length,
                 krVisRayHit& hit)
{
    // False when no ray exists yet or the cast finds nothing; hit is written only on a hit.
    if (!ray) return false;
    ray->Set(start, direction);
    ray->targetGeometry = nullptr;
    if (!ray->Cast(length)) return false;
    hit = {ray->hitPosition, ray->hitNormal, ray->closestDistance};
    return true;
}
} // namespace

void TellGameLayerWatcher(std::string_view call, float dt)
{
    if (GameLayerWatcher()) GameLayerWatcher()(call, dt);
}

void SetGameLayerWatcher(krGameLayerWatcher watcher)
{
    GameLayerWatcher() = std::move(watcher);
}

krPropertyTable& krGameLayer::GetSettings() const
{
    return Services().Settings();
}

const krEngineServices& krGameLayer::Services() const
{
    return Context ? Context->Services() : ProgramServices();
}

krGameLayer::krGameLayer(krLayerSession* context, const krString& worldFile, const krString& missionPath,
                         bool fastLoad)
    : Context(context), MissionName(missionPath), WorldFile(worldFile), engine_(context->GetEngine())
{
    InputListeners.AddMessageId(krUserInput::ClassId);
    InputListeners.AddMessageId(krPreUpdate::ClassId);
    InputListeners.AddMessageId(krPreStepUpdate::ClassId);
    UpdateListeners.AddMessageId(krUpdate::ClassId);
    UpdateListeners.AddMessageId(krPostUpdate::ClassId);
    UpdateListeners.SetDeferDeletes(true);
    ResetListeners.AddMessageId(krGameReset::ClassId);
    TriggerDestroyListeners.AddMessageId(krTriggerDestroy::ClassId);
    PreCacheListeners.AddMessageId(krTriggerPreCache::ClassId);
    FinalUpdateListeners.AddMessageId(krFinalUpdate::ClassId);
    RenderListeners.AddMessageId(krPreRender::ClassId);
    RenderListeners.AddMessageId(krPostRender::ClassId);

    SetFlag(krMLPFlag::SkipEngineInput, true);
    Loaded = false;
    SetName(krString(u"Game"));
    RegisterCommands();

    // Fast loading only chooses how the context loads; a world without a video
    // device has nothing to render with.
    (void)fastLoad;
    const bool noRender = engine_.GetVideo() == nullptr;
    Scheduler = std::make_unique<krScheduler>();
    ScriptStage = std::make_unique<krScriptStage>(*Scheduler, this);
    krWorldStepTargets targets;
    targets.engine = &engine_;
    // These callbacks capture this, so the world must not call them once the layer is gone; the
    // destructor resets World before the nets and ray they read.
    targets.sessionScene = [this] { return Context->GetScene(); };
    targets.gameScene = &Scene;
    targets.worldFile = [this] { return WorldFile; };
    targets.visCommands = [this](krRacingScene& scene)
    { RegisterVisCommands(scene, Context->MissionContext()); };
    targets.storeLevelNets = [this](std::unique_ptr<krLevelNets> nets) { LevelNets = std::move(nets); };
    targets.trafficNet = [this]() -> const krCarNet* { return LevelNets ? LevelNets->TrafficNet : nullptr; };
    targets.carNet = [this](int32_t which) -> const krCarNet*
    {
        if (!LevelNets) return nullptr;
        // Index 0 picks the traffic net and any other value the car net; both are null until nets
        // are stored.
        return which == 0 ? LevelNets->TrafficNet : LevelNets->CarNet;
    };
    targets.playerCamera = [this]() -> const krCamera* { return GetPlayerCamera(0); };
    targets.viewProbe =
        [this](const krVertex& start, const krVertex& direction, float length, krVisRayHit& hit)
    { return CastViewRay(ViewRay.get(), start, direction, length, hit); };
    targets.isPlayerCamera = [this](const krCamera* camera)
    {
        return camera && camera->IsKindOf(krEntityCamera::ClassId) &&
               IsPlayerCamera(static_cast<const krEntityCamera*>(camera));
    };
    targets.listeners = {&InputListeners, &UpdateListeners,         &FinalUpdateListeners, &RenderListeners,
                         &ResetListeners, &TriggerDestroyListeners, &PreCacheListeners};
    targets.indexedClasses = WorldIndexedClasses();
    targets.inputListeners = &InputListeners;
    targets.updateListeners = &UpdateListeners;
    targets.finalUpdateListeners = &FinalUpdateListeners;
    targets.scheduler = Scheduler.get();
    targets.receiveNetwork = [this] { Context->ReceiveNetwork(); };
    targets.flushNetwork = [this] { Context->FlushNetwork(); };
    targets.advancePlayback = [this](float stepLength)
    {
        Context->AdvanceReplay(stepLength);
        TellGameLayerWatcher("Step", stepLength);
    };
    targets.advanceRecording = [this](float stepLength) { Context->AdvanceRecording(stepLength); };
    World = std::make_unique<krWorldScene>(Context->MissionContext(), this, noRender, targets);
    // WorldParams and PhysicsWorld point into the world, so they stay valid only as long as World
    // does.
    WorldParams = &World->params;
    PhysicsWorld = &World->physicsWorld;
    World->SetUp(noRender);

    ViewRay = std::make_unique<krViewRay>();
    Paused = false;
    DriverLaunched = false;
    LevelNets.reset();
    Context->ForgetDecalRenderer();
}

krGameLayer::~krGameLayer()
{
    // Nodes the editor makes from now on belong to no game.
    if (Context && CurrentGameLayerOrNull() == &Context->MissionContext()) SetCurrentGameLayer(nullptr);
    MissionEditor.reset();
    // The script stage was built on *Scheduler, so it goes first; the scheduler itself is reset
    // last.
    ScriptStage.reset();
    if (Scene)
    {
        // Every entity goes, the slot cameras too; the replay objects stay,
        // since the context keeps them past the level. By id: an entity can
        // take parts of its own with it, which then must not be met again.
        std::vector<krMessageReceiver*> entities;
        Scene->GetEntitiesHandling(entities, 0);
        std::vector<int32_t> ids;
        for (krMessageReceiver* entity : entities)
            if (!Context->IsReplayEntity(entity)) ids.push_back(entity->GetEntityId());
        for (int32_t id : ids)
            Scene->DeleteEntityById(id, true);
        for (krListenerList* list :
             {&InputListeners, &UpdateListeners, &FinalUpdateListeners, &RenderListeners, &ResetListeners,
              &TriggerDestroyListeners, &PreCacheListeners})
            Scene->RemoveListener(list);
    }
    World.reset();
    LevelNets.reset();
    ViewRay.reset();
    engine_.RemoveMLP(this);
    // Removed from the stack first, then cleared as current if it still is, so the engine is not
    // left pointing at a destroyed process.
    if (engine_.GetCurrentMLP() == this) engine_.SetMLP(nullptr, true);
    if (krAudio* audio = engine_.GetAudio()) audio->OnGameReset();
    Scheduler.reset();
}

void krGameLayer::Enter()
{
    SetCover(1.5f);
}

void krGameLayer::Leave()
{
    engine_.SetSmoothCount(1);
}

float krGameLayer::LoadStep()
{
    World->BuildSceneFromLevel();
    // The whole level is built in one call, so the progress answered is always 1.
    Loaded = true;
    TellGameLayerWatcher("LoadStep", 0.0f);
    return 1.0f;
}

void krGameLayer::Restart()
{
    std::vector<krMessageReceiver*> resetSnapshot;
    std::vector<krMessageReceiver*> destroySnapshot;
    TellGameLayerWatcher("Restart", 0.0f);
    ResetWorld(resetSnapshot, destroySnapshot);
    if (Scene)
    {
        // Ends the iteration that ResetWorld began, and only then flushes the deletions its
        // messages asked for, once no snapshot is in use.
        Scene->EndIteration();
        Scene->FlushPendingDeletes();
    }
    // With the TexDump setting non-zero, video resource statistics are printed after each restart.
    if (GetSettings().Get(u"TexDump").GetInt(0) != 0)
        if (krVideo* video = engine_.GetVideo()) video->PrintResourceStats(1);
}

void krGameLayer::ResetWorld(std::vector<krMessageReceiver*>& resetSnapshot,
                             std::vector<krMessageReceiver*>& destroySnapshot)
{
    DriverLaunched = false;
    // Snapshots are taken before any message goes out, so handlers that join or leave a list do
    // not change who is told in this pass.
    resetSnapshot = ResetListeners.GetMembers();
    destroySnapshot = TriggerDestroyListeners.GetMembers();
    // Deletions from here on wait for Restart's flush, so the snapshots stay valid.
    if (Scene) Scene->BeginIteration();
    for (krMessageReceiver* entity : resetSnapshot)
    {
        krSignalData unused;
        entity->HandleMessage(krGameReset::ClassId, &unused, int32_t(sizeof(unused)), 0, 0);
    }
    // Every reset listener hears krGameReset before any destroy listener hears krTriggerDestroy;
    // the destroy record is a single zero byte.
    for (krMessageReceiver* entity : destroySnapshot)
    {
        uint8_t unused = 0;
        entity->HandleMessage(krTriggerDestroy::ClassId, &unused, 1, 0, 0);
    }
    World->ClearVisibility();
    // A replay restarts the level in this world with the generator seeded as
    // the recording began: the solver takes its seed again as a new world would.
    if (PhysicsWorld) PhysicsWorld->ReseedSolver();
    if (krAudio* audio = engine_.GetAudio()) audio->OnGameReset();
}
