#include "game/base/krRunningGame.h"

#include "game/base/records/krGameOptions.h"

#include <cmath>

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
} // namespace

krRunningGame& NoRunningGame()
{
    return s_noGame;
}
