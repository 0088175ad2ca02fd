#pragma once
// Traffic in a test game: the pool sizes set for the traffic's making (and
// put back after), a net, box models and a receiver its shapes report to.
#include "engine/core/config/krVariables.h"
#include "game/traffic/krTraffic.h"
#include "tests/support/krFixedGameMember.h"
#include "tests/support/krTrafficTestGame.h"

#include <memory>

class TrafficPoolSizes
{
public:
    TrafficPoolSizes(const char16_t* cars, const char16_t* wrecks) { Set(cars, wrecks); }
    ~TrafficPoolSizes() { Set(u"100", u"40"); }

private:
    static void Set(const char16_t* cars, const char16_t* wrecks)
    {
        krVariables.Set(krString(u"CarPoolSize"), krString(cars));
        krVariables.Set(krString(u"CollCarPoolSize"), krString(wrecks));
    }
};

// Hears nothing; the shapes only need someone to name.
class TrafficTestReceiver : public krMessageReceiver
{
    KR_CLASS(TrafficTestReceiver, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TrafficTestReceiver>&) {}
};

struct TrafficRig
{
    TrafficRig(const std::vector<TrafficTestNode>& net, const char16_t* cars = u"100",
               const char16_t* wrecks = u"40")
        : game(net), sizes(cars, wrecks), traffic(std::make_unique<krTraffic>(member, &receiver))
    {
        traffic->Build(TrafficTestModels(), game.net.get());
    }

    std::vector<krTrafficCar*> CarsOn(const krTrafficRoute& route) const
    {
        std::vector<krTrafficCar*> list;
        for (krTrafficCar* car = route.carsHead; car; car = car->next)
            list.push_back(car);
        return list;
    }
    int32_t PoolIndex(const krTrafficCar* car) const { return int32_t(car - traffic->cars.data()); }

    TrafficTestGame game;
    FixedGameMember member{game};
    TrafficPoolSizes sizes;
    TrafficTestReceiver receiver;
    std::unique_ptr<krTraffic> traffic;
};
