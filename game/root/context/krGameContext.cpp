/*
 * Owns the session's runtime pieces: the networked scenes built from whichever direct connections
 * exist, the replay player and recorder living in them, the level archive and the loading screens.
 * CreateNetSessions rebuilds the scenes and passes the old ones to FreeScenes, which rescues a
 * playing replay before each scene is destroyed. The peer-role predicates use the Steam ids when
 * hostId is nonzero and otherwise look at udpServer and udpClient.
 */
#include "game/root/context/krGameContext.h"

#include "engine/app/commands/krAppSettings.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krPackedFileSystem.h"
#include "engine/menu/krMenu.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "game/modes/krPoliceManager.h"
#include "game/root/context/krLoadScreen.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/replay/krReplay.h"
#include "game/root/replay/krReplayRecorder.h"

namespace
{
// The menu manager's enabled flag; false without a menu.
bool MenusEnabled()
{
    const std::unique_ptr<krMenu>& menu = krAppSettings::Global().currentMenu;
    return menu && menu->enabled;
}
} // namespace

krGameContext::krGameContext() : krGameContext(ProgramServices().Engine()) {}

// pendingFlag points at the program-wide LevelLoadPending byte and is cleared here, so a new
// context starts with no deferred load even if one was left set. menusEnabled is sampled once, at
// construction.
krGameContext::krGameContext(krEngine& engine)
    : pendingFlag(&LevelLoadPending), menusEnabled(MenusEnabled()), engine_(engine)
{
    *pendingFlag = 0;
}

krGameContext::~krGameContext()
{
    // A replay object that is in no scene would be left behind.
    ReleaseReplay();
    // ReleaseReplay has already nulled replayPlayer and replayRecorder, so clearing the scenes
    // last leaves neither pointing into a freed scene.
    udpServer.reset();
    udpClient.reset();
    loadScreen_.reset();
    replacedLoadScreen_.reset();
    gameLayer.reset();
    levelArchive_.reset();
    // The scenes go with everything in them.
    scenes_.clear();
}

void krGameContext::CreateNetSessions()
{
    // The old scenes are moved out and freed only after the new ones exist. serverScene and
    // clientScene are reset because they pointed into the old set.
    std::vector<std::unique_ptr<krNetScene>> previous = std::move(scenes_);
    scenes_.clear();
    serverScene = nullptr;
    clientScene = nullptr;
    if (udpServer)
    {
        auto scene = std::make_unique<krNetScene>();
        scene->SetConnectionManager(udpServer.get());
        scene->SetSceneReceiver(this);
        serverScene = scene.get();
        scenes_.push_back(std::move(scene));
    }
    if (udpClient)
    {
        auto scene = std::make_unique<krNetClientScene>();
        scene->SetConnection(udpClient.get());
        scene->SetSceneReceiver(this);
        clientScene = scene.get();
        scenes_.push_back(std::move(scene));
    }
    // The server scene wins when both connections exist. With neither, a scene with no connection
    // is made, so sessionScene_ is set on every path.
    if (serverScene)
        sessionScene_ = serverScene;
    else if (clientScene)
        sessionScene_ = clientScene;
    else
    {
        auto scene = std::make_unique<krNetScene>();
        scene->SetSceneReceiver(this);
        sessionScene_ = scene.get();
        scenes_.push_back(std::move(scene));
    }
    FreeScenes(std::move(previous));
}

void krGameContext::FreeScenes(std::vector<std::unique_ptr<krNetScene>> scenes)
{
    for (std::unique_ptr<krNetScene>& scene : scenes)
    {
        // The recorder goes with its scene; a replay being played goes on.
        if (replayRecorder && replayRecorder->GetOwnerScene() == scene.get()) replayRecorder = nullptr;
        if (replayPlayer && replayPlayer->GetOwnerScene() == scene.get())
        {
            // TakeEntity moves the playing replay out into heldReplay_ before the reset, so
            // replayPlayer stays valid across the rebuild.
            heldReplay_ = scene->TakeEntity(replayPlayer, false);
            // One the scene was already ending goes with it.
            if (!heldReplay_) replayPlayer = nullptr;
        }
        scene.reset();
    }
}

void krGameContext::PollNetwork(float dt, bool flag)
{
    if (udpServer) udpServer->Poll(dt, flag);
    // The client is polled with true every time; only the server's poll follows the caller's flag.
    if (udpClient) udpClient->Poll(dt, true);
}

void krGameContext::ReleaseReplay()
{
    // A held replay is owned here and is simply destroyed. One still in a scene is asked to
    // release itself instead, since the scene owns it.
    if (heldReplay_)
        heldReplay_.reset();
    else if (replayPlayer)
        replayPlayer->Release(true);
    if (replayRecorder) replayRecorder->Release(true);
    replayPlayer = nullptr;
    replayRecorder = nullptr;
}

void krGameContext::ReceiveNetwork()
{
    if (udpServer) udpServer->ReceiveAll();
    if (udpClient) udpClient->Receive();
}

void krGameContext::FlushNetwork()
{
    if (udpServer) udpServer->FlushAll();
}

void krGameContext::AdvanceReplay(float stepLength)
{
    if (replayPlayer) replayPlayer->Advance(stepLength);
}

void krGameContext::AdvanceRecording(float stepLength)
{
    if (replayRecorder) replayRecorder->AddTime(stepLength);
}

void krGameContext::SetReplayedCounts(int32_t laps, int32_t reserved)
{
    lapCount = laps;
    reservedValue = reserved;
}

void krGameContext::LeaveNetworkGame()
{
    // The scenes are detached before their connections are destroyed, so neither keeps a pointer
    // into a freed connection. The scenes themselves stay in scenes_.
    if (serverScene) serverScene->SetConnectionManager(nullptr);
    if (clientScene) clientScene->SetConnection(nullptr);
    udpServer.reset();
    udpClient.reset();
    serverScene = nullptr;
    clientScene = nullptr;
}

void krGameContext::SetReplayPlayer(std::unique_ptr<krReplay> player)
{
    heldReplay_ = std::move(player);
    replayPlayer = heldReplay_.get();
}

void krGameContext::ForgetReplayRecorder(const krReplayRecorder* recorder)
{
    if (replayRecorder == recorder) replayRecorder = nullptr;
}

bool krGameContext::IsReplayEntity(const krMessageReceiver* entity) const
{
    return entity == replayPlayer || entity == replayRecorder;
}

krNetScene* krGameContext::GetScene()
{
    return sessionScene_;
}

krPlayerSetup* krGameContext::FindPlayerSetup(const krString& name)
{
    for (krPlayerSetup& setup : playerSetups)
        if (setup.name.Equals(name)) return &setup;
    // An unmatched name yields the first record; the result is null only when there are no
    // records.
    return playerSetups.empty() ? nullptr : &playerSetups.front();
}

bool krGameContext::IsSinglePlayer() const
{
    return hostId == 0 && !udpServer && !udpClient;
}

bool krGameContext::OwnsGame() const
{
    if (hostId != 0) return localPlayerId == hostId;
    // Without a Steam host, a server or any peer lacking a client connection owns the game. Single
    // player therefore owns it, and so does a peer holding both a server and a client.
    return udpServer || !udpClient;
}

bool krGameContext::IsServer() const
{
    if (hostId != 0) return hostId == localPlayerId;
    return udpServer != nullptr;
}

uint64_t krGameContext::OwnPlayerId() const
{
    if (hostId != 0) return localPlayerId;
    // On the direct path a player is its connection's pair, low word first.
    return udpClient && !udpServer ? uint64_t(uint32_t(udpClient->connectionId)) : 0;
}

bool krGameContext::IsClient() const
{
    if (hostId != 0) return localPlayerId != hostId;
    return udpClient && !udpServer;
}

void krGameContext::MountLevelArchive(const krString& loadScreen)
{
    levelArchive_.reset();
    // The archive is named after the load screen; for example, "City" gives KRD\City.KRX. A
    // missing file leaves no archive, since the old one was already reset.
    const krString archiveName = krString::Format(u"KRD\\%ls.KRX", loadScreen);
    if (!FileExists(archiveName)) return;
    levelArchive_ = krFastTableFS::Open(archiveName);
    if (levelArchive_) krFileSystem::MountFirst(levelArchive_.get());
}

void krGameContext::UnmountLevelArchive()
{
    levelArchive_.reset();
}

void krGameContext::ShowLoadScreen(const krString& loadScreen, bool input)
{
    // A screen still up from an unfinished load gives way; it may be the one
    // whose update runs this load, so it is kept until that update returns.
    replacedLoadScreen_ = std::move(loadScreen_);
    loadScreen_ = std::make_unique<krLoadScreen>(loadScreen, this, input);
    // The engine gets the raw pointer while the context keeps ownership; ReleaseLoadScreen frees
    // the screen once the engine drops it.
    engine_.PushMLP(loadScreen_.get(), true);
}

bool krGameContext::IsLoadScreen(const krLoadScreen* screen) const
{
    return screen != nullptr && loadScreen_.get() == screen;
}

void krGameContext::ReleaseLoadScreen(krLoadScreen* screen)
{
    if (screen == nullptr) return;
    // Both holders are checked, so a replaced screen the engine drops is freed too.
    if (loadScreen_.get() == screen) loadScreen_.reset();
    if (replacedLoadScreen_.get() == screen) replacedLoadScreen_.reset();
}
