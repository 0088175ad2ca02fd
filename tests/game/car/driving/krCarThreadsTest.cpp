// Four cars that run into each other with the collision pass on four workers:
// the contact handlers change only their car and the record, and the work for
// the main thread waits until the pass is over. In the first, one of them
// strikes with a kill move all the way.
#include "game/world/objects/krWorldObject.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Four cars on the rig's ground, each heading for the middle at full throttle.
void AddFourCarsHeadingForTheMiddle(DrivingRig& rig)
{
    const krVertex places[] = {{-4.0f, 0.7f, 0.0f, 0.0f},
                               {4.0f, 0.7f, 0.0f, 0.0f},
                               {0.0f, 0.7f, -6.0f, 0.0f},
                               {0.0f, 0.7f, 6.0f, 0.0f}};
    for (const krVertex& at : places)
    {
        krNewCar& car = rig.AddCar(at);
        krCarInternals::Inputs(car).controls.Brake = 0.0f;
        krCarInternals::Inputs(car).controls.Gear = 1;
        krCarInternals::Inputs(car).controls.Throttle = 1.0f;
    }
    const float turns[] = {-1.5707964f, 1.5707964f, 0.0f, 3.1415927f};
    for (size_t i = 0; i < rig.cars.size(); ++i)
        krCarInternals::Body(*rig.cars[i])
            .SetQuaternion({0.0f, std::sin(turns[i] * 0.5f), 0.0f, std::cos(turns[i] * 0.5f)});
}

void ExpectFinite(const DrivingRig& rig)
{
    for (const auto& car : rig.cars)
    {
        const krVertex p = car->Body().GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}
} // namespace

TEST(CarThreads, FourCollidingCarsOnFourWorkers)
{
    DrivingRig rig(true);
    // Every wheel contact with the ground damages it, from the main thread.
    GroundOwner owner;
    rig.ground->receiver = &owner;
    AddFourCarsHeadingForTheMiddle(rig);
    krCarInternals::Fields(*rig.cars[0]).killMoveTime = -1e6f;
    rig.Step(240);
    EXPECT_GT(owner.damaged, 0);
    // A struck car wrecks itself in its next update.
    int32_t struck = 0;
    for (const auto& car : rig.cars)
        struck += car->Condition().Destroyed();
    EXPECT_GT(struck, 0);
    ExpectFinite(rig);
}

TEST(CarThreads, FourCarsLosingTheirBumpersOnFourWorkers)
{
    DrivingRig rig(true);
    AddFourCarsHeadingForTheMiddle(rig);
    // Two bumpers hang on a hinge, two fly off; all of them are asked about
    // from the workers.
    for (size_t i = 0; i < rig.cars.size(); ++i)
    {
        krNewCar& car = *rig.cars[i];
        if (i % 2 == 0)
            krCarInternals::Fields(car).settings->DamageObjects[0].Hinges[0].Axis = {1.0f, 0.0f, 0.0f, 0.0f};
        krCarInternals::Fields(car).aliveTime = 2.0f;
        krCarInternals::Condition(car).health = 200.0f;
    }
    rig.Step(240);
    for (size_t i = 0; i < rig.cars.size(); ++i)
    {
        const krDamageObjectState& part = rig.cars[i]->DamageObjects()[0];
        EXPECT_EQ(part.IsHanging(), i % 2 == 0) << i;
        EXPECT_EQ(part.IsFlying(), i % 2 == 1) << i;
    }
    ExpectFinite(rig);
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
        for (const krCarWheel& wheel : car->Wheels())
            slippery += wheel.surfaceMu == 0.5f;
        EXPECT_GT(slippery, 0);
    }
    rig.ground->receiver = nullptr;
}
