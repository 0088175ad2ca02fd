/*
 * Tests the helicopter's per-frame motion step and the answers it gives to pose, target and
 * geometry queries. Each case builds a fresh rig: test pieces are written into a helicopter
 * folder, and the helicopter is created under a game whose world parameter block can be withheld.
 * The step cases check how the extra velocity fades and how the position moves. The floor and
 * ceiling cases check the push applied at a given height, with and without a world.
 */
#include "engine/video/shaders/krShaderParams.h"
#include "game/base/krRunningGame.h"
#include "tests/game/helicopter/krChopperTestRig.h"

#include <gtest/gtest.h>

namespace
{

// A game whose world scene is there (through its parameter block) or not.
class ChopperMotionGame : public krNoRunningGame
{
public:
    // Only while withWorld is set does the helicopter see a world parameter block. params is
    // mutable because this const getter hands out a non-const pointer.
    krShaderParams* GetWorldParams() const override { return withWorld ? &params : nullptr; }
    bool withWorld = true;
    mutable krShaderParams params;
};

struct ChopperMotionRig : ChopperRig
{
    ChopperMotionRig()
    {
        PutChopper("Heli", "<P/>", chopperfile::TestPieces());
        // Record gives the type Heli at position (10, 20, 30) with maxHp 100.
        chopper = krChopper::Create(&game, Record(u"Heli"));
    }
    ChopperMotionGame game;
    // Declared after game, so it is destroyed first; the helicopter was created with a pointer to
    // game.
    std::unique_ptr<krChopper> chopper;
};

TEST(krChopperMotion, TheStepFadesTheExtraVelocityAndMovesByBoth)
{
    // The expected values fit a fade factor of (1 - dt) clamped to [0, 1], applied before the
    // move. For dt 0.5 the velocity is 10 * 0.5 = 5 and x = 10 + (4 + 5) * 0.5 = 14.5. For dt 2
    // the factor clamps to 0 and x = 18. For dt -0.5 it clamps to 1 and x = 3.
    struct Case
    {
        float dt;
        float velocityAfter; // x of velocity
        float x;             // position
    };
    // Starting from velocity x 10 and a local velocity x 4 (identity turn).
    for (const Case c :
         {Case{0.5f, 5.0f, 10.0f + (4.0f + 5.0f) * 0.5f}, Case{2.0f, 0.0f, 10.0f + 4.0f * 2.0f},
          Case{-0.5f, 10.0f, 10.0f - (4.0f + 10.0f) * 0.5f}})
    {
        ChopperMotionRig rig;
        krChopper& chopper = *rig.chopper;
        // At a height of 100 neither the floor nor the ceiling pushes, so only the step moves x.
        chopper.position.y = 100.0f;
        chopper.velocity = {10.0f, 0.0f, 0.0f, 0.0f};
        chopper.localVelocity = {4.0f, 0.0f, 0.0f, 0.0f};
        chopper.MotionStep(c.dt, krMatrix33::Identity);
        EXPECT_EQ(chopper.velocity.x, c.velocityAfter) << c.dt;
        EXPECT_EQ(chopper.position.x, c.x) << c.dt;
    }
}

// The expected push is +10 at height 40, none at 50, -400 at 900 and -1000 at 2000 with a world.
// Without a world, 2000 gets no push while 40 still gets +10.
TEST(krChopperMotion, TheFloorAndTheCeilingPushIntoBothVelocities)
{
    struct Case
    {
        float height;
        bool world;
        float push;
    };
    for (const Case c :
         {Case{40.0f, true, 10.0f}, Case{50.0f, true, 0.0f}, Case{900.0f, true, -400.0f},
          Case{2000.0f, true, -1000.0f}, Case{2000.0f, false, 0.0f}, Case{40.0f, false, 10.0f}})
    {
        ChopperMotionRig rig;
        rig.game.withWorld = c.world;
        krChopper& chopper = *rig.chopper;
        // Turned half a turn about x: the body's up is the world's down.
        chopper.orientation = {1.0f, 0.0f, 0.0f, 0.0f};
        chopper.position.y = c.height;
        // A zero step leaves the position as it was, so only the push shows in the velocities.
        chopper.MotionStep(0.0f, krMatrix33::Identity);
        EXPECT_EQ(chopper.position.y, c.height) << c.height;
        EXPECT_EQ(Xyzw(chopper.velocity), Xyzw({0.0f, c.push, 0.0f, 0.0f})) << c.height << " " << c.world;
        // The body is upside down, so the push appears with the opposite sign on the body's y.
        EXPECT_FLOAT_EQ(chopper.localVelocity.y, -c.push) << c.height << " " << c.world;
    }
}

// Every query is expected to be answered with a return of 1.
TEST(krChopperMotion, QueriesTellThePoseHealthAndHull)
{
    ChopperMotionRig rig;
    krChopper& chopper = *rig.chopper;
    chopper.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    chopper.displayOrientation = {0.0f, 0.6f, 0.0f, 0.8f};
    chopper.localVelocity = {0.0f, 0.0f, -100.0f, 7.0f};
    chopper.velocity = {1.0f, 2.0f, 3.0f, 0.0f};

    krOrientationData pose;
    EXPECT_EQ(krSendMessage<krOrientation>(chopper, pose), 1);
    EXPECT_EQ(Xyzw(pose.position), Xyzw({10.0f, 20.0f, 30.0f, 0.0f}));
    // The pose reports displayOrientation, not orientation.
    EXPECT_EQ(pose.orientation.y, 0.6f);
    // Linear velocity is the world velocity plus the local one turned by the identity orientation:
    // (1, 2, 3) + (0, 0, -100) = (1, 2, -97). The local w of 7 is dropped.
    EXPECT_EQ(Xyzw(pose.linearVelocity), Xyzw({1.0f, 2.0f, -97.0f, 0.0f}));

    for (const float health : {100.0f, 0.0f})
    {
        chopper.health = health;
        krTargetMessageData target;
        target.radius = 9.0f;
        EXPECT_EQ(krSendMessage<krTargetMessage>(chopper, target), 1);
        // The target answer reports the physical orientation, unlike the pose.
        EXPECT_EQ(target.orientation.y, 0.0f);
        EXPECT_EQ(target.orientation.w, 1.0f);
        EXPECT_EQ(Xyzw(target.velocity), Xyzw({1.0f, 2.0f, -97.0f, 0.0f}));
        EXPECT_EQ(target.health, health);
        EXPECT_EQ(target.maxHealth, 100.0f);
        // alive is 1 for any nonzero health and -1 at zero.
        EXPECT_EQ(target.alive, health != 0.0f ? 1.0f : -1.0f);
        // The caller's radius is left as it was.
        EXPECT_EQ(target.radius, 9.0f);
    }
    krGetGeometryData geometry;
    EXPECT_EQ(krSendMessage<krGetGeometry>(chopper, geometry), 1);
    EXPECT_EQ(geometry.geometry, &chopper.hull);
}

} // namespace
