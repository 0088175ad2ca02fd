#pragma once
// What the rungs of the game below the root ask of the game they belong to, by
// question: its local players, its world, its session, its mission and the
// engine's services. The
// game root implements them all; each object is handed the game it is made
// for by its maker. Without a game every question has the answer of no game:
// null, false, -1.
#include "game/base/krGameMission.h"
#include "game/base/krGamePlayers.h"
#include "game/base/krGameReplication.h"
#include "game/base/krGameServices.h"
#include "game/base/krGameSession.h"
#include "game/base/krGameWorldAccess.h"

#include <vector>

class krRunningGame : public krGamePlayers,
                      public krGameWorldAccess,
                      public krGameSession,
                      public krGameMission,
                      public krGameServices
{
public:
    krRunningGame() = default;
    krRunningGame(const krRunningGame&) = delete;
    krRunningGame& operator=(const krRunningGame&) = delete;

    const krReplication& Replication() const override { return replication_.Service(); }

    // True the first time the game is told that it lacks the file: a file
    // that every car of a level looks for is reported once.
    bool IsFirstMissing(const krString& path);

private:
    // Sends for the session as this game answers it.
    krGameReplication replication_{*this};
    std::vector<krString> missing_;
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
    const krEngineServices& GetServices() const override { return ProgramServices(); }
};

// The game type of the game (CurrentGameType, PeekGameType) from its settings
// and options.
int32_t CurrentGameType(const krRunningGame& game);
int32_t PeekGameType(const krRunningGame& game);

// One game that answers as no game does: for what is made without a game
// (tools, tests) and for holders whose game has gone.
krRunningGame& NoRunningGame();
