// The demo car on the demo level as the game runs them: the level loaded by a
// game layer whose world steps under the world's own gravity, the car built
// from the car writer's demo files and placed on the AI's road loop, or made
// by the demo mission's car nodes on its grid. A car must settle on its four
// wheels, then drive along the loop at the speeds the race drivers work with.
#include "tests/game/car/krCarInternals.h"
#include "tests/game/root/layer/krDemoLevelRig.h"
#include "tools/level/DemoLoop.h"
#include "tools/mission/CarMission.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Below this the race drivers count a car as stuck (they reverse, then ask
// for a respawn); at the top limit they lift off.
constexpr float kStuckSpeed = 85.0f;
constexpr float kTopLimit = 833.3333f;

int32_t WheelsOnGround(const krNewCar& car)
{
    int32_t count = 0;
    for (const auto& wheel : car.Wheels())
        count += wheel.touched;
    return count;
}

float Upright(const krNewCar& car)
{
    return car.Body().GetRotation().GetColumn(1).y;
}

// The lowest point of the upright chassis box above the level's ground at 0.
float ChassisClearance(const krNewCar& car)
{
    const krVertex centre = car.Body().GetTransform().TransformPoint(car.ModelOffset());
    return centre.y - car.Settings()->ChassisHalfExtents.y;
}

// Standing still on four wheels, upright, its body off the ground and its
// springs within their travel.
void ExpectAtRest(const krNewCar& car)
{
    EXPECT_EQ(WheelsOnGround(car), 4);
    EXPECT_LT(car.Body().GetLinearVelocity().Length(), 1.0f) << "at rest";
    EXPECT_GT(Upright(car), 0.99f);
    EXPECT_GT(ChassisClearance(car), 0.0f) << "the body clears the ground";
    for (size_t i = 0; i < car.Wheels().size(); ++i)
        EXPECT_LE(car.Wheels()[i].compression, car.Settings()->Wheels[i].SuspensionTravel) << i;
}

TEST(DemoCarOnLevel, ItComesToRestOnItsWheelsThenDrivesAlongTheLoopAtRaceSpeeds)
{
    DemoLevelRig demo;
    krNewCar& car = demo.AddCar();
    ASSERT_TRUE(car.IsValid());
    ASSERT_EQ(car.Wheels().size(), 4u);
    demo.PlaceOnLoop(car, 0);
    const krVertex start = car.Body().GetPosition();

    // Held on the brake, as a car stands on the grid.
    demo.Run(3.0f);
    ExpectAtRest(car);
    EXPECT_LT((car.Body().GetPosition() - start).Length(), 10.0f) << "it stays where it was put";

    // Put back on the loop by the game, which lifts it by the clearance of its
    // chassis box as the box is swept once the car steps.
    car.RequestRespawn();
    demo.Run(3.0f);
    EXPECT_EQ(car.Condition().Respawned(), 1);
    ExpectAtRest(car);

    krCarInternals::Inputs(car).controls.Brake = 0.0f;
    krCarInternals::Inputs(car).controls.Gear = 1;
    krCarInternals::Inputs(car).controls.Throttle = 1.0f;
    demo.Run(2.0f);
    const krVertex velocity = car.Body().GetLinearVelocity();
    const float speed = velocity.Length();
    EXPECT_GT(speed, kStuckSpeed);
    EXPECT_LT(speed, kTopLimit);
    EXPECT_GT(Dot(velocity, demo.Along(0)), 0.95f * speed) << "forward, along the loop";
    EXPECT_EQ(WheelsOnGround(car), 4);
    EXPECT_GT(Upright(car), 0.95f);
}

TEST(DemoCarOnLevel, TheMissionsCarsSettleApartOnTheGridFacingTheWayRound)
{
    DemoLevelRig demo;
    const std::vector<krNewCar*> cars = demo.MakeGridCars();
    ASSERT_EQ(cars.size(), mission::kDemoGridPlaces);

    demo.Run(3.0f);
    // The grid stands on the loop's side that runs along -z.
    const krVertex wayRound = demo.Along(levelfile::kDemoGridSide);
    for (const krNewCar* car : cars)
    {
        ExpectAtRest(*car);
        const krVertex forward = car->Body().GetRotation().GetColumn(2) * -1.0f;
        EXPECT_GT(Dot(forward, wayRound), 0.99f);
    }
    // No two chassis boxes overlap: the cars stand apart across or along the grid.
    const krVertex size = cars[0]->Settings()->ChassisHalfExtents * 2.0f;
    for (size_t i = 0; i < cars.size(); ++i)
        for (size_t j = i + 1; j < cars.size(); ++j)
        {
            const krVertex apart = cars[i]->Body().GetPosition() - cars[j]->Body().GetPosition();
            EXPECT_TRUE(std::fabs(apart.x) > size.x || std::fabs(apart.z) > size.z) << i << " " << j;
        }
}

} // namespace

TEST(DemoCarOnLevel, ItAsksTheVideoDeviceForNoResourceItsFilesDoNotName)
{
    DemoLevelRig demo(true);
    const int before = demo.rig.console.Count(u"not found!");
    demo.AddCar();
    EXPECT_EQ(demo.rig.console.Count(u"not found!"), before);
}
