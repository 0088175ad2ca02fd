#include "game/base/krRunningGame.h"

#include "game/base/krGameOptions.h"

#include <cmath>
#include <utility>

float krNoRunningGame::DistanceToNearestPlayerCamera(const krVertex&) const
{
    return std::sqrt(kNoCameraDistanceSquared);
}

const std::vector<krPlayerVar>& krGameMission::GetPlayerVars() const
{
    static const std::vector<krPlayerVar> none;
    return none;
}

namespace
{
krNoRunningGame s_noGame;
krRunningGame* s_game = nullptr;
} // namespace

krRunningGame& NoRunningGame()
{
    return s_noGame;
}

krRunningGame& RunningGame()
{
    return s_game ? *s_game : s_noGame;
}

krRunningGame* SetRunningGame(krRunningGame* game)
{
    return std::exchange(s_game, game);
}

krGamePlayers& GamePlayers()
{
    return RunningGame();
}

krGameWorldAccess& GameWorld()
{
    return RunningGame();
}

krGameSession& GameSession()
{
    return RunningGame();
}

krGameMission& GameMission()
{
    return RunningGame();
}

int32_t CurrentGameType()
{
    return CurrentGameType(GameMission().GetGameOptions());
}
