#pragma once
// What the rungs of the game below the root reach of the running game: the
// local players of its layer, its physics world and world parameters, the
// level's car nets, its session scene, the options it was started with and the
// session's questions.
// The game root implements it and sets it at start-up; without a game (or
// before the root sets it) every question has the answer of no game: null,
// false, -1.
#include "engine/core/base/krString.h"
#include "game/base/krPlayerVars.h"

#include <array>
#include <cstdint>
#include <vector>

class krCreateCamera;
class krEntityCamera;
class krFiringRecorder;
class krInput;
class krMessageReceiver;
class krNetConnectionManager;
class krNetScene;
class krPhysicsWorld;
class krShaderParams;
class krViewRay;
class krWorldStepper;
struct krGameOptions;
struct krLevelNets;
struct krPlayerSetup;
struct krVertex;

// The squared distance to the nearest player camera when there is none.
inline constexpr float kNoCameraDistanceSquared = 1e21f;

class krRunningGame
{
public:
    virtual ~krRunningGame() = default;

    // Whether the current game layer exists: without one the slot questions
    // answer none, which is not the same as a layer without players.
    virtual bool HasGameLayer() const { return false; }
    // The local player slots; a slot out of range answers null or -1.
    virtual int32_t GetPlayerSlotCount() const { return 0; }
    virtual bool IsPlayerCar(int32_t entityId) const = 0;
    virtual krMessageReceiver* GetPlayerCar(int32_t slot) const = 0;
    virtual krMessageReceiver* GetPlayerDriver(int32_t slot) const = 0;
    virtual krEntityCamera* GetPlayerCamera(int32_t slot) const = 0;
    virtual int32_t FindPlayerByCar(int32_t entityId) const = 0;
    // The first slot whose camera it is, -1 when none.
    virtual int32_t FindPlayerByCamera(const krEntityCamera* /*camera*/) const { return -1; }
    // The seat of its car that the slot's player sits in, as the driver binding
    // wrote it; -1 for a slot out of range.
    virtual int32_t GetPlayerSeat(int32_t /*slot*/) const { return -1; }
    // A human driver's binding: the slot's car, the seat its player sits in and
    // its driver; false (nothing written) for a slot out of range.
    virtual bool BindPlayerSlot(int32_t /*slot*/, int32_t /*car*/, int32_t /*seat*/, int32_t /*driver*/)
    {
        return false;
    }
    // The slot's car becomes that entity; false (nothing written) for a slot
    // out of range.
    virtual bool SetPlayerSlotCar(int32_t /*slot*/, int32_t /*car*/) { return false; }
    // The players of the session in the game's order; null without a game.
    virtual std::vector<krPlayerSetup>* GetPlayerSetups() const { return nullptr; }
    // This peer's own Steam user; 0 without Steam or without a game.
    virtual uint64_t GetLocalSteamId() const { return 0; }
    // The Steam user who hosts the game; 0 without Steam or without a game.
    virtual uint64_t GetHostSteamId() const { return 0; }
    // The game's settings record of the player (64 bytes); null without a game
    // or for a player out of range.
    virtual const std::array<int32_t, 16>* GetPlayerSettings(int32_t /*player*/) const { return nullptr; }
    // The car entity id of each player record of the game, in order (0 for a
    // record without a car); empty without a game.
    virtual std::vector<int32_t> GetPlayerRecordCars() const { return {}; }
    // The game settings' randomness of the race AI's path finding (20 when
    // the settings give none).
    virtual int32_t GetPathRandomizer() const { return 20; }
    // The root of kNoCameraDistanceSquared when no slot has a camera.
    virtual float DistanceToNearestPlayerCamera(const krVertex& point) const = 0;

    virtual krPhysicsWorld* GetPhysicsWorld() const = 0;
    virtual krShaderParams* GetWorldParams() const = 0;
    virtual krNetScene* GetScene() const = 0;
    // The loaded level's car nets; null without a level.
    virtual krLevelNets* GetLevelNets() const = 0;
    // Null without a game.
    virtual krGameOptions* GetGameOptions() const = 0;

    virtual bool IsSinglePlayer() const = 0;
    // This peer runs the mission.
    virtual bool OwnsGame() const = 0;
    virtual bool IsClient() const = 0;
    virtual bool IsServer() const = 0;
    // A Steam session (whichever peer this is).
    virtual bool IsSteamSession() const { return false; }
    // A replay is being played back.
    virtual bool IsPlayingReplay() const { return false; }
    // The connections of the direct session this peer hosts; null otherwise.
    virtual krNetConnectionManager* GetNetServer() const { return nullptr; }
    // The game's own menu flag, which the menu's continue function reads.
    virtual void SetMenuEnabled(bool /*enabled*/) {}
    // The recorder of the replay being recorded; null when none is.
    virtual krFiringRecorder* GetReplayRecorder() const { return nullptr; }
    // The engine's input device; null without one.
    virtual krInput* GetInput() const { return nullptr; }
    // The game's shared line-of-sight ray; null without a game.
    virtual krViewRay* GetViewRay() const { return nullptr; }
    // Loads the mission's level as the game root's StartLevel does; nothing
    // without a game.
    virtual void StartLevel(const krString& missionPath, bool restart, bool rename, bool rebuild)
    {
        (void)missionPath, (void)restart, (void)rename, (void)rebuild;
    }
    // The file the running mission was read from; empty without a game.
    virtual krString GetMissionPath() const { return {}; }
    // Ends the running mission and loads this one in its place at the game's
    // next update, as the script command loadscript does; a later request
    // before then replaces it. Nothing without a game.
    virtual void RequestMission(const krString& missionPath) { (void)missionPath; }
    // The loaded world (its racing scene and visibility override); null
    // without a level.
    virtual krWorldStepper* GetWorld() const { return nullptr; }
    // The scripted camera node whose shot runs, one at most; null when none.
    // Nothing is kept without a game.
    virtual krCreateCamera* GetScriptedCamera() const { return nullptr; }
    virtual void SetScriptedCamera(krCreateCamera* camera) { (void)camera; }
    // Whether the game settings turn on the lights of cars that missions make.
    virtual bool GetDefaultCarLights() const { return false; }
    // The game settings' player variables, in order; none without a game.
    virtual const std::vector<krPlayerVar>& GetPlayerVars() const;
};

// The answers of no game; tests and tools derive from it for the few answers
// they set.
class krNoRunningGame : public krRunningGame
{
public:
    bool IsPlayerCar(int32_t) const override { return false; }
    krMessageReceiver* GetPlayerCar(int32_t) const override { return nullptr; }
    krMessageReceiver* GetPlayerDriver(int32_t) const override { return nullptr; }
    krEntityCamera* GetPlayerCamera(int32_t) const override { return nullptr; }
    int32_t FindPlayerByCar(int32_t) const override { return -1; }
    float DistanceToNearestPlayerCamera(const krVertex& point) const override;
    krPhysicsWorld* GetPhysicsWorld() const override { return nullptr; }
    krShaderParams* GetWorldParams() const override { return nullptr; }
    krNetScene* GetScene() const override { return nullptr; }
    krLevelNets* GetLevelNets() const override { return nullptr; }
    krGameOptions* GetGameOptions() const override { return nullptr; }
    bool IsSinglePlayer() const override { return false; }
    bool OwnsGame() const override { return false; }
    bool IsClient() const override { return false; }
    bool IsServer() const override { return false; }
};

// The running game as set, else one that answers as no game does.
krRunningGame& RunningGame();
// Returns the one it replaces (null when none was set).
krRunningGame* SetRunningGame(krRunningGame* game);
// CurrentGameType of the running game's options.
int32_t CurrentGameType();
