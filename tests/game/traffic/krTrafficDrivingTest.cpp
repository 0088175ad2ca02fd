// Driving: the route choice, the state table, following, passing targets,
// hazards, wrecks falling on real physics and wrecks let go.
#include "tests/game/traffic/krTrafficTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

namespace
{
// One sixtieth of a second, the step these tests hand to DriveCars, RunState and Update.
constexpr float kDrivingStep = 1.0f / 60.0f;

// From these four nodes the rig builds three routes, as the passing test asserts, and routes[0] is
// the one DrivingPlace puts cars on.
std::vector<TrafficTestNode> DrivingStraight()
{
    // Along -z from the origin to -1000, then on round through far nodes.
    return {{{0, 0, 0}, {1}}, {{0, 0, -1000}, {2, 3}}, {{1000, 0, -1000}, {0}}, {{-1000, 0, -1000}, {0}}};
}

// A car placed by hand on the rig's first route at z, heading along -z.
krTrafficCar& DrivingPlace(TrafficRig& rig, float z)
{
    // Taking the car off the back of freeCars is what keeps later placement in an update from
    // handing the same car out again.
    krTrafficCar& car = *rig.traffic->freeCars.back();
    rig.traffic->freeCars.pop_back();
    krTrafficRoute& route = rig.traffic->network.routes[0];
    rig.traffic->PlaceCar(car, {0, 0, z}, {0, 0, -1}, route, route.last);
    // Placing a car does not add its geometry to the physics world; that is done here by hand so
    // the car can be touched and can become a wreck.
    rig.game.world.AddGeometry(car.geometry.get());
    // Placement is done: updates place nothing more.
    rig.traffic->frameCount = std::max<int64_t>(rig.traffic->frameCount, 1);
    return car;
}
} // namespace

// The expected states and picks pin the generator's whole sequence from a zero state, so a change
// to the step or to how a state maps to an index fails here.
TEST(TrafficDriving, RouteChoiceFollowsTheGeneratorFromZero)
{
    TrafficRig rig({});
    krTrafficRoute two, three, targets[3];
    two.successors = {&targets[0], &targets[1]};
    three.successors = {&targets[0], &targets[1], &targets[2]};
    // Worked from zero: the first call leaves 1013904223 and picks index 1 of two; reset to zero
    // at the second loop, the same state picks index 1 of three.
    const uint32_t states[] = {1013904223u, 1196435762u, 3519870697u, 2868466484u, 1649599747u};
    const int32_t ofTwo[] = {1, 0, 1, 0, 1};
    const int32_t ofThree[] = {1, 2, 0, 2, 1};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(rig.traffic->ChooseSuccessor(two), &targets[ofTwo[i]]);
        EXPECT_EQ(rig.traffic->randomState, states[i]);
    }
    rig.traffic->randomState = 0;
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(rig.traffic->ChooseSuccessor(three), &targets[ofThree[i]]);
    // The state whose magnitude an int cannot hold picks as 2^31 does.
    rig.traffic->randomState = 0xA5D60FE5u;
    EXPECT_EQ(rig.traffic->ChooseSuccessor(three), &targets[2]);
    EXPECT_EQ(rig.traffic->randomState, 0x80000000u);
    rig.traffic->randomState = 0;
    // An empty successor list gives nullptr and leaves randomState at 0, so no draw is spent when
    // there is nothing to choose.
    EXPECT_EQ(rig.traffic->ChooseSuccessor(krTrafficRoute{}), nullptr);
    EXPECT_EQ(rig.traffic->randomState, 0u);
}

// Each row runs one RunState step of 0.02 on a fresh car whose acceleration starts at 7 and whose
// cruise speed is 200. Rows such as cruising at 100 (acceleration 20), at 195 (5) and at 215
// (-100) show the value the step sets. Speed changes only in the stopped rows and the rows behind
// a car ahead.
TEST(TrafficDriving, TheStateTableAtACruiseSpeedOf200)
{
    TrafficRig rig({});
    krTrafficCar ahead;
    ahead.speed = 100.0f;
    const struct
    {
        const char* name;
        int32_t state;
        float speed;
        bool hazard;
        bool blocked;
        float aheadAt; // 0: no car ahead
        int32_t nextState;
        float acceleration;
        float newSpeed;
    } cases[] = {
        {"stopped, hazard", 1, 5.0f, true, false, 0, 1, 0.0f, 0.0f},
        {"stopped, clear", 1, 5.0f, false, false, 0, 2, 0.0f, 0.0f},
        {"starting, free", 2, 0.0f, false, false, 0, 4, 0.0f, 0.0f},
        {"starting, blocked", 2, 0.0f, false, true, 0, 8, 0.0f, 0.0f},
        {"cruising at 100", 4, 100.0f, false, false, 0, 4, 20.0f, 100.0f},
        {"cruising at 195", 4, 195.0f, false, false, 0, 4, 5.0f, 195.0f},
        {"cruising at 215", 4, 215.0f, false, false, 0, 4, -100.0f, 215.0f},
        {"cruising, blocked", 4, 200.0f, false, true, 0, 8, 0.0f, 200.0f},
        {"cruising, hazard", 4, 200.0f, true, true, 0, 16, 0.0f, 200.0f},
        {"following close", 8, 150.0f, false, true, 150.0f, 8, 0.0f, 90.0f},
        {"following", 8, 150.0f, false, true, 300.0f, 8, 0.0f, 99.0f},
        {"following, free", 8, 150.0f, false, false, 0, 4, 0.0f, 150.0f},
        {"following, hazard", 8, 150.0f, true, true, 300.0f, 16, 0.0f, 99.0f},
        {"braking at 10", 16, 10.0f, false, false, 0, 16, -100.0f, 10.0f},
        {"braking at 0.1", 16, 0.1f, false, false, 0, 1, -5.0f, 0.1f},
        {"unknown state", 3, 10.0f, true, true, 0, 3, 7.0f, 10.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        krTrafficCar car;
        car.cruiseSpeed = 200.0f;
        car.state = c.state;
        car.speed = c.speed;
        car.acceleration = 7.0f;
        car.hazard = c.hazard;
        if (c.aheadAt > 0.0f)
        {
            // One car ahead, moving at 100, is shared by every row; only its distance along -z
            // changes, so a row with aheadAt 0 must not point next at it.
            ahead.position = {0, 0, -c.aheadAt};
            car.next = &ahead;
        }
        // Following sets the acceleration only behind a car.
        const float before = c.state == 8 && c.aheadAt == 0.0f ? 7.0f : c.acceleration;
        rig.traffic->RunState(car, c.blocked, 0.02f);
        EXPECT_EQ(car.state, c.nextState);
        // Rows in states 2 and 3 are left out of the acceleration check.
        if (c.state != 2 && c.state != 3)
        {
            EXPECT_FLOAT_EQ(car.acceleration, before);
        }
        EXPECT_FLOAT_EQ(car.speed, c.newSpeed);
    }
}

// Bit-exact inputs fix a case on the edge of the stopping test, where computing the comparison
// another way could change the state; this first step must keep braking.
TEST(TrafficDriving, BrakingStopsByTheDoubleProduct)
{
    TrafficRig rig({});
    krTrafficCar car;
    car.state = kTrafficBraking;
    car.cruiseSpeed = std::bit_cast<float>(0x43695C0Fu);
    car.speed = std::bit_cast<float>(0x3E6EF5D2u);
    rig.traffic->RunState(car, false, kDrivingStep);
    EXPECT_EQ(car.state, kTrafficBraking);
    car.speed = 0.2f;
    rig.traffic->RunState(car, false, kDrivingStep);
    EXPECT_EQ(car.state, kTrafficStopped);
}

TEST(TrafficDriving, TargetsWithin20ArePassedAndRouteEndsChooseOn)
{
    TrafficRig rig(DrivingStraight());
    krTraffic& traffic = *rig.traffic;
    ASSERT_EQ(traffic.network.routes.size(), 3u);
    krTrafficCar& car = DrivingPlace(rig, -990.0f);
    car.speed = car.cruiseSpeed;
    car.state = kTrafficCruising;
    traffic.DriveCars(kDrivingStep);
    // The end was within reach: the first choice among two is the second.
    EXPECT_EQ(car.route, &traffic.network.routes[2]);
    EXPECT_EQ(car.target, traffic.network.routes[2].first);
    EXPECT_EQ(rig.CarsOn(traffic.network.routes[0]).size(), 0u);
    EXPECT_EQ(traffic.network.routes[2].carsHead, &car);
    EXPECT_LT(car.position.z, -990.0f);
    EXPECT_NE(car.direction.x, 0.0f);
}

// Half a second at 50 would carry the car 25, past the end 5 ahead; with no successor the target
// becomes nullptr, yet the car keeps heading along -z and moving.
TEST(TrafficDriving, ARouteEndWithoutSuccessorsLetsTheCarCoast)
{
    TrafficRig rig({{{0, 0, 0}, {1}}, {{0, 0, -100}, {}}});
    krTraffic& traffic = *rig.traffic;
    krTrafficCar& car = DrivingPlace(rig, -95.0f);
    car.speed = 50.0f;
    car.state = kTrafficCruising;
    traffic.DriveCars(0.5f);
    EXPECT_EQ(car.target, nullptr);
    EXPECT_FLOAT_EQ(car.direction.z, -1.0f);
    EXPECT_LT(car.position.z, -95.0f);
    // An exact match: DriveCars moves the geometry to the car's new position in the same step.
    EXPECT_EQ(car.geometry->GetPosition().z, car.position.z);
}

// Targets within 20 are passed, so points all within 20 of each other with a route that leads to
// itself could keep passing without end; the test finishes only if DriveCars stops that, leaving a
// target and a route set.
TEST(TrafficDriving, ACarInASelfLeadingClusterDoesNotHang)
{
    // Each point within 20 of the others; one leads to itself and another.
    TrafficRig rig({{{0, 0, 0}, {0, 1}}, {{5, 0, 0}, {0}}, {{3, 0, 3}, {1}}});
    krTraffic& traffic = *rig.traffic;
    krTrafficCar& car = *traffic.freeCars.back();
    traffic.freeCars.pop_back();
    krTrafficRoute& route = traffic.network.routes[0];
    traffic.PlaceCar(car, {1, 0, 1}, {0, 0, -1}, route, route.first);
    traffic.DriveCars(kDrivingStep);
    EXPECT_NE(car.target, nullptr);
    EXPECT_NE(car.route, nullptr);
}

TEST(TrafficDriving, WheelsTurnBackwardsWithTheSpeed)
{
    TrafficRig rig(DrivingStraight());
    rig.traffic->models = TrafficTestModels({2.0f, 1.5f, 5.0f}, 2.0f);
    krTrafficCar& car = DrivingPlace(rig, -100.0f);
    car.speed = 10.0f;
    car.state = kTrafficStopped + 2; // a state that changes nothing
    rig.traffic->DriveCars(0.1f);
    // Worked: 2π × 10 / 2 × 0.1 = -π, half a turn backwards in a tenth of a second with 2.0 as the
    // divisor.
    EXPECT_FLOAT_EQ(car.wheelAngle, -6.2831855f * 10.0f / 2.0f * 0.1f);
}

TEST(TrafficDriving, AHitCarBecomesAFallingWreckOnTheNextUpdate)
{
    TrafficRig rig(DrivingStraight());
    krTraffic& traffic = *rig.traffic;
    krTrafficCar& car = DrivingPlace(rig, -500.0f);
    car.position.y = car.transform.m[1][3] = 100.0f;
    // A player must be present: the last test shows that with no player slots no wreck is kept.
    rig.game.AddPlayer({0, 100, -100}, {0, 0, -1});
    car.hit = 1;
    traffic.Update(kDrivingStep);
    ASSERT_NE(traffic.activeHead, nullptr);
    krTrafficWreck& wreck = *traffic.activeHead;
    EXPECT_EQ(traffic.freeCars.back(), &car);
    EXPECT_EQ(car.route, nullptr);
    EXPECT_EQ(car.geometry, nullptr);
    // The wreck's geometry points back at its shape and the shape at the wreck, with no car, so
    // touches on it resolve to the wreck alone.
    EXPECT_EQ(wreck.geometry->GetCategoryBits(), 0x804u);
    EXPECT_EQ(wreck.geometry->GetCollideBits(), 0x007u);
    EXPECT_EQ(wreck.geometry->userPointer, &wreck.shape);
    EXPECT_EQ(wreck.shape.wreck, &wreck);
    EXPECT_EQ(wreck.shape.car, nullptr);
    EXPECT_EQ(wreck.body->owner, &rig.receiver);
    EXPECT_FLOAT_EQ(wreck.body->GetMass(), 1000.0f);
    const float startY = wreck.body->GetPosition().y;
    EXPECT_FLOAT_EQ(startY, 100.0f);
    // Half a second of collision passes, each followed by a step, must drop the wreck more than 10
    // from 100.
    for (int i = 0; i < 30; ++i)
    {
        rig.game.world.Collide();
        rig.game.world.Step(kDrivingStep);
    }
    EXPECT_LT(wreck.body->GetPosition().y, startY - 10.0f);
    // A car near the wreck that a player sees brakes, then stops and waits.
    krTrafficCar& near = DrivingPlace(rig, -600.0f);
    near.position.y = 100.0f;
    near.state = kTrafficCruising;
    // Starting at speed 0, the braking the hazard brings has no speed to lose, so twelve updates
    // are enough to reach the stopped state.
    near.speed = 0.0f;
    for (int i = 0; i < 12; ++i)
        traffic.Update(kDrivingStep);
    EXPECT_EQ(near.hazard, 1);
    EXPECT_EQ(near.state, kTrafficStopped);
}

TEST(TrafficDriving, WithoutAFreeWreckAHitCarDrivesOn)
{
    // With the second pool size at 0 there is no wreck to take, so the hit stays set and the car
    // stays on its route rather than going back to the free pool.
    TrafficRig rig(DrivingStraight(), u"100", u"0");
    krTrafficCar& car = DrivingPlace(rig, -500.0f);
    car.hit = 1;
    rig.traffic->Update(kDrivingStep);
    EXPECT_EQ(car.hit, 1);
    EXPECT_NE(car.route, nullptr);
    EXPECT_EQ(rig.traffic->activeHead, nullptr);
}

// The player stands at -1000 looking along -z; a wreck 400 behind is kept, while one 600 behind is
// let go with its body and geometry released.
TEST(TrafficDriving, WrecksNoPlayerSeesAreLetGo)
{
    const struct
    {
        float behind;
        bool kept;
    } cases[] = {{400.0f, true}, {600.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.behind);
        TrafficRig rig(DrivingStraight());
        krTraffic& traffic = *rig.traffic;
        DrivingPlace(rig, -500.0f).hit = 1;
        rig.game.AddPlayer({0, 0, -1000}, {0, 0, -1});
        traffic.MakeWrecks();
        ASSERT_NE(traffic.activeHead, nullptr);
        krTrafficWreck& wreck = *traffic.activeHead;
        // Only the body is moved, so the kept-or-let-go decision here rests on the body's
        // position.
        wreck.body->SetPosition({0, 0, -1000 + c.behind});
        traffic.RetireWrecks();
        EXPECT_EQ(traffic.activeHead != nullptr, c.kept);
        EXPECT_EQ(wreck.body != nullptr, c.kept);
        EXPECT_EQ(wreck.geometry != nullptr, c.kept);
    }
    // Without player slots no wreck stays.
    TrafficRig rig(DrivingStraight());
    DrivingPlace(rig, -500.0f).hit = 1;
    rig.traffic->Update(kDrivingStep);
    EXPECT_EQ(rig.traffic->activeHead, nullptr);
    // After the wreck is made and then let go in the same update, the free list's head is expected
    // to be wrecks[1].
    EXPECT_EQ(rig.traffic->freeHead, &rig.traffic->wrecks[1]);
}
