// The surfaces of world objects reach the car's wheels: a hard object the
// touching wheel, a soft one every wheel.
#include "engine/core/config/krPropertyTable.h"
#include "game/world/objects/krWorldObject.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Both friction values are 0.5, the slowdown is 2 and the bumpiness 0.25. The threshold of 100
// reaches the wheel as 27, that is, scaled by 0.27. The soft variant also sets SoftCollision.
std::unique_ptr<krWorldObject> SurfaceObject(bool soft)
{
    krPropertyTable table;
    table.Set(krString(u"SurfFriction0"), krString(u"0.5"));
    table.Set(krString(u"SurfFriction1"), krString(u"0.5"));
    table.Set(krString(u"SurfSlowdown"), krString(u"2"));
    table.Set(krString(u"SurfBumpiness"), krString(u"0.25"));
    table.Set(krString(u"SurfSlowdownTreshold"), krString(u"100"));
    table.Set(krString(u"TireSmokeIndex"), krString(u"6"));
    if (soft) table.Set(krString(u"SoftCollision"), krString(u"1"));
    auto object = std::make_unique<krWorldObject>();
    object->ReadParameters(table);
    return object;
}

// The object receives the collision of its own geometry with the given car geometry, and the
// function returns whether the object accepted it.
bool Touch(krWorldObject& object, krGeometry& wheel)
{
    krCollisionData collision{&object.collisionGeometry, &wheel, true};
    krSendMessage<krCollision>(object, collision);
    return collision.accept;
}
} // namespace

TEST(CarSurfaces, AHardObjectGivesItsSurfaceToTheTouchingWheelOnly)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    ASSERT_GE(car.Wheels().size(), 2u);
    const std::unique_ptr<krWorldObject> object = SurfaceObject(false);
    krWorldObject& slippery = *object;
    // Only wheel 1's ray touched, so wheel 0 keeps a surfaceMu of 1.0 while wheel 1 takes every
    // surface value, and the car takes smoke index 6.
    EXPECT_TRUE(Touch(slippery, *car.Wheels()[1].ray));
    const krCarWheel& touched = car.Wheels()[1];
    EXPECT_EQ(touched.surfaceMu, 0.5f);
    EXPECT_EQ(touched.surfaceMu2, 0.5f);
    EXPECT_EQ(touched.surfaceBonus, 2.0f);
    EXPECT_EQ(touched.surfaceBumpiness, 0.25f);
    EXPECT_EQ(touched.surfaceBonusSpeed, 27.0f);
    EXPECT_EQ(car.Looks().TireSmokeIndex(), 6);
    EXPECT_EQ(car.Wheels()[0].surfaceMu, 1.0f);
    // The wheel's sphere counts as the wheel too; the chassis is no wheel.
    EXPECT_TRUE(Touch(slippery, *car.Wheels()[0].sphere));
    EXPECT_EQ(car.Wheels()[0].surfaceMu, 0.5f);
    // ApplyWheelSurface returns false when it is given the chassis box instead of a wheel
    // geometry.
    EXPECT_FALSE(car.ApplyWheelSurface(&krCarInternals::Fields(car).chassisBox, slippery.GetSurface(), 1));
    EXPECT_EQ(car.Looks().TireSmokeIndex(), 6);
}

TEST(CarSurfaces, ASoftObjectSlowsEveryWheelAndTheCarDrivesThrough)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    const std::unique_ptr<krWorldObject> object = SurfaceObject(true);
    krWorldObject& bush = *object;
    // The soft object refuses the joint, so the car passes through. Even so, every wheel gets the
    // slowdown of 2 and speed of 27, while friction stays at 1.0.
    EXPECT_FALSE(Touch(bush, krCarInternals::Fields(car).chassisBox));
    for (const krCarWheel& wheel : car.Wheels())
    {
        EXPECT_EQ(wheel.surfaceBonus, 2.0f);
        EXPECT_EQ(wheel.surfaceBonusSpeed, 27.0f);
        EXPECT_EQ(wheel.surfaceMu, 1.0f);
    }
}

TEST(CarSurfaces, TheCollisionPassHandsTheGroundsSurfaceToTheWheelsThatTouchIt)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 1.0f, 0.0f, 0.0f});
    const std::unique_ptr<krWorldObject> object = SurfaceObject(false);
    // The ground is the object's collision.
    rig.ground->receiver = object.get();
    rig.Step(3);
    int32_t slippery = 0;
    for (const krCarWheel& wheel : car.Wheels())
        slippery += wheel.surfaceMu == 0.5f;
    // After three steps not every wheel need be touching, so the test asks only that at least one
    // wheel took the 0.5 friction.
    EXPECT_GT(slippery, 0);
    EXPECT_EQ(car.Looks().TireSmokeIndex(), 6);
    rig.ground->receiver = nullptr;
}
