/*
 * Picks the map's world box from the level's car net, reading only the x and z of its centre and
 * half extents.
 */
#include "game/hud/krHudMapBox.h"

#include "game/base/krRunningGame.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"

bool LevelMapBox(const krRunningGame& game, bool levelBounds, krHudMapBox& box)
{
    const krLevelNets* nets = game.GetLevelNets();
    const krCarNet* net = nets ? nets->CarNet : nullptr;
    // Without nets or a car net the box is left untouched and must not be used.
    if (!net) return false;
    if (levelBounds)
        box = {net->LevelBounds.center.x, net->LevelBounds.center.z, net->LevelBounds.halfExtents.x,
               net->LevelBounds.halfExtents.z};
    else
        box = {net->Centre.x, net->Centre.z, net->HalfSize.x, net->HalfSize.z};
    return true;
}
