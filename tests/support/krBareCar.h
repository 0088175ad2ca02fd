#pragma once
// A car built from no folder: unusable, so it stays out of the physics world and
// its updates do nothing, yet the scene finds it among its cars and its chassis
// body can be made and placed by hand. It asks the game it is given.
#include "engine/core/base/krString.h"
#include "game/car/krNewCar.h"

inline krNewCar* NewBareCar(krRunningGame& game)
{
    return new krNewCar(game, krString(u"NoSuchCar"), 0, krString(u"PC.XML"), {});
}
