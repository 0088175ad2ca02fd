#pragma once
// What a game's objects find through their game: its current sky, the cache
// of its level's global effect, the records its rocket launchers publish, the
// named effect containers in its scenes, its level's collision view, its debug
// drawing switches, the racing scene its visibility commands work on and its
// HUD. Each holder empties its own entry when it goes; the game keeps the
// record longer than any holder.
#include "engine/core/base/krWeakHandle.h"
#include "game/base/records/krContainerTable.h"
#include "game/base/records/krDebugViewSwitches.h"

#include <vector>

class krEffectCache;
class krHUD;
class krSky;
class krWorldGeometryView;
struct krRocketParams;

struct krGameLookups
{
    krSky* sky = nullptr;
    krEffectCache* effectCache = nullptr;
    // The racing scene that registered the visibility commands last; found by
    // handle, so one that has gone is never reached.
    krHandle visCommandScene = 0;
    // In registration order; not owned.
    std::vector<krRocketParams*> rocketLaunchers;
    krContainerTable containers;
    // Held by the level's world geometry while it lives.
    krWorldGeometryView* collisionView = nullptr;
    krDebugViewSwitches debugViews;
    // The HUD its scripts and mission nodes add to.
    krHUD* hud = nullptr;
};
