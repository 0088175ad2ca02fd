#pragma once
// What a game's objects find through their game: its current sky, the cache
// of its level's global effect, the records its rocket launchers publish and
// the named effect containers in its scenes. Each holder empties its own
// entry when it goes; the game keeps the record longer than any holder.
#include "game/base/krContainerTable.h"

#include <vector>

class krEffectCache;
class krSky;
struct krRocketParams;

struct krGameLookups
{
    krSky* sky = nullptr;
    krEffectCache* effectCache = nullptr;
    // In registration order; not owned.
    std::vector<krRocketParams*> rocketLaunchers;
    krContainerTable containers;
};
