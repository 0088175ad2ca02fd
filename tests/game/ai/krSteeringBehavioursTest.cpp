/*
 * Tests krSteeringBehaviours on a driver in the AI rig. Construction sizes the sensor box and
 * three feeler rays from the car, RefreshSensors places them at it, and Calculate combines
 * avoidance, seek and pursuit into one force. OnRender draws what ShowSteer selects. Obstacles are
 * WorldBox bodies in the rig's world with collision categories, and fake receivers take the class
 * ids of world objects and walls. Calculate refreshes the sensors only when its random draw
 * allows, so CalculateWithRefresh picks a seed that gives the wanted draw.
 */
#include "game/ai/krSteeringBehaviours.h"

#include "engine/core/config/krVariables.h"
#include "engine/core/math/krRandom.h"
#include "tests/game/ai/krAITestRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/roadnets/krNetTestSupport.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{

// Receivers that pass for the level's objects by their class ids.
class FakeWorldObject : public krMessageReceiver
{
    // The feelers tell what a ray hit by its receiver's class id, so these ids alone decide how a
    // hit is treated.
    KR_CLASS_AS(FakeWorldObject, krMessageReceiver, "krWorldObject", u"krWorldObject")
};
class FakeCollisionWall : public krMessageReceiver
{
    KR_CLASS_AS(FakeCollisionWall, krMessageReceiver, "krCollisionWall", u"krCollisionWall")
};

// Only x, y and z are compared. The label names the stage that failed.
void ExpectVertex(const krVertex& v, float x, float y, float z, const char* what = "")
{
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
}

class SteeringTest : public ::testing::Test
{
protected:
    SteeringTest()
    {
        driver = rig.AddDriver();
        // Construction alone already sizes the sensor box from the car; the first test checks
        // these made values.
        steering = std::make_unique<krSteeringBehaviours>(driver, 1);
    }

    // Calculate with the sensors placed this step or not, as asked.
    krVertex CalculateWithRefresh(bool refresh)
    {
        for (uint32_t seed = 1;; ++seed)
        {
            SeedRandom(seed);
            // A first draw of RandomInt() % 6 == 0 means the sensors are refreshed. The loop finds
            // the first seed whose draw matches the request, then reseeds so that Calculate makes
            // that same draw.
            if ((RandomInt() % 6 == 0) != refresh) continue;
            SeedRandom(seed);
            return steering->Calculate();
        }
    }

    AIRig rig;
    krDriver* driver;
    std::unique_ptr<krSteeringBehaviours> steering;
};

TEST_F(SteeringTest, TheSensorsAreSizedFromTheCarAndPlacedAtIt)
{
    ExpectVertex(steering->sensorBox.GetHalfExtents(), 21.0f, 15.75f, 152.5f, "made");
    ExpectVertex(steering->sensorBox.GetOffset(), 0.0f, 0.0f, -155.0f, "made");
    EXPECT_EQ(steering->sensorBox.GetCategoryBits(), 0x10u);
    EXPECT_EQ(steering->sensorBox.GetCollideBits(), 0x200u);
    // The box stays disabled until ObstacleAvoidanceOn.
    EXPECT_FALSE(steering->sensorBox.IsEnabled());
    EXPECT_EQ(steering->sensorBox.world, &rig.owner.world);

    rig.Place({10, 0, 20});
    steering->RefreshSensors(*rig.car);
    // RefreshSensors stretches and narrows the box ahead of the car and moves it to the car's
    // position.
    ExpectVertex(steering->sensorBox.GetHalfExtents(), 16.0f, 15.75f, 502.5f, "refreshed");
    ExpectVertex(steering->sensorBox.GetOffset(), 0.0f, 0.0f, -502.5f, "refreshed");
    ExpectVertex(steering->sensorBox.GetPosition(), 10.0f, 0.0f, 20.0f, "refreshed");
    // Before normalising, feeler 0 points straight ahead and feelers 1 and 2 point half a unit to
    // the right and left, about 26.6 degrees off.
    const float sides[3] = {0.0f, 0.5f, -0.5f};
    for (int i = 0; i < 3; ++i)
    {
        const krSteeringBehaviours::Feeler& feeler = steering->feelers[size_t(i)];
        EXPECT_FALSE(feeler.ray->IsEnabled());
        EXPECT_EQ(feeler.ray->GetLength(), 100.0f);
        EXPECT_EQ(feeler.ray->GetCollideBits(), 0x1u);
        krVertex start, direction;
        feeler.ray->Get(start, direction);
        // The feelers start 1.5 above the car's position.
        ExpectVertex(start, 10.0f, 1.5f, 20.0f, "feeler origin");
        const krVertex expected = krVertex{sides[i], 0.0f, -1.0f, 0.0f}.Normalized();
        EXPECT_NEAR(direction.x, expected.x, 0.002f);
        EXPECT_NEAR(direction.z, expected.z, 0.002f);
    }

    steering->ObstacleAvoidanceOn();
    EXPECT_TRUE(steering->sensorBox.IsEnabled());
    steering->ObstacleAvoidanceOff();
    EXPECT_FALSE(steering->sensorBox.IsEnabled());
}

TEST_F(SteeringTest, AvoidanceTakesItsShareFirstAndSeekGetsTheRestOfTheBudget)
{
    krCarInternals::Fields(*rig.car).settings->ChassisHalfExtents.z = 2.0f;
    // Radius 4 (its larger flat half size), 3 to the left of the car's path.
    WorldBox obstacle(rig.owner.world, {-3, 0, -100}, {4, 1, 3}, 0x200);
    steering->ObstacleAvoidanceOn();
    steering->weights[krSteeringBehaviours::ObstacleAvoid] = 2.5f;
    steering->SeekOn();
    steering->seekTarget = {0, 0, -2000};
    const krVertex force = CalculateWithRefresh(true);
    ExpectVertex(steering->obstacleForce, 4.5019922f, 0.0f, 0.0f, "obstacle");
    // Weighted by 2.5, the avoidance is 4.50199 x 2.5 = 11.255 to the side. Seek gets what is left
    // of the 1200 budget, 1200 - 11.255 = 1188.745, along -z.
    EXPECT_FLOAT_EQ(force.x, 11.25498f);
    EXPECT_FLOAT_EQ(force.z, -1188.7450f);
    EXPECT_EQ(force.w, 0.0f);
    ExpectVertex(steering->seekVector, 0.0f, 0.0f, -2000.0f, "seek");

    // Seek alone spends the budget (1200 reads 1200.0011): pursuit still aims,
    // but adds nothing.
    steering->ObstacleAvoidanceOff();
    steering->PursuitOn();
    steering->evaderPosition = {500, 0, 0};
    ExpectVertex(steering->Calculate(), 0.0f, 0.0f, -1200.0f, "seek capped");
    // Pursuit turns the evader's position into the seek target.
    ExpectVertex(steering->seekTarget, 500.0f, 0.0f, 0.0f, "pursuit aimed");
}

TEST_F(SteeringTest, AnObstacleBeyondTwiceItsRadiusPullsTheCarTowardItsSide)
{
    // Kept as designed: 20 to the left with radius 4 gives (-20 + 8) x 0.9.
    krCarInternals::Fields(*rig.car).settings->ChassisHalfExtents.z = 2.0f;
    WorldBox obstacle(rig.owner.world, {-20, 0, -100}, {4, 1, 3}, 0x200);
    steering->ObstacleAvoidanceOn();
    CalculateWithRefresh(true);
    EXPECT_FLOAT_EQ(steering->obstacleForce.x, -12.0f * 0.90039843f);
    // On the right the sign turns the other way.
    WorldBox right(rig.owner.world, {20, 0, -90}, {4, 1, 3}, 0x200);
    CalculateWithRefresh(true);
    EXPECT_GT(steering->obstacleForce.x, 0.0f);
}

TEST_F(SteeringTest, PursuitAimsAtAHeadOnEvaderItselfAndElseAhead)
{
    steering->PursuitOn();
    rig.Place({0, 0, 0}, krQuaternion::Identity, {0, 0, -10});
    steering->evaderPosition = {0, 0, -100};
    steering->evaderVelocity = {0, 0, 10};
    // The evader comes straight at the car, so the target is its present position with no
    // look-ahead.
    ExpectVertex(steering->Calculate(), 0.0f, 0.0f, -100.0f, "head on");

    rig.Place({0, 0, 0});
    steering->evaderPosition = {100, 0, 0};
    steering->evaderVelocity = {0, 0, -50};
    steering->Calculate();
    // Look-ahead 100.00037 / 1250.0002 = 0.0800003.
    EXPECT_EQ(steering->seekTarget.x, 100.0f);
    EXPECT_NEAR(steering->seekTarget.z, -4.0f, 1e-4f);
    EXPECT_NEAR(steering->seekVector.z, -4.0f, 1e-4f);

    steering->evaderVelocity = {};
    steering->Calculate();
    // With no velocity the look-ahead moves nothing, so the target is the evader's position.
    ExpectVertex(steering->seekTarget, 100.0f, 0.0f, 0.0f, "a still evader");
}

TEST_F(SteeringTest, TheBoxRecordsTheNearestObstacleButNeverItsOwnCarOrOtherCategories)
{
    // Only category 0x200 is in the box's collide bits (see the first test), so the 0x800 and 0x1
    // boxes are never recorded.
    WorldBox far(rig.owner.world, {0, 0, -300}, {2, 2, 2}, 0x800);
    WorldBox nearer(rig.owner.world, {5, 0, -60}, {1, 1, 6}, 0x200);
    WorldBox other(rig.owner.world, {0, 0, -30}, {2, 2, 2}, 0x1);
    steering->RefreshSensors(*rig.car);
    const krSteeringBehaviours::Obstacle found = steering->GetObstacle();
    ASSERT_TRUE(found.found);
    ExpectVertex(found.position, 5.0f, 0.0f, -60.0f);
    // The distance is squared: 5 squared plus 60 squared is 3625. The radius is the larger of the
    // flat half sizes 1 and 6.
    EXPECT_FLOAT_EQ(found.distance, 25.0f + 3600.0f);
    EXPECT_FLOAT_EQ(found.radius, 6.0f);

    // Alone in front of its own car the box finds nothing.
    AIRig lone;
    // A second rig with no other bodies, so the only thing in front of the box is its own car.
    krSteeringBehaviours alone(lone.AddDriver(), 1);
    alone.RefreshSensors(*lone.car);
    EXPECT_FALSE(alone.GetObstacle().found);
}

TEST_F(SteeringTest, FeelersRecordHitsOnWorldObjectsOnlyAndWallsAreAnnounced)
{
    FakeWorldObject object;
    FakeCollisionWall wall;
    // Both boxes stand at the feelers' height of 1.5, in the 0x1 category the rays collide with.
    WorldBox ahead(rig.owner.world, {0, 1.5f, -40}, {2, 2, 2}, 0x1, &object);
    WorldBox right(rig.owner.world, {30, 1.5f, -60}, {2, 2, 2}, 0x1, &wall);
    ConsoleCapture console;
    steering->RefreshSensors(*rig.car);
    const krSteeringBehaviours::Feeler& straight = steering->feelers[0];
    EXPECT_TRUE(straight.hit);
    // 38 along the ray; its direction is unit within 0.2 %.
    EXPECT_NEAR(straight.fraction, (100.0f - 38.0f) / 100.0f, 0.002f);
    EXPECT_NEAR(std::abs(straight.normal.z), 1.0f, 1e-4f);
    EXPECT_FALSE(steering->feelers[1].hit) << "a wall is no world object";
    EXPECT_FALSE(steering->feelers[2].hit);
    // The wall hit writes one console line on each refresh; the second refresh below makes it two.
    EXPECT_EQ(console.Count(u"Muurtje..."), 1);
    steering->RefreshSensors(*rig.car);
    EXPECT_EQ(console.Count(u"Muurtje..."), 2);

    // A completed Calculate clears the hits.
    steering->Calculate();
    EXPECT_FALSE(steering->feelers[0].hit);
}

TEST_F(SteeringTest, WithoutItsCarTheSteeringAnswersZeroAndDrawsNothing)
{
    NetVideo video;
    // Showing is switched on so that the empty draw below comes from the missing car, not from the
    // mode.
    krVariables.Set(krString(u"ShowSteer"), krString(u"1"));
    steering->SeekOn();
    steering->seekTarget = {0, 0, -50};
    EXPECT_EQ(steering->Calculate().z, -50.0f);
    rig.scene->DeleteEntity(rig.car, true);
    // Each of the twelve calls answers a zero force.
    for (int i = 0; i < 12; ++i)
    {
        const krVertex force = steering->Calculate();
        EXPECT_EQ(force.LengthSquared(), 0.0f);
    }
    krRenderContext render;
    render.pass = krSteeringBehaviours::kDisplayPass;
    steering->OnRender(render);
    EXPECT_TRUE(video.video->lines.empty());
}

TEST_F(SteeringTest, TheDisplayDrawsWhatItsModeShowsInItsPassOnly)
{
    NetVideo video;
    WorldBox obstacle(rig.owner.world, {0, 0, -100}, {4, 1, 3}, 0x200);
    steering->RefreshSensors(*rig.car);
    struct Case
    {
        const char* mode;
        int32_t pass;
        size_t lines;
    };
    // 1: force and velocity; 5: the two outputs, twelve box edges, the line to
    // the obstacle and its eight-point outline; 6: three feelers and the wall pair.
    for (const Case& c : {Case{"1", 28, 2}, Case{"2", 28, 2}, Case{"3", 28, 2}, Case{"4", 28, 2},
                          Case{"5", 28, 23}, Case{"6", 28, 5}, Case{"7", 28, 1}, Case{"8", 28, 0},
                          Case{"9", 28, 0}, Case{"0", 28, 0}, Case{"1", 27, 0}})
    {
        krVariables.Set(krString(u"ShowSteer"), krString::FromUtf8(c.mode));
        // Calculate runs first so that there are outputs for the display to draw.
        steering->Calculate();
        // Cleared, so that each case counts only the lines of its own render.
        video.video->lines.clear();
        krRenderContext render;
        render.pass = c.pass;
        steering->OnRender(render);
        EXPECT_EQ(video.video->lines.size(), c.lines) << "ShowSteer " << c.mode << " pass " << c.pass;
    }
}

} // namespace
