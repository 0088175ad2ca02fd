// Stand-in for the car's respawn request until the car's driving and respawn
// work builds it: only the countdown a request starts outside the stunt game
// (nothing counts it down yet). Delete when RequestRespawn lands.
#include "game/car/krNewCar.h"

#include <algorithm>

void krNewCar::RequestRespawn()
{
    respawnCountdown = std::max(respawnCountdown, 5.0f);
}
