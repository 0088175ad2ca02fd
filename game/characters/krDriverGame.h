#pragma once
// The network-mode questions a driver asks of the game it runs in: the
// layer it was made with, else the running game.
#include "game/base/krRunningGame.h"

inline krRunningGame& DriverGame(krRunningGame* layer)
{
    return layer ? *layer : RunningGame();
}

// A Steam game, or a direct session as server or client.
inline bool IsNetworkGame(const krRunningGame& game)
{
    return game.IsSteamSession() || game.IsServer() || game.IsClient();
}
