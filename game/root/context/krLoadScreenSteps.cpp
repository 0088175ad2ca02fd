// The load screen's loading steps and its reports to the session.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krSteamLayer.h"
#include "engine/runtime/krEngine.h"
#include "game/base/messages/krSessionMessages.h"
#include "game/cardata/krCarCatalogue.h"
#include "game/fx/core/krEffectCache.h"
#include "game/root/context/krGameContext.h"
#include "game/root/context/krLoadScreen.h"
#include "game/root/layer/krGameLayer.h"

namespace
{
constexpr int32_t kGlobalEffectStep = 6;
constexpr int32_t kMissionStep = 1;
} // namespace

void krLoadScreen::RunGlobalStep(int32_t index)
{
    krGameLayer* layer = context_->gameLayer.get();
    if (index != kGlobalEffectStep || !layer || !layer->Scene) return;
    StartGlobalEffect(context_->MissionContext(), *layer->Scene, layer->WorldFile);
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
        context_->ReadMission(missions[i], rootIds_, true);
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
    // The host's own report goes to its own root alone: a client takes every
    // zero-pair report as the session's progress and would finish early.
    if (context_->IsServer() && context_->hostId != 0)
        SendP2PPacket(context_->localPlayerId, kHostTarget, krProgressMessage::ClassId, payload);
    else if (context_->hostId != 0)
        BroadcastP2PPacket(kHostTarget, krProgressMessage::ClassId, payload);
    else if (context_->clientScene && (!context_->udpClient || context_->udpClient->IsOpen()))
        context_->clientScene->Send(kHostTarget, krProgressMessage::ClassId, payload);
    else
        return; // a direct server reports through its own broadcast; a client without its server cannot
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
