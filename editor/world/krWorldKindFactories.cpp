#include "editor/world/krWorldKindFactories.h"

#include "editor/krEditNodeFactory.h"
#include "editor/world/krEditCreateCarTrigger.h"
#include "editor/world/krEditCreateChopper.h"
#include "editor/world/krEditDriverNodes.h"
#include "editor/world/krEditLightNodes.h"
#include "editor/world/krEditTrafficNodes.h"

krEditNodeFactory* WorldKindFactory(int32_t tool)
{
    static krEditNodeFactoryOf<krEditCreateCarTrigger> car;
    static krEditNodeFactoryOf<krEditCreateDriverTrigger> humanDriver;
    static krEditNodeFactoryOf<krEditCreateAIDriverTrigger> aiDriver;
    static krEditNodeFactoryOf<krEditDestroyAIDriver> destroyAIDriver;
    static krEditNodeFactoryOf<krEditSpawnTraffic> spawnTraffic;
    static krEditNodeFactoryOf<krEditSpawnPedestrians> spawnPedestrians;
    static krEditNodeFactoryOf<krEditTrafficManager> trafficManager;
    static krEditNodeFactoryOf<krEditCreateChopper> chopper;
    static krEditNodeFactoryOf<krEditLoadSky> loadSky;
    static krEditNodeFactoryOf<krEditFastLight> fastLight;
    static krEditNodeFactoryOf<krEditLightingSettings> lightingSettings;
    switch (tool)
    {
    case 17:
        return &car;
    case 18:
        return &humanDriver;
    case 19:
        return &aiDriver;
    case 20:
        return &destroyAIDriver;
    case 43:
        return &spawnTraffic;
    case 44:
        return &spawnPedestrians;
    case 45:
        return &loadSky;
    case 47:
        return &trafficManager;
    case 54:
        return &chopper;
    case 58:
        return &fastLight;
    case 59:
        return &lightingSettings;
    default:
        return nullptr;
    }
}
