// The traffic of whatever level the reader accepts: the routes built from its
// traffic net, the manager fired and ten updates run with one player looking
// on. Every point of a route lies on it, every route it leads to is one of
// the network's, and every pool car is either free or on exactly one route.
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/missions/actions/krTrafficManager.h"
#include "game/level/krLevelReader.h"
#include "tests/support/krTrafficTestGame.h"

#include <algorithm>

namespace
{
bool IsRouteOf(const krTrafficNetwork& network, const krTrafficRoute* route)
{
    return std::any_of(network.routes.begin(), network.routes.end(),
                       [route](const krTrafficRoute& r) { return &r == route; });
}

void CheckNetwork(const krTrafficNetwork& network)
{
    for (const krTrafficRoute& route : network.routes)
    {
        size_t points = 0;
        for (const krTrafficRoutePoint* at = route.first; at; at = at == route.last ? nullptr : at->next)
        {
            FUZZ_CHECK(at->route == &route && ++points <= network.points.size());
            FUZZ_CHECK(at >= network.points.data() && at < network.points.data() + network.points.size());
        }
        for (const krTrafficRoute* next : route.successors)
            FUZZ_CHECK(IsRouteOf(network, next));
        for (const krTrafficRoute* before : route.predecessors)
            FUZZ_CHECK(IsRouteOf(network, before));
    }
}

void CheckPool(const krTraffic& traffic)
{
    size_t onRoutes = 0;
    for (const krTrafficRoute& route : traffic.network.routes)
        for (const krTrafficCar* car = route.carsHead; car; car = car->next)
        {
            FUZZ_CHECK(car->route == &route && car->geometry && ++onRoutes <= traffic.cars.size());
            FUZZ_CHECK(!car->target || car->target->route == &route);
        }
    FUZZ_CHECK(onRoutes + traffic.freeCars.size() == traffic.cars.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    krMemoryReadStream stream(std::vector<uint8_t>(data, data + size));
    const std::unique_ptr<krLevelData> level = krReadLevel(stream, krString(u"Fuzz.KRW"));
    if (!level) return 0;
    krVariables.Set(krString(u"CarPoolSize"), krString(u"40"));
    TrafficTestGame game;
    game.net = std::make_unique<krCarNet>(level->worldBox, nullptr);
    game.net->Load(level->trafficNet);
    game.nets.TrafficNet = game.net.get();
    game.AddPlayer({0.0f, 10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f, 0.0f});
    krTrafficManager manager;
    manager.context = &game;
    uint8_t unused = 0;
    krSendMessage<krTriggerPreCache>(manager, unused);
    manager.traffic.models = TrafficTestModels();
    CheckNetwork(manager.traffic.network);
    int32_t instigator = 0;
    krSendMessage<krTriggerMessage>(manager, instigator);
    for (int32_t step = 0; step < 10; ++step)
    {
        krUpdateData update{{1.0f / 60.0f, 60.0f, 1}, step};
        krSendMessage<krUpdate>(manager, update);
        // Every car the first update placed is hit once: wrecks come and go.
        if (step == 3)
            for (krTrafficCar& car : manager.traffic.cars)
                car.hit = 1;
        CheckPool(manager.traffic);
    }
    return 0;
}
