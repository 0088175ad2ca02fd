#include "engine/app/program/krProgram.h"
#include "engine/core/base/krAssert.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krResourceFactory.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "game/missions/krSerializeFactory.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krTrigger.h"
#include "game/missions/krTriggerMessages.h"
#include "game/missions/registry/krMissionLoad.h"
#include "game/missions/registry/krTriggerClasses.h"
#include "game/root/context/krGameContext.h"
#include "game/root/context/krGameLayerAccess.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/replay/krReplay.h"
#include "game/root/replay/krReplayRecorder.h"
#include "platform/os/LocalTime.h"

namespace krContextLoad
{
enum class Mode
{
    New,     // a new game layer for another world
    Restart, // the layer reset in place
    Keep,    // the mission read into the running level
};

int32_t IntVariable(const krPropertyTable& settings, const char16_t* name, int32_t fallback)
{
    return settings.Get(name).GetInt(fallback);
}

// A server run without a window loads at once unless it is a test build; with
// a video device the loading screen shows unless "SHOWLOADING" is 0.
bool LoadsFast(const krEngineServices& services, bool levelFastLoad)
{
    if (levelFastLoad) return true;
    if (!services.Engine().GetVideo() && IntVariable(services.Settings(), u"TESTBUILD", 0) == 0) return true;
    return IntVariable(services.Settings(), u"SHOWLOADING", 1) == 0;
}
// The start node's names come from a data file: one that would leave the
// mounts is replaced, with a line, so that nothing outside them is opened.
krString InsideMounts(const krString& name, const krString& replacement)
{
    if (IsNameInsideMounts(name)) return name;
    krConsoleHub::Printf("^1%ls names a file outside the data folders", name);
    return replacement;
}
} // namespace krContextLoad

bool krGameContext::StartLevel(const krString& missionPath, bool restart, bool rename, bool rebuild)
{
    const std::vector<int32_t> ids = LoadLevel(missionPath, restart, rename, rebuild);
    LoadFoliageAndMenuScript(ids);
    return !ids.empty();
}

std::vector<int32_t> krGameContext::LoadLevel(const krString& missionPath, bool restart, bool rename,
                                              bool rebuild)
{
    KR_ASSERT_MAIN_THREAD();
    using krContextLoad::Mode;
    if (!LoadMissionScript(missionPath, levelSettings))
    {
        // A damaged file has had its line from the reader already.
        if (!FileExists(missionPath)) krConsoleHub::Printf("Failed loading %ls", missionPath);
        // A running level goes on; without one there is nothing to run.
        if (!gameLayer) RefuseMission(missionPath);
        return {};
    }
    // The start node has just set the level settings; a nested load may set them again.
    const krString path = missionPath;
    const krString mapFile = krContextLoad::InsideMounts(levelSettings.mapFile, krString());
    const krString loadScreen =
        krContextLoad::InsideMounts(levelSettings.loadScreen, krString(u"Menu\\Loading.krMenu"));
    const krString textureDir = krContextLoad::InsideMounts(levelSettings.textureDir, krString(u"Textures"));
    const bool fastLoad = levelSettings.fastLoad != 0;
    const bool loadScreenInput = levelSettings.loadScreenInput != 0;

    TextureFactory.SetFirstFolder(textureDir);

    Mode mode = Mode::New;
    if (gameLayer && (gameLayer->WorldFile.Equals(mapFile) || !rebuild))
    {
        mode = restart ? Mode::Restart : Mode::Keep;
        if (restart) GetScene()->SetNextEntityId(kFirstRestartId);
    }
    else
    {
        replayRecorder = nullptr;
        gameLayer.reset();
        CreateNetSessions();
    }
    PrepareReplay(path);

    if (mode == Mode::New)
    {
        if (krContextLoad::IntVariable(Services().Settings(), u"TexDump", 0) != 0 && engine_.GetVideo())
            engine_.GetVideo()->PrintResourceStats(1);
        MountLevelArchive(loadScreen);
        gameLayer = std::make_unique<krGameLayer>(this, mapFile, path, fastLoad);
        GetScene()->worldParams = gameLayer->WorldParams;
        gameLayer->LoadedMissions.push_back(path);
        ReadGameSettings();
        if (!krContextLoad::LoadsFast(Services(), fastLoad))
        {
            ShowLoadScreen(loadScreen, loadScreenInput);
            // The loading screen reads the mission once the world is built and
            // unmounts the archive when it is done.
            return {};
        }
        while (!gameLayer->IsLoaded())
            gameLayer->LoadStep();
        if (!engine_.GetCurrentMLP()) engine_.PushMLP(gameLayer.get(), true);
    }
    else if (mode == Mode::Restart)
    {
        if (rename) gameLayer->MissionName = path;
        gameLayer->Restart();
    }

    if (restart) gameLayer->LoadedMissions = {path};
    std::vector<int32_t> ids;
    GetScene()->SetNextEntityId(kFirstMissionId);
    ReadMission(path, ids);
    // A dump read whole has its roots; the level made or reset for it has
    // none of its mission. Read into a running level, the level goes on.
    if (ids.empty() && mode != Mode::Keep) RefuseMission(path);
    GetScene()->SetNextEntityId(IsClient() ? kFirstClientId : kFirstHostId);
    if (IsSinglePlayer()) engine_.RestartFrameTimer();
    // The archive served the world build and the mission; it goes now.
    if (mode == Mode::New) UnmountLevelArchive();
    return ids;
}

void krGameContext::RefuseMission(const krString& missionPath)
{
    krConsoleHub::Printf("^1Mission %ls could not be read; the run ends", missionPath);
    RequestProgramExit(engine_, 1);
}

void krGameContext::ReadMission(const krString& missionPath, std::vector<int32_t>& rootIds, bool fireLocally)
{
    RegisterTriggerClasses();
    krSerializeLoad reader;
    reader.scene = GetScene();
    reader.context = &MissionContext();
    for (const krSerializeFactory* factory : GetTriggerFactories())
        reader.AddFactory(*factory);
    std::vector<int32_t> roots;
    reader.ReadDump(missionPath, roots, 1);
    rootIds.insert(rootIds.end(), roots.begin(), roots.end());
    if (fireLocally)
        for (const auto& [index, id] : reader.objects)
            if (krMessageReceiver* node = GetScene()->GetEntity(id);
                node && node->IsKindOf(krTrigger::ClassId))
                static_cast<krTrigger*>(node)->localFire = 1;
    uint8_t unused = 0;
    gameLayer->PreCacheListeners.Send<krTriggerPreCache>(unused);
}

krRunningGame& krGameContext::MissionContext()
{
    if (!missionContext_) missionContext_ = MakeContextRunningGame(*this);
    return *missionContext_;
}

void krGameContext::LoadMissionList(const std::vector<krString>& missionPaths, bool restart, bool rename,
                                    bool rebuild)
{
    if (missionPaths.empty())
    {
        krConsoleHub::Printf("^1LoadMissionList: no mission to load");
        return;
    }
    std::vector<int32_t> ids = LoadLevel(missionPaths.front(), restart, rename, rebuild);
    // Without a layer the first mission failed before anything was built.
    if (!gameLayer) return;
    if (ids.empty())
    {
        gameLayer->LoadedMissions = missionPaths;
        return;
    }
    LoadFoliageAndMenuScript(ids);
    ids.clear();
    // Ids go on counting from script to script.
    for (size_t i = 1; i < missionPaths.size(); ++i)
        ReadMission(missionPaths[i], ids);
    LoadFoliageAndMenuScript(ids);
    gameLayer->LoadedMissions = missionPaths;
}

void krGameContext::PrepareReplay(const krString& missionPath)
{
    const bool wanted =
        !replayPlayer && krContextLoad::IntVariable(Services().Settings(), u"RecordReplay", 1) != 0;
    if (wanted && !replayRecorder)
    {
        auto recorder =
            std::make_unique<krReplayRecorder>(ReplayFileName(os::GetLocalTime()), missionPath, this);
        krReplayRecorder* made = recorder.get();
        if (GetScene()->AddEntity(std::move(recorder)) != 0) replayRecorder = made;
    }
    // Refused, the player stays held.
    if (heldReplay_) GetScene()->AddEntity(std::move(heldReplay_));
}

void krGameContext::ProcessPendingLoad(float)
{
    if (!*pendingFlag)
    {
        // Asked for inside a restart or a seek, the loop waits for the next frame.
        if (replayPlayer && replayPlayer->WantsLoopSeek()) replayPlayer->SeekTo(0.0f);
        return;
    }
    *pendingFlag = 0;
    ReleaseReplay();
    LoadFoliageAndMenuScript(LoadLevel(pendingMission, pendingRestart, false, true));
}
