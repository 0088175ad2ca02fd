// The traffic's pools and where the first update places its cars.
#include "engine/core/config/krPropertyTable.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/traffic/krTrafficTestRig.h"
#include "tests/support/krBareCar.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Node 0 forks to nodes 1 and 3, whose branches meet again at node 5, and node 5 leads back
// through 6 and 7 to node 0. The routes test builds three routes from this ring, starting at nodes
// 1, 3 and 5; the third runs 5, 6, 7, 0 and is 3236.07 long.
std::vector<TrafficTestNode> PoolsForkMergeRing()
{
    return {{{0, 0, 0}, {1, 3}},    {{0, 0, -1000}, {2}}, {{0, 0, -2000}, {5}},    {{500, 0, -1000}, {4}},
            {{500, 0, -2000}, {5}}, {{0, 0, -3000}, {6}}, {{-500, 0, -2000}, {7}}, {{-500, 0, -1000}, {0}}};
}

// A straight road of that length from the origin along -z between a start
// and an end that lead onto each other's routes, and a second straight of
// length 8 beside it; the ring closes through far junction nodes.
std::vector<TrafficTestNode> PoolsTwoRoads(float length, float shortLength)
{
    // Node 1 forks to nodes 2 and 4, and node 3 forks to nodes 0 and 4. Both straights therefore
    // end before a junction, and the test below expects exactly three routes.
    return {{{0, 0, 0}, {1}},
            {{0, 0, -length}, {2, 4}},
            {{100, 0, -length}, {3}},
            {{100, 0, -length - shortLength}, {0, 4}},
            {{-100, 0, -length}, {0}}};
}
} // namespace

TEST(TrafficPools, SizesComeFromTheVariablesWithinLimits)
{
    krPropertyTable variables;
    // With the variable unset, the default passed in is the size.
    EXPECT_EQ(TrafficPoolSize(variables, u"CarPoolSize", 100), 100);
    EXPECT_EQ(TrafficPoolSize(variables, u"CollCarPoolSize", 40), 40);
    // Zero, negative and unreadable text all give 0. Sizes above 10000 are held at 10000, and one
    // console line names the refused value.
    const struct
    {
        const char16_t* text;
        int32_t size;
        int lines;
    } cases[] = {{u"0", 0, 0}, {u"-5", 0, 0}, {u"abc", 0, 0}, {u"250", 250, 0}, {u"1000000000", 10000, 1}};
    for (const auto& c : cases)
    {
        variables.Set(krString(u"CarPoolSize"), krString(c.text));
        // A fresh capture for each case, so the count sees only this case's lines.
        ConsoleCapture console;
        EXPECT_EQ(TrafficPoolSize(variables, u"CarPoolSize", 100), c.size);
        EXPECT_EQ(console.Count(u"CarPoolSize 1000000000 is more than 10000"), c.lines);
    }
}

// The rig's default sizes give 100 cars and 40 wrecks; the net is empty, so nothing can be placed.
TEST(TrafficPools, CarsAreStackedWithStaggeredChecksAndWrecksAllFree)
{
    TrafficRig rig({});
    const krTraffic& traffic = *rig.traffic;
    ASSERT_EQ(traffic.cars.size(), 100u);
    ASSERT_EQ(traffic.wrecks.size(), 40u);
    for (size_t i = 0; i < traffic.cars.size(); ++i)
        EXPECT_EQ(traffic.cars[i].checkSlot, int32_t(i % 10));
    // Cars are taken from the back of freeCars, so the first car placed is pool index 99.
    EXPECT_EQ(traffic.freeCars.back(), &traffic.cars[99]);
    int32_t freeWrecks = 0;
    for (const krTrafficWreck* wreck = traffic.freeHead; wreck; wreck = wreck->next)
        EXPECT_EQ(wreck, &traffic.wrecks[size_t(freeWrecks++)]);
    EXPECT_EQ(freeWrecks, 40);
    EXPECT_EQ(traffic.activeHead, nullptr);
}

TEST(TrafficPools, DensitySpacesCandidatesAlongEachRoute)
{
    // 100 cars over 1600: a route of 160 takes ten 160/11 apart, one of 8 none.
    TrafficRig rig(PoolsTwoRoads(160.0f, 8.0f), u"100");
    krTraffic& traffic = *rig.traffic;
    // Pad the total to 1600 with the junction routes' lengths as they are.
    ASSERT_EQ(traffic.network.routes.size(), 3u);
    // With this total, 100 × 160 / 1600 = 10 candidates and 100 × 8 / 1600 = 0.5. The 0.5
    // truncates to 0, as TrafficCandidateCount(100, 0.5f) shows below.
    traffic.network.totalLength = 1600.0f;
    // Small models, so no candidate is dropped for the car's size.
    traffic.models = TrafficTestModels({0.5f, 0.5f, 0.5f});
    traffic.FillRoutes();
    const std::vector<krTrafficCar*> first = rig.CarsOn(traffic.network.routes[0]);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(rig.PoolIndex(first[0]), 99);
    // Ten candidates split the route into eleven equal gaps, and candidate k sits k + 1 gaps from
    // the start.
    const float spacing = 160.0f / 11.0f;
    EXPECT_FLOAT_EQ(spacing, 14.545455f);
    for (size_t k = 0; k < first.size(); ++k)
        EXPECT_NEAR(first[k]->position.z, -spacing * float(k + 1), 1e-3f);
    EXPECT_TRUE(rig.CarsOn(traffic.network.routes[1]).empty());
}

TEST(TrafficPools, TheForkAndMergeRingTakesEightCarsAtTheirPoints)
{
    // Ten cars over 5236.07 of route: route 2 takes 6 (3236.07 × 10 / 5236.07 = 6.18), and each
    // 1000-long route takes 1, at its midpoint.
    TrafficRig rig(PoolsForkMergeRing(), u"10");
    krTraffic& traffic = *rig.traffic;
    traffic.FillRoutes();
    const struct
    {
        int32_t route;
        int32_t pool;
        krVertex at;
    } expected[] = {{0, 9, {0, 0, -1500}},
                    {1, 8, {500, 0, -1500}},
                    {2, 7, {-206.74f, 0, -2586.51f}},
                    {2, 6, {-413.49f, 0, -2173.02f}},
                    {2, 5, {-500, 0, -1731.15f}},
                    {2, 4, {-500, 0, -1268.85f}},
                    {2, 3, {-413.49f, 0, -826.98f}},
                    {2, 2, {-206.74f, 0, -413.49f}}};
    // Gathered in route order, then in each route's list order, to line up with the expected
    // table.
    std::vector<krTrafficCar*> placed;
    for (int32_t route = 0; route < 3; ++route)
        for (krTrafficCar* car : rig.CarsOn(traffic.network.routes[size_t(route)]))
            placed.push_back(car);
    ASSERT_EQ(placed.size(), 8u);
    for (size_t i = 0; i < placed.size(); ++i)
    {
        SCOPED_TRACE(i);
        const krTrafficCar& car = *placed[i];
        // Each car comes from the back of the pool, so indices fall from 9 to 2 and leave 2 cars
        // free.
        EXPECT_EQ(rig.PoolIndex(&car), expected[i].pool);
        EXPECT_EQ(car.route, &traffic.network.routes[size_t(expected[i].route)]);
        EXPECT_NEAR(car.position.x, expected[i].at.x, 0.01f);
        EXPECT_NEAR(car.position.z, expected[i].at.z, 0.01f);
        EXPECT_EQ(car.state, kTrafficStarting);
        EXPECT_GE(car.cruiseSpeed, 180.0f);
        EXPECT_LE(car.cruiseSpeed, 250.0f);
        ASSERT_NE(car.geometry, nullptr);
        // The exact category and collide masks the traffic gives a car's shape.
        EXPECT_EQ(car.geometry->GetCategoryBits(), 0x804u);
        EXPECT_EQ(car.geometry->GetCollideBits(), 0xA00u);
        EXPECT_TRUE(car.geometry->HasFlag(krGeometry::Query));
        // The shape's user pointer leads to the car's shape record, which points back to the car
        // and to no wreck.
        EXPECT_EQ(car.geometry->userPointer, &car.shape);
        EXPECT_EQ(car.shape.car, &car);
        EXPECT_EQ(car.shape.wreck, nullptr);
        EXPECT_EQ(car.geometry->world, &rig.game.world);
        // Heading for the point after the candidate, facing it with -z.
        const krVertex heading = (car.target->position - car.position).Normalized();
        EXPECT_NEAR(Dot(heading, car.direction), 1.0f, 1e-5f);
        // Only the x and z terms are summed because the ring lies in y = 0.
        EXPECT_NEAR(car.transform.m[0][2] * -heading.x + car.transform.m[2][2] * -heading.z, 1.0f, 1e-5f);
    }
    EXPECT_EQ(traffic.freeCars.size(), 2u);
    // Only the first update places cars.
    traffic.frameCount = 1;
    traffic.Update(1.0f / 60.0f);
    EXPECT_EQ(traffic.freeCars.size(), 2u);
}

TEST(TrafficPools, CandidatesNearAPlayerCarOrTheCarBeforeAreSkipped)
{
    {
        // A player's car at M: candidates up to 1500 from it (the one on the
        // first route exactly so) use no car. A slot without a car counts not.
        TrafficRig rig(PoolsForkMergeRing(), u"10");
        // The player's body must be in the world before it can be placed at M, (0, 0, -3000).
        const std::unique_ptr<krNewCar> player(NewBareCar(rig.game));
        krCarInternals::Body(*player).Create(&rig.game.world);
        krCarInternals::Body(*player).SetPosition({0, 0, -3000});
        rig.game.AddPlayer({0, 0, 0}, {0, 0, -1}, player.get());
        // A second slot with no car, which the fill must ignore.
        rig.game.AddPlayer({0, 0, 0}, {0, 0, -1}, nullptr);
        rig.traffic->FillRoutes();
        // Route 0's candidate at (0, 0, -1500) is exactly 1500 from M and is dropped. Route 1's
        // candidate at (500, 0, -1500) is 1581 away and stays.
        EXPECT_TRUE(rig.CarsOn(rig.traffic->network.routes[0]).empty());
        EXPECT_EQ(rig.CarsOn(rig.traffic->network.routes[1]).size(), 1u);
        // Route 2's first three candidates lie within 1364 of M; the last three, from about 1802
        // out, are kept.
        EXPECT_EQ(rig.CarsOn(rig.traffic->network.routes[2]).size(), 3u);
        EXPECT_EQ(rig.traffic->freeCars.size(), 6u);
    }
    {
        // Cars no bigger than their spacing: every second candidate is skipped.
        TrafficRig rig(PoolsForkMergeRing(), u"10");
        // Large models put each candidate too near the one before. Six candidates still give three
        // cars, so a candidate after a dropped one is kept.
        rig.traffic->models = TrafficTestModels({2.0f, 1.5f, 300.0f});
        rig.traffic->FillRoutes();
        EXPECT_EQ(rig.CarsOn(rig.traffic->network.routes[2]).size(), 3u);
    }
}

TEST(TrafficPools, CandidateCountsNeverConvertOutOfRange)
{
    // The first argument caps the count. The float is truncated, and NaN or negative values give
    // 0.
    EXPECT_EQ(TrafficCandidateCount(100, 0.5f), 0);
    EXPECT_EQ(TrafficCandidateCount(100, 10.0f), 10);
    EXPECT_EQ(TrafficCandidateCount(7, 1e30f), 7);
    EXPECT_EQ(TrafficCandidateCount(7, std::nanf("")), 0);
    EXPECT_EQ(TrafficCandidateCount(7, -1e30f), 0);
}
