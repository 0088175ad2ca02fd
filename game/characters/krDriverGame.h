#pragma once
// The network-mode questions a driver asks of the game it runs in.
#include "engine/net/krReplication.h"
#include "game/base/krRunningGame.h"

// A lobby, or a direct session as server or client.
inline bool IsNetworkGame(const krRunningGame& game)
{
    return game.Replication().InSession();
}
