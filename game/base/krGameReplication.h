#pragma once
// The replication service of a running game: the session it sends for is the
// game's own, as the game answers it (a lobby when it says so, a direct
// session when it serves or is a client, else none), and the direct link
// sends through the game's session scene.
#include "engine/net/krReplication.h"
#include "engine/net/krSessionLinks.h"

class krRunningGame;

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
    mutable krLobbyLink lobby_;
    mutable krDirectLink direct_;
    krReplication service_{*this};
};
