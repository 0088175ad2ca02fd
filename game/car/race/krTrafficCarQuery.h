#pragma once
// What the car asks of the traffic: whether a traffic car is near a point, so
// that a freshly placed car stays a ghost while traffic overlaps it. The
// traffic manager (game/traffic) implements it.
#include "engine/core/math/krVertex.h"

class krScene;

class krTrafficCarQuery
{
public:
    // A traffic car is closer to the point than the largest traffic car's size.
    virtual bool IsTrafficCarNear(const krVertex& point) const = 0;

    // The scene's traffic manager; null when it has none.
    static const krTrafficCarQuery* Find(const krScene* scene);

protected:
    ~krTrafficCarQuery() = default;
};
