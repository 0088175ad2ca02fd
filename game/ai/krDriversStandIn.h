#pragma once
// Stand-ins for the drivers until they are built: the classes the finish line
// tells drivers apart by, the car a driver drives and its enabled flag, and a
// race driver that joins the game's scene as the driver of its car. None of
// them drives. Delete when the drivers land.
#include "engine/core/base/krClass.h"

#include <cstdint>

class krRunningGame;

class krDriver : public krMessageReceiver
{
    KR_CLASS(krDriver, krMessageReceiver)
public:
    virtual void Enable() { enabled = 1; }
    virtual void Disable() { enabled = 0; }

    // The car's entity id, set by the creator before activation.
    int32_t carId = 0;
    uint8_t enabled = 1;
};

// A local player's driver.
class krHumanDriver : public krDriver
{
    KR_CLASS(krHumanDriver, krDriver)
};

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
