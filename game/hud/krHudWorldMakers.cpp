#include "game/hud/krHudWorldMakers.h"

#include "game/hud/krHUDMapStandIn.h"
#include "game/hud/krHUDStandIn.h"
#include "game/world/makers/krWorldEntityMakers.h"

void RegisterHudWorldMakers()
{
    krWorldEntityMakers& makers = WorldEntityMakers();
    makers.hud = []() -> krMessageReceiver* { return new krHUDStandIn; };
    makers.hudMap = [](krGameLayer* layer) -> krMessageReceiver* { return new krHUDMap(layer); };
}
