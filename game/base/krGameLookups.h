#pragma once
// What a game's objects find through their game: its current sky, the cache
// of its level's global effect and the records its rocket launchers publish.
// Each holder empties its own entry when it goes; the game keeps the record
// longer than any holder.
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
    class krHUD* hud = nullptr; // the HUD its scripts and mission nodes add to
};
