#pragma once
// The replication service of a running game: the session it sends for is the
// game's own, as the game answers it (a lobby when it says so, a direct
// session when it serves or is a client, else none), and the direct link
// sends through the game's session scene.
#include "engine/net/krReplication.h"
#include "engine/net/krSessionLinks.h"
#include "engine/net/krSteamSession.h"

class krRunningGame;

// The lobby as the game knows it: its own user, the host and the players of
// its records.
class krGameLobbySession : public krSteamSession
{
public:
    explicit krGameLobbySession(const krRunningGame& game) : game_(game) {}
    uint64_t GetLocalSteamId() const override;
    uint64_t GetHostSteamId() const override;
    size_t GetPlayerCount() const override;
    uint64_t GetPlayerSteamId(size_t index) const override;
    krMessageReceiver* GetSessionRoot() override { return nullptr; }
    krScene* GetGameScene() override;

private:
    const krRunningGame& game_;
};

class krGameReplication : public krReplicationSession
{
public:
    explicit krGameReplication(const krRunningGame& game) : game_(game) {}
    krGameReplication(const krGameReplication&) = delete;
    krGameReplication& operator=(const krGameReplication&) = delete;

    krReplicationLink* SessionLink() const override;
    bool RunsTheGame() const override;
    const krReplication& Service() const { return service_; }

private:
    const krRunningGame& game_;
    krGameLobbySession lobbySession_{game_};
    mutable krLobbyLink lobby_{nullptr, &lobbySession_};
    mutable krDirectLink direct_;
    krReplication service_{*this};
};
