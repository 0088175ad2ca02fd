// The obstacle record while the world's collision pass runs on four workers.
#include "game/ai/krSteeringBehaviours.h"

#include "tests/game/ai/krAITestRig.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{

TEST(SteeringThreads, TheWorldsPassOnWorkersRecordsTheNearestObstacle)
{
    AIRig rig(4);
    krSteeringBehaviours steering(rig.AddDriver(), 1);
    std::deque<krBoxGeometry> boxes;
    // A field ahead of the car, nearest at (-3, 0, -40).
    for (int32_t row = 0; row < 8; ++row)
        for (int32_t column = 0; column < 8; ++column)
        {
            krBoxGeometry& box = boxes.emplace_back(krVertex{2, 2, 2, 0});
            box.SetCategoryBits(column % 2 ? 0x200 : 0x800);
            box.SetCollideBits(0);
            box.SetStatic();
            box.SetPosition({float(column) * 8.0f - 27.0f, 0.0f, -40.0f - float(row) * 30.0f, 0.0f});
            box.AddToWorld(&rig.owner.world);
        }
    steering.ObstacleAvoidanceOn();
    for (int pass = 0; pass < 20; ++pass)
    {
        // Placed by a refresh far away, which finds nothing; then only the
        // world's pass can record, measuring from where the refresh found the car.
        rig.Place({0, 0, 5000});
        steering.RefreshSensors(*rig.car);
        ASSERT_FALSE(steering.GetObstacle().found);
        steering.sensorBox.SetPosition({0, 0, 0});
        rig.owner.world.Collide();
        const krSteeringBehaviours::Obstacle obstacle = steering.GetObstacle();
        ASSERT_TRUE(obstacle.found);
        EXPECT_EQ(obstacle.position.x, -3.0f);
        EXPECT_EQ(obstacle.position.z, -40.0f);
    }
    for (krBoxGeometry& box : boxes)
        box.RemoveFromWorld(&rig.owner.world);
}

} // namespace
