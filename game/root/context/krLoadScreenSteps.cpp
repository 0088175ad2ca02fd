// The load screen's loading steps and its reports to the session.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krReplication.h"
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
    // The world stands, but without its mission there is no level to show.
    refused_ = rootIds_.empty() && context_->IsLoadScreen(this);
    if (refused_)
        context_->RefuseMission(missions.front());
    else
    {
        if (context_->IsClient()) context_->LoadFoliageAndMenuScript(rootIds_);
        for (size_t i = 1; i < missions.size(); ++i)
            context_->ReadMission(missions[i], rootIds_, true);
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
    const krReplication& replication = context_->MissionContext().Replication();
    // The host's own report goes to its own root alone: a client takes every
    // zero-pair report as the session's progress and would finish early. A
    // direct server reports through its own broadcast; a direct client
    // without its server cannot report.
    if (context_->IsServer())
    {
        if (!replication.Reaches(krAudience::Own)) return;
        replication.Send(kHostTarget, krProgressMessage::ClassId, payload, krAudience::Own,
                         krReliability::Reliable);
    }
    else
    {
        const bool toServer =
            context_->clientScene && (!context_->udpClient || context_->udpClient->IsOpen());
        if (!replication.Reaches(krAudience::Authority, krOver::LobbyOnly) && !toServer) return;
        replication.Send(kHostTarget, krProgressMessage::ClassId, payload, krAudience::Authority,
                         krReliability::Reliable);
    }
    krConsoleHub::Printf("Sending progress %.2f", progress_);
}

void krLoadScreen::SendCompletionReport() const
{
    const uint8_t payload[1] = {255};
    // Over a lobby every peer tells the other side and its own root; a
    // direct server tells its clients.
    const krReplication& replication = context_->MissionContext().Replication();
    replication.Send(kRootTarget, krProgressMessage::ClassId, payload, krAudience::Session,
                     krReliability::Reliable, krOver::LobbyOnly);
    replication.Send(kRootTarget, krProgressMessage::ClassId, payload, krAudience::Own,
                     krReliability::Reliable);
    replication.Send(kRootTarget, krProgressMessage::ClassId, payload, krAudience::Clients,
                     krReliability::Reliable, krOver::DirectOnly);
}
