// Four cars that run into each other with the collision pass on four workers:
// the contact handlers change only their car and the record, and the work for
// the main thread waits until the pass is over.
#include "game/world/objects/krWorldObject.h"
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
        car.throttleValue = 1.0f;
    }
    // Each heads for the middle.
    const float turns[] = {-1.5707964f, 1.5707964f, 0.0f, 3.1415927f};
    for (size_t i = 0; i < rig.cars.size(); ++i)
        rig.cars[i]->chassisBody.SetQuaternion(
            {0.0f, std::sin(turns[i] * 0.5f), 0.0f, std::cos(turns[i] * 0.5f)});
    rig.Step(240);
    EXPECT_GT(owner.damaged, 0);
    for (const auto& car : rig.cars)
    {
        const krVertex p = car->chassisBody.GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

// The ground is a slippery world object: its collision handler writes the
// wheels of four cars from the workers, under the world's contact lock.
TEST(CarThreads, WorldSurfacesReachTheWheelsOnFourWorkers)
{
    DrivingRig rig(true);
    krWorldObject ground;
    krPropertyTable surface;
    surface.Set(krString(u"SurfFriction0"), krString(u"0.5"));
    ground.ReadParameters(surface);
    rig.ground->receiver = &ground;
    for (const krVertex& at : {krVertex{-4.0f, 0.7f, 0.0f, 0.0f}, krVertex{4.0f, 0.7f, 0.0f, 0.0f},
                               krVertex{0.0f, 0.7f, -6.0f, 0.0f}, krVertex{0.0f, 0.7f, 6.0f, 0.0f}})
        rig.AddCar(at);
    rig.Step(30);
    for (const auto& car : rig.cars)
    {
        int32_t slippery = 0;
        for (const krCarWheel& wheel : car->wheels)
            slippery += wheel.surfaceMu == 0.5f;
        EXPECT_GT(slippery, 0);
    }
    rig.ground->receiver = nullptr;
}
