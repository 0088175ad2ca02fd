#include "editor/world/krWorldKindFactories.h"

#include "editor/krEditNodeFactory.h"
#include "editor/world/krEditCreateChopper.h"
#include "editor/world/krEditTrafficNodes.h"

krEditNodeFactory* WorldKindFactory(int32_t tool)
{
    static krEditNodeFactoryOf<krEditSpawnTraffic> spawnTraffic;
    static krEditNodeFactoryOf<krEditSpawnPedestrians> spawnPedestrians;
    static krEditNodeFactoryOf<krEditTrafficManager> trafficManager;
    static krEditNodeFactoryOf<krEditCreateChopper> chopper;
    switch (tool)
    {
    case 43:
        return &spawnTraffic;
    case 44:
        return &spawnPedestrians;
    case 47:
        return &trafficManager;
    case 54:
        return &chopper;
    default:
        return nullptr;
    }
}
