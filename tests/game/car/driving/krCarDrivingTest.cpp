// A car in the world: it enters with its masks, stands on its four wheel
// rays, and replays exactly from the same seed.
#include "engine/core/math/krRandom.h"
#include "engine/mesh/krSubMesh.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"

#include <gtest/gtest.h>

#include <cstring>

// The chassis and ray masks are compared to exact values, so any change to the bits the car sets
// when it enters the world must be matched here.
TEST(CarDriving, EnteringTheWorldSetsMasksAndRays)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 1.0f, 0.0f, 0.0f});
    EXPECT_EQ(car.ChassisBox().GetCategoryBits(), 0x204u);
    EXPECT_EQ(car.ChassisBox().GetCollideBits(), 0xA0005u);
    EXPECT_TRUE(car.Body().IsEnabled());
    EXPECT_EQ(car.Body().GetMass(), car.Settings()->Mass);
    ASSERT_EQ(car.Wheels().size(), 4u);
    for (size_t i = 0; i < car.Wheels().size(); ++i)
    {
        const krRayGeometry& ray = *car.Wheels()[i].ray;
        EXPECT_EQ(ray.GetCategoryBits(), 0x40000u);
        EXPECT_EQ(ray.GetCollideBits(), 0x1u);
        EXPECT_TRUE(ray.HasFlag(krGeometry::Query));
        const krWheelSettings& wheel = car.Settings()->Wheels[i];
        // Each ray must be as long as its wheel's suspension travel plus its radius plus 2.0; for
        // example, a travel of 0.3 and a radius of 0.35 would give a ray 2.65 long.
        EXPECT_FLOAT_EQ(ray.GetLength(), wheel.SuspensionTravel + 2.0f + wheel.Radius);
    }
    // The demo's chassis has no "TrunkBox".
    EXPECT_EQ(car.HasTrunk(), 0);
    EXPECT_EQ(car.TrunkGeometry(), nullptr);
}

TEST(CarDriving, ACarStandsStillOnItsWheels)
{
    DrivingRig rig;
    // Dropped from a hand's breadth above where its springs hold it.
    krNewCar& car = rig.AddCar({0.0f, 0.7f, 0.0f, 0.0f});
    // After 120 rig steps the drop must have settled: every wheel touching, each compression
    // within 0 to its SuspensionTravel, speed under 0.05 and the body still above y 0.
    rig.Step(120);
    for (size_t i = 0; i < car.Wheels().size(); ++i)
    {
        EXPECT_EQ(car.Wheels()[i].touched, 1) << i;
        EXPECT_GE(car.Wheels()[i].compression, 0.0f) << i;
        EXPECT_LE(car.Wheels()[i].compression, car.Settings()->Wheels[i].SuspensionTravel) << i;
    }
    EXPECT_LT(car.Body().GetLinearVelocity().Length(), 0.05f);
    EXPECT_GT(car.Body().GetPosition().y, 0.0f);
    EXPECT_EQ(car.InAir(), 0);
    EXPECT_EQ(car.AllGrounded(), 1);
}

namespace
{
// 600 steps of a car driving in circles from the seed; its chassis state.
std::vector<float> DriveCircles(uint32_t seed)
{
    // The seed is set before the rig and car are built, so any random draws made while they are
    // set up or stepped repeat on the second run.
    SeedRandom(seed);
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 1.2f, 0.0f, 0.0f});
    krCarInternals::Inputs(car).controls.Brake = 0.0f;
    krCarInternals::Inputs(car).controls.Gear = 1;
    krCarInternals::Inputs(car).controls.Throttle = 1.0f;
    krCarInternals::Inputs(car).controls.Steering = 0.5f;
    krCarInternals::Aids(car).bodySpinTarget = 0.25f;
    krCarInternals::Aids(car).bodySpinAmount = 0.25f;
    rig.Step(600);
    const krVertex p = car.Body().GetPosition();
    const krQuaternion q = car.Body().GetQuaternion();
    const krVertex v = car.Body().GetLinearVelocity();
    const krVertex w = car.Body().GetAngularVelocity();
    // Thirteen floats: position, the quaternion in x, y, z, w order, then linear and angular
    // velocity; the caller compares them byte for byte.
    return {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z};
}
} // namespace

TEST(CarDriving, TheSameSeedDrivesTheSameWay)
{
    const std::vector<float> first = DriveCircles(7);
    const std::vector<float> second = DriveCircles(7);
    // memcmp demands bit-identical floats, not merely close ones, so even 0.0 against -0.0 would
    // fail; first[0] and first[2] are the final x and z, and their sum above 1 shows the car left
    // the origin.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // It did drive.
    EXPECT_GT(std::abs(first[0]) + std::abs(first[2]), 1.0f);
}

TEST(CarDriving, SplitScreenDrawsTheLowDetailNodes)
{
    // With one slot, each pair's second node is hidden and its first is drawn; with two slots it
    // is the other way round, so exactly one node of each pair is shown in both cases.
    for (int32_t slots : {1, 2})
    {
        DrivingRig rig;
        rig.game.playerSlots = slots;
        krNewCar& car = rig.AddCar({0.0f, 1.0f, 0.0f, 0.0f});
        ASSERT_FALSE(krCarInternals::Fields(car).lodPairs.empty());
        for (const krCarLodPair& pair : krCarInternals::Fields(car).lodPairs)
        {
            EXPECT_EQ(pair.first->hidden, slots > 1) << slots;
            EXPECT_EQ(pair.second->hidden, slots == 1) << slots;
        }
    }
}
