#pragma once
// Stand-in for the race drivers until they are built: a smart race driver that
// joins the game's scene as the driver of its car and does not drive. Delete
// when the race drivers land.
#include "game/ai/krDriver.h"

#include <cstdint>

class krRunningGame;

class krSmartRaceDriver : public krDriver
{
    KR_CLASS(krSmartRaceDriver, krDriver)
public:
    explicit krSmartRaceDriver(krRunningGame* game) : game(game) {}

    // Joins the game's scene under the id (0: a new one) and becomes the driver
    // of its car. False, and the driver stays the caller's, when there is no
    // scene or it refuses the driver.
    bool Activate(int32_t entityId);

    krRunningGame* game;
};
