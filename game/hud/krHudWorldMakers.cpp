#include "game/hud/krHudWorldMakers.h"

#include "game/hud/krHUDMapStandIn.h"
#include "game/hud/krHUDStandIn.h"
#include "game/world/makers/krWorldEntityMakers.h"

void RegisterHudWorldMakers()
{
    krWorldEntityMakers& makers = WorldEntityMakers();
    makers.hud = []() -> std::unique_ptr<krMessageReceiver> { return std::make_unique<krHUDStandIn>(); };
    makers.hudMap = [](krGameLayer* layer) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krHUDMap>(layer); };
}
