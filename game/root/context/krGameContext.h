#pragma once
// The game session: the session scene that holds the mission's objects, the
// game layer that runs the level, the connections of a direct multiplayer
// session with their networked scenes, the players of the session and the
// options chosen for it. It turns a mission name into a running level. The one
// live instance is the game root, which derives from it; the context itself
// handles no message. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/net/krSessionField.h"
#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krGameOptions.h"
#include "game/base/records/krLevelSettings.h"
#include "game/base/records/krPlayerSetup.h"
#include "game/missions/actions/krMissionMusic.h"
#include "game/missions/logic/krTriggerTargetDirectory.h"
#include "game/root/context/krContextServices.h"
#include "game/root/context/krPlayerRecords.h"
#include "game/root/layer/krLayerSession.h"
#include "game/root/replay/krReplaySession.h"
#include "game/root/settings/krGameSettings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class krCreateCamera;
class krDecalRenderer;
class krEngine;
class krFastTableFS;
class krGameLayer;
class krLoadScreen;
class krNetClientConnection;
class krNetClientScene;
class krNetConnectionManager;
class krNetScene;
class krPoliceManager;
class krReplay;
class krReplayRecorder;

class krGameContext : public krMessageReceiver, public krLayerSession, public krReplaySession
{
    KR_CLASS(krGameContext, krMessageReceiver)
public:
    // Mission objects take ids from here; objects made later by the host (or a
    // single-player game) and by clients from the two after, so they never meet.
    static constexpr uint32_t kFirstMissionId = 0x10000;
    static constexpr uint32_t kFirstHostId = 0x20000;
    static constexpr uint32_t kFirstClientId = 0x40000;
    static constexpr uint32_t kFirstRestartId = 3;

    // The engine whose devices, processes and frame timer the loads use.
    explicit krGameContext(krEngine& engine);
    krGameContext();
    ~krGameContext() override;

    // Builds the session scenes for the connections held; the scenes they
    // replace are freed once the new ones exist.
    virtual void CreateNetSessions();
    void PollNetwork(float dt, bool flag) override;
    // Once per frame: carries out a requested deferred load.
    void ProcessPendingLoad(float dt) override;
    // Releases the replay player and recorder.
    virtual void ReleaseReplay();
    krNetScene* GetScene() override;

    // LoadLevel, then the level start; true when the mission was read now
    // (false both for a failed load and when the loading screen took over).
    bool StartLevel(const krString& missionPath, bool restart, bool rename, bool rebuild);
    // The ids of the mission's root objects; empty when the mission was not
    // read in this call (it does not exist, or the loading screen will read it).
    // A mission that leaves the game no level to run is refused (RefuseMission).
    std::vector<int32_t> LoadLevel(const krString& missionPath, bool restart, bool rename, bool rebuild);
    // A level made of several mission scripts; an empty list loads nothing.
    void LoadMissionList(const std::vector<krString>& missionPaths, bool restart, bool rename,
                         bool rebuild) override;
    // The second half of a load: player slots, the mission's start, the level's
    // script and its first update. Nothing for an empty list.
    void LoadFoliageAndMenuScript(std::vector<int32_t> rootIds);
    // Reads the world's, the mission's and the game type's settings files.
    void ReadGameSettings();
    // The first record of that name (any letter case), else the first record;
    // null when there is none.
    krPlayerSetup* FindPlayerSetup(const krString& name);
    // Takes out the level archive that the last new-world load mounted, if it
    // is still mounted; whatever was mounted since stays.
    void UnmountLevelArchive();
    // A mission the game could not read, where a level was to be made or reset
    // for it: nothing is left to run, so the run ends with a failure status
    // after a line that says why.
    void RefuseMission(const krString& missionPath);
    // Reads one mission into the session scene, appending the ids of its root
    // objects, and lets its objects load their resources. With fireLocally
    // every node it read fires its links on every peer.
    void ReadMission(const krString& missionPath, std::vector<int32_t>& rootIds, bool fireLocally = false);
    // The running game as this context answers it: what the mission nodes it
    // reads ask for their session, players and world.
    krRunningGame& MissionContext() override;
    // The loading screen of the level being loaded, and none once it is gone.
    bool IsLoadScreen(const krLoadScreen* screen) const;
    // Deletes the screen (the engine has dropped it); any other is left alone.
    void ReleaseLoadScreen(krLoadScreen* screen);

    // Neither a Steam session nor a direct one.
    bool IsSinglePlayer() const override;
    // This peer runs the mission: the host of a Steam session, a direct
    // session's server, or a single-player game.
    bool OwnsGame() const;
    // A Steam peer other than the host, or a direct session's client.
    bool IsClient() const;
    // The host of a Steam session, or a direct session's server.
    bool IsServer() const;
    // The id this peer's players have in the session (krGameSession).
    uint64_t OwnPlayerId() const;
    krEngine& GetEngine() const override { return engine_; }
    // What the context's game hands out of the engine.
    const krEngineServices& Services() const override { return services_; }

    // What the game layer asks of its session.
    void ReceiveNetwork() override;
    void FlushNetwork() override;
    void AdvanceReplay(float stepLength) override;
    void AdvanceRecording(float stepLength) override;
    bool IsPlayingReplay() const override { return replayPlayer != nullptr; }
    bool IsReplayEntity(const krMessageReceiver* entity) const override;
    bool HasActiveScriptCamera() const override { return activeScriptCamera != nullptr; }
    const void* GetActiveScriptCamera() const override { return activeScriptCamera; }
    void SetActiveScriptCamera(const void* node) override { activeScriptCamera = node; }
    void ForgetDecalRenderer() override { wiiDecalRenderer = nullptr; }
    bool IsLoadingLevel() const override { return loadScreen_ != nullptr; }

    // What the replay recorder and player use of their session.
    krGameLayer* GetGameLayer() const override { return gameLayer.get(); }
    std::vector<krPlayerSetup>& GetPlayerSetups() override { return playerSetups; }
    int32_t GetLapCount() const override { return lapCount; }
    int32_t GetReservedValue() const override { return reservedValue; }
    void SetReplayedCounts(int32_t laps, int32_t reserved) override;
    void LeaveNetworkGame() override;
    krReplay* GetReplayPlayer() const override { return replayPlayer; }
    krMissionMusic& GetMissionMusic() override { return music; }
    void SetReplayPlayer(std::unique_ptr<krReplay> player) override;
    void ForgetReplayRecorder(const krReplayRecorder* recorder) override;

    // A requested deferred load: the mission, its restart flag, and the
    // program-wide flag that says one waits.
    krString pendingMission;
    bool pendingRestart = false;
    uint8_t* pendingFlag;
    // Steam ids; the host's is 0 outside Steam sessions. Counted, as the
    // records are, so that the Steam layer sees every change.
    krSessionField<uint64_t> localPlayerId;
    krSessionField<uint64_t> hostId;
    krPlayerRecords playerSetups;
    // The settings record of each local player, which a human driver's binding
    // copies into the player's car.
    std::array<std::array<int32_t, 16>, 4> playerSettings{};
    krGameOptions gameOptions;
    // What the level's settings files set; read at each level load.
    krGameSettings gameSettings;
    // What the mission's start node published for the level being loaded.
    krLevelSettings levelSettings;
    // What the game's music nodes share; it outlives the scenes that hold them.
    krMissionMusic music;
    // The game's current sky and effect cache, which outlive their holders too.
    krGameLookups lookups;
    // The mission's trigger targets; the scenes that hold them go first.
    krTriggerTargetDirectory triggerTargets;
    // Made when the scripts first load the police functions in this game.
    std::unique_ptr<krPoliceManager> policeManager;
    std::unique_ptr<krGameLayer> gameLayer;
    std::unique_ptr<krNetConnectionManager> udpServer;
    std::unique_ptr<krNetClientConnection> udpClient;
    krNetScene* serverScene = nullptr;
    krNetClientScene* clientScene = nullptr;
    float loadProgress = 0.0f;
    // The replay being played and the recorder of the running level; both live
    // in the session scene, which owns them. A replay being played outlives its
    // scene: between scenes the context holds it.
    krReplay* replayPlayer = nullptr;
    krReplayRecorder* replayRecorder = nullptr;
    // Set by a visual script's camera node while it runs; the player cameras
    // then leave their pose to it.
    const void* activeScriptCamera = nullptr;
    // The mission's scripted camera node whose shot runs; the node sets and
    // clears it.
    krCreateCamera* scriptedCamera = nullptr;
    // The running game's client-script depth (krGameSession).
    int32_t clientScriptDepth = 0;
    bool menusEnabled = false;
    krDecalRenderer* wiiDecalRenderer = nullptr;
    int32_t lapCount = -1;
    // Never changed; replay headers store it.
    int32_t reservedValue = -1;
    float rootFactor = 0.0f;

private:
    void MountLevelArchive(const krString& loadScreen);
    // Frees the scenes a new session replaced; a replay player in them is kept.
    void FreeScenes(std::vector<std::unique_ptr<krNetScene>> scenes);
    void ShowLoadScreen(const krString& loadScreen, bool input);
    // A recorder for the level unless a replay plays or "RecordReplay" is 0;
    // a replay player that is in no scene joins the session scene.
    void PrepareReplay(const krString& missionPath);

    krEngine& engine_;
    krContextServices services_{engine_};
    // The session scenes, owned; the session scene is one of them.
    std::vector<std::unique_ptr<krNetScene>> scenes_;
    krNetScene* sessionScene_ = nullptr;
    // The replay being played while it is in no scene.
    std::unique_ptr<krReplay> heldReplay_;
    std::unique_ptr<krFastTableFS> levelArchive_;
    std::unique_ptr<krLoadScreen> loadScreen_;
    // A screen whose load another load replaced from inside its own update; it
    // goes when the engine drops it, at the next replacement or with the context.
    std::unique_ptr<krLoadScreen> replacedLoadScreen_;
    std::unique_ptr<krRunningGame> missionContext_;
};
