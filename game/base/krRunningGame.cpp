/*
 * Defines shared helpers of the running game: game-type lookups through its settings and options,
 * a report of each missing file once, and the single no-game object.
 */
#include "game/base/krRunningGame.h"

#include "game/base/records/krGameOptions.h"

#include <cmath>

int32_t CurrentGameType(const krRunningGame& game)
{
    return CurrentGameType(game.GetSettings(), game.GetGameOptions());
}

int32_t PeekGameType(const krRunningGame& game)
{
    return PeekGameType(game.GetSettings(), game.GetGameOptions());
}

bool krRunningGame::IsFirstMissing(const krString& path)
{
    // Linear search with Equals. A path's first report records it, so every later report of it
    // returns false.
    for (const krString& missing : missing_)
        if (missing.Equals(path)) return false;
    missing_.push_back(path);
    return true;
}

float krNoRunningGame::DistanceToNearestPlayerCamera(const krVertex&) const
{
    // The square root of 1e21, about 3.16e10.
    return std::sqrt(kNoCameraDistanceSquared);
}

const std::vector<krPlayerVar>& krGameMission::GetPlayerVars() const
{
    // One empty list shared by every caller, so the returned reference stays valid.
    static const std::vector<krPlayerVar> none;
    return none;
}

namespace
{
krNoRunningGame s_noGame;
} // namespace

krRunningGame& NoRunningGame()
{
    return s_noGame;
}
