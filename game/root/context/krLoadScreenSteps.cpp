// The load screen's loading steps and its reports to the session.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/net/krNetSessionStandIn.h"
#include "engine/net/krSteamLayer.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krSessionMessages.h"
#include "game/car/data/krCarCatalogue.h"
#include "game/fx/krEffectSystemStandIn.h"
#include "game/missions/krTrigger.h"
#include "game/root/context/krGameContext.h"
#include "game/root/context/krLoadScreen.h"
#include "game/root/layer/krGameLayer.h"

namespace
{
constexpr int32_t kGlobalEffectStep = 6;
constexpr int32_t kMissionStep = 1;

// "Misc\<level file less its extension>.xml", else the shared one.
krString GlobalEffectFile(const krString& levelFile)
{
    const std::u16string_view name = levelFile.View();
    const krString stem(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0));
    const krString levelEffects = krString::Format(u"Misc\\%ls.xml", stem);
    return FileExists(levelEffects) ? levelEffects : krString(u"Misc\\GlobalFX.xml");
}

// Every "FX\*.xml" in name order, made once as the cached definitions; the
// global effect owns them, outside the scene.
void PreloadEffects(krEffectSystem& global)
{
    krStringArray names;
    ListFiles(names, krString(u"FX\\*.xml"), true, true);
    for (const krString& name : names)
    {
        auto* effect = new krEffectSystem(name, true);
        EffectCache().Insert(name.Hash(), effect);
        global.children.push_back({effect, 0});
    }
}
} // namespace

void krLoadScreen::RunGlobalStep(int32_t index)
{
    krGameLayer* layer = context_->gameLayer.get();
    if (index != kGlobalEffectStep || !layer || !layer->Scene) return;
    EffectCache().Clear();
    EffectCache().preloadRequested = false;
    auto* global = new krEffectSystem(GlobalEffectFile(layer->WorldFile), false);
    if (layer->Scene->AddEntity(global) == 0)
    {
        delete global;
        return;
    }
    if (EffectCache().preloadRequested) PreloadEffects(*global);
}

void krLoadScreen::RunMissionStep(int32_t index)
{
    krGameLayer* layer = context_->gameLayer.get();
    if (index != kMissionStep || !layer) return;
    ListCarModels();
    // The level load below may replace the list; the files are read from a copy.
    const std::vector<krString> missions = layer->LoadedMissions;
    if (missions.empty()) return;
    rootIds_ = context_->LoadLevel(missions.front(), false, true, true);
    if (context_->IsClient()) context_->LoadFoliageAndMenuScript(rootIds_);
    for (size_t i = 1; i < missions.size(); ++i)
    {
        krTrigger::localFireOnLoad = 1;
        context_->ReadMission(missions[i], rootIds_);
        krTrigger::localFireOnLoad = 0;
    }
    // The level archive served the world and every mission file; it goes by
    // its own handle, whatever was mounted since.
    context_->UnmountLevelArchive();
    if (context_->GetEngine().GetVideo())
    {
        krVideo::ReleasePooledBuffers();
        context_->GetEngine().GetVideo()->ResetShaderBindings();
    }
}

void krLoadScreen::SendProgressReport() const
{
    // The report carries the progress of the last update.
    const uint8_t payload[1] = {uint8_t(int32_t(255.0f * progress_))};
    if (context_->hostId != 0)
        BroadcastP2PPacket(kHostTarget, krProgressMessage::ClassId, payload);
    else if (context_->clientScene)
        context_->clientScene->SendReliable(0, 0, kHostTarget, krProgressMessage::ClassId, payload);
    else
        return; // a direct server reports through its own broadcast
    krConsoleHub::Printf("Sending progress %.2f", progress_);
}

void krLoadScreen::SendCompletionReport() const
{
    const uint8_t payload[1] = {255};
    if (context_->hostId != 0)
    {
        BroadcastP2PPacket(kRootTarget, krProgressMessage::ClassId, payload);
        SendP2PPacket(context_->localPlayerId, kRootTarget, krProgressMessage::ClassId, payload);
    }
    else if (context_->serverScene)
        context_->serverScene->BroadcastReliable(kRootTarget, krProgressMessage::ClassId, payload);
}
