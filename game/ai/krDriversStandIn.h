#pragma once
// Stand-in for the race drivers until they are built: a smart race driver and
// a race driver that join the game's scene as the driver of their car and do
// not drive. Delete when the race drivers land.
#include "game/ai/krDriver.h"

#include <cstdint>

class krCarNet;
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

class krNewRaceDriver : public krDriver
{
    KR_CLASS(krNewRaceDriver, krDriver)
public:
    explicit krNewRaceDriver(krRunningGame* game) : game(game) {}

    // Keeps the net, then joins as krSmartRaceDriver::Activate does.
    bool Activate(krCarNet* carNet, int32_t entityId);

    krRunningGame* game;
    krCarNet* net = nullptr;
};
