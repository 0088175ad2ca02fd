/*
 * Installs two makers in WorldEntityMakers. hud builds a krGameHUD for a running game, and hudMap
 * builds a krHUDMap for a game and a level file. Each result is handed back as a krMessageReceiver
 * owned by the caller.
 */
#include "game/hud/krHudWorldMakers.h"

#include "game/hud/krGameHUD.h"
#include "game/hud/krHUDMap.h"
#include "game/world/makers/krWorldEntityMakers.h"

void RegisterHudWorldMakers()
{
    krWorldEntityMakers& makers = WorldEntityMakers();
    makers.hud = [](krRunningGame& game) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krGameHUD>(game); };
    makers.hudMap = [](krRunningGame& game, const krString& levelFile) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krHUDMap>(game, levelFile); };
}
