#pragma once
// The network-mode questions a driver asks of the game it runs in.
#include "game/base/krRunningGame.h"

// A Steam game, or a direct session as server or client.
inline bool IsNetworkGame(const krRunningGame& game)
{
    return game.IsSteamSession() || game.IsServer() || game.IsClient();
}
