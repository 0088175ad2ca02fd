#include "game/root/krGameRootStandIn.h"
#include "engine/physics/body/krBody.h"
#include "engine/physics/geometry/krShapeGeometries.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "tests/engine/physics/krPhysicsTestSupport.h"
#include "tests/support/krTestGameAccess.h"

#include <gtest/gtest.h>

namespace
{

class GameRootStandInTest : public ::testing::Test
{
protected:
    krGameRootStandIn root;
};

TEST_F(GameRootStandInTest, PutsGeometryIntoTheRunningGamesWorldLikeADirectCall)
{
    krPhysicsWorld world;
    RecordingSpace& space = GiveRecordingSpace(world);
    // Makes world the running game's world for as long as game lives; the first two arguments stay
    // null.
    TestGameAccess game(nullptr, nullptr, &world);
    krSphereGeometry sent(1.0f);
    krSphereGeometry direct(1.0f);

    krGeometryMessageData message{};
    message.geometry = &sent;
    // A handled message answers 1. sent goes in by the message and direct by a plain call, so the
    // recording space sees two calls.
    EXPECT_EQ(krSendMessage<krGeometryAdd>(root, message), 1);
    world.AddGeometry(&direct);
    EXPECT_EQ(sent.world, &world);
    EXPECT_TRUE(sent.HasFlag(krGeometry::InSpace));
    EXPECT_TRUE(space.Contains(sent.GetGeometryHandle()));
    EXPECT_EQ(space.calls.size(), 2u);

    // Removal by message clears the InSpace flag and takes the handle out of the space again, like
    // the direct removal after it.
    EXPECT_EQ(krSendMessage<krGeometryDel>(root, message), 1);
    EXPECT_FALSE(sent.HasFlag(krGeometry::InSpace));
    EXPECT_FALSE(space.Contains(sent.GetGeometryHandle()));
    world.RemoveGeometry(&direct);
}

TEST_F(GameRootStandInTest, CreatesBodiesInTheRunningGamesWorld)
{
    krPhysicsWorld world;
    TestGameAccess game(nullptr, nullptr, &world);
    krBody body;
    krBodyInitData message{};
    message.body = &body;
    krSendMessage<krBodyInit>(root, message);
    EXPECT_NE(body.GetBodyHandle(), nullptr);
    EXPECT_EQ(body.GetWorld(), &world);
    ASSERT_EQ(world.bodies.size(), 1u);
    EXPECT_EQ(world.bodies[0].body, &body);
}

TEST_F(GameRootStandInTest, WithoutALevelNothingHappensButALine)
{
    // No TestGameAccess exists here, so the root finds no world, and each of the two messages
    // leaves one level-one line.
    ConsoleLevels console;
    krSphereGeometry geometry(1.0f);
    krBody body;
    krGeometryMessageData add{};
    add.geometry = &geometry;
    krBodyInitData init{};
    init.body = &body;
    krSendMessage<krGeometryAdd>(root, add);
    krSendMessage<krBodyInit>(root, init);
    EXPECT_EQ(geometry.world, nullptr);
    EXPECT_EQ(body.GetBodyHandle(), nullptr);
    EXPECT_EQ(console.TakeLevelOneLines().size(), 2u);
}

} // namespace
