#pragma once
// A car built from no folder: unusable, so it stays out of the physics world and
// its updates do nothing, yet the scene finds it among its cars and its chassis
// body can be made and placed by hand. It asks the game it is given.
#include "engine/core/base/krString.h"
#include "game/car/krNewCar.h"

#include <memory>

inline std::unique_ptr<krNewCar> NewBareCar(krRunningGame& game)
{
    return std::make_unique<krNewCar>(game, krString(u"NoSuchCar"), 0, krString(u"PC.XML"),
                                      std::vector<int32_t>{});
}
