#pragma once
// Stand-in for the traffic manager until traffic is built: an entity of the
// world's scene that answers whether a traffic car is near a point with what
// its owner set (no traffic car anywhere by default). Delete when
// krTrafficManager lands.
#include "engine/core/base/krClass.h"
#include "game/car/krTrafficCarQuery.h"

class krTrafficManager : public krMessageReceiver, public krTrafficCarQuery
{
    KR_CLASS(krTrafficManager, krMessageReceiver)
public:
    bool IsTrafficCarNear(const krVertex&) const override { return trafficCarNear; }

    bool trafficCarNear = false;
};
