// Four cars that run into each other with the collision pass on four workers:
// the contact handlers change only their car and the record, and the work for
// the main thread waits until the pass is over. One of them strikes with a
// kill move all the way.
#include "tests/game/car/krCarDrivingRig.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CarThreads, FourCollidingCarsOnFourWorkers)
{
    DrivingRig rig(true);
    // Every wheel contact with the ground damages it, from the main thread.
    GroundOwner owner;
    rig.ground->receiver = &owner;
    const krVertex places[] = {{-4.0f, 0.7f, 0.0f, 0.0f},
                               {4.0f, 0.7f, 0.0f, 0.0f},
                               {0.0f, 0.7f, -6.0f, 0.0f},
                               {0.0f, 0.7f, 6.0f, 0.0f}};
    for (const krVertex& at : places)
    {
        krNewCar& car = rig.AddCar(at);
        car.controls.Brake = 0.0f;
        car.controls.Gear = 1;
        car.controls.Throttle = 1.0f;
    }
    // Each heads for the middle.
    const float turns[] = {-1.5707964f, 1.5707964f, 0.0f, 3.1415927f};
    for (size_t i = 0; i < rig.cars.size(); ++i)
        rig.cars[i]->chassisBody.SetQuaternion(
            {0.0f, std::sin(turns[i] * 0.5f), 0.0f, std::cos(turns[i] * 0.5f)});
    rig.cars[0]->killMoveTime = -1e6f;
    rig.Step(240);
    EXPECT_GT(owner.damaged, 0);
    int32_t struck = 0;
    for (const auto& car : rig.cars)
        struck += car->destroyRequested;
    EXPECT_GT(struck, 0);
    for (const auto& car : rig.cars)
    {
        const krVertex p = car->chassisBody.GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}
