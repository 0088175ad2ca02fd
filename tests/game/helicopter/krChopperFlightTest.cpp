/*
 * Tests how krUpdate moves a helicopter built from TestPieces at height 200 under a
 * krNoRunningGame, which has no player camera. Each test sets fields of the chopper's input record
 * or state directly and calls Frame with a step, then checks velocity, boost, health regeneration,
 * rotor sub-meshes, orientation limits, the falling wreck and finiteness. Nothing carries over
 * between rigs, since each one creates a fresh chopper.
 */
#include "engine/mesh/krMesh.h"
#include "game/base/krRunningGame.h"
#include "tests/game/helicopter/krChopperTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct ChopperFlightRig : ChopperRig
{
    ChopperFlightRig()
    {
        PutChopper("Heli", "<P/>", chopperfile::TestPieces());
        auto record = Record(u"Heli");
        record.position = {0.0f, 200.0f, 0.0f, 0.0f};
        chopper = krChopper::Create(&game, record);
    }
    void Frame(float dt)
    {
        krUpdateData update{};
        update.stepTime = dt;
        krSendMessage<krUpdate>(*chopper, update);
    }
    krNoRunningGame game;
    std::unique_ptr<krChopper> chopper;
};

// One frame at full forward gives a local velocity z of -4, left gives x 25 and climb gives y 20.
// The results are the same at steps of 0.1 and 0.02.
TEST(krChopperFlight, EachControlApproachesItsTargetByAFixedFractionWhateverTheStep)
{
    struct Case
    {
        float krChopperInputData::*control;
        float x, y, z;
    };
    for (const float dt : {0.1f, 0.02f})
        for (const Case c : {Case{&krChopperInputData::forward, 0.0f, 0.0f, -4.0f},
                             Case{&krChopperInputData::left, 25.0f, 0.0f, 0.0f},
                             Case{&krChopperInputData::climb, 0.0f, 20.0f, 0.0f}})
        {
            ChopperFlightRig rig;
            rig.chopper->input.*c.control = 1.0f;
            rig.Frame(dt);
            EXPECT_EQ(Xyzw(rig.chopper->localVelocity), Xyzw({c.x, c.y, c.z, 0.0f})) << dt;
        }
}

// Boost grows in proportion to the step, reaching 1 after 0.1 and about 0.2 after 0.02. One second
// of regeneration takes health from 50 to 51.6 when the last damage was 5 seconds ago, and it
// takes none at 4.
TEST(krChopperFlight, BoostRegenerationAndTheRotorsFollowTheirRules)
{
    for (const float dt : {0.1f, 0.02f})
    {
        ChopperFlightRig rig;
        rig.chopper->input.buttons = krChopperInputData::kBoost;
        rig.Frame(dt);
        EXPECT_FLOAT_EQ(rig.chopper->boost, dt == 0.1f ? 1.0f : 0.19999999f);
    }
    for (const float before : {5.0f, 4.0f})
    {
        ChopperFlightRig rig;
        rig.chopper->health = 50.0f;
        rig.chopper->timeSinceDamage = before;
        rig.Frame(1.0f);
        EXPECT_FLOAT_EQ(rig.chopper->health, before == 5.0f ? 51.6f : 50.0f);
    }
    ChopperFlightRig rig;
    rig.Frame(0.1f);
    // After 0.1 seconds, the main rotor (sub-mesh 1) holds a rotation about y and the tail rotor
    // (sub-mesh 3) a rotation about x, both with components sin 5 and cos 5; sub-mesh 4 stays at
    // identity.
    const float s = std::sin(5.0f), c = std::cos(5.0f);
    const krQuaternion main = rig.chopper->bodyMesh->GetSubMesh(1)->rotation;
    const krQuaternion tail = rig.chopper->bodyMesh->GetSubMesh(3)->rotation;
    EXPECT_NEAR(main.y, s, 1e-6f);
    EXPECT_NEAR(main.w, c, 1e-6f);
    EXPECT_NEAR(tail.x, s, 1e-6f);
    EXPECT_NEAR(tail.w, c, 1e-6f);
    EXPECT_EQ(rig.chopper->bodyMesh->GetSubMesh(4)->rotation.w, 1.0f) << "untagged";
}

TEST(krChopperFlight, TheTurnIsLimitedAndThePitchStopsAtFortyFiveDegrees)
{
    // A turn input of 80 over 0.1 seconds yields a yaw quaternion with half angle 0.25, the
    // limited value.
    ChopperFlightRig rig;
    rig.chopper->input.turn = 80.0f;
    rig.Frame(0.1f);
    EXPECT_NEAR(rig.chopper->orientation.y, std::sin(0.25f), 1e-6f);
    EXPECT_NEAR(rig.chopper->orientation.w, std::cos(0.25f), 1e-6f);

    // Nose up so far that the z axis climbs 0.8: pitching further up stops.
    for (const float pitch : {10.0f, -10.0f})
    {
        ChopperFlightRig pitched;
        const float half = std::asin(0.8f) * 0.5f;
        // A rotation about x whose local z axis climbs 0.8 (matrix m[1][2]). Pitch input -10 is
        // the direction that is stopped, while +10 still changes x by more than 1e-4.
        pitched.chopper->orientation = {-std::sin(half), 0.0f, 0.0f, std::cos(half)};
        ASSERT_NEAR(pitched.chopper->orientation.ToMatrix().m[1][2], 0.8f, 1e-5f);
        pitched.chopper->input.pitch = pitch;
        const krQuaternion before = pitched.chopper->orientation;
        pitched.Frame(0.1f);
        const bool stays = pitch > 0.0f;
        EXPECT_EQ(std::fabs(pitched.chopper->orientation.x - before.x) > 1e-4f, stays) << pitch;
    }
}

// At zero health the chopper falls, finishes within 200 frames of 0.1 seconds, and then no longer
// moves.
TEST(krChopperFlight, ADeadHelicopterFallsAndIsDoneAfterTenSeconds)
{
    ChopperFlightRig rig;
    rig.chopper->health = 0.0f;
    rig.chopper->position.y = 100000.0f;
    rig.Frame(0.1f);
    // 10 down, then faded by the motion step's tenth.
    EXPECT_FLOAT_EQ(rig.chopper->velocity.y, -9.0f);
    int frames = 1;
    while (!rig.chopper->wreckDone && frames < 200)
    {
        rig.Frame(0.1f);
        ++frames;
    }
    EXPECT_LT(frames, 200);
    const krVertex at = rig.chopper->position;
    rig.Frame(0.1f);
    EXPECT_EQ(at.y, rig.chopper->position.y) << "a finished wreck stands still";
}

// Steps of 0 and 10 seconds, repeated five frames with every input pushed, must keep position,
// orientation, velocity and boost finite and the orientation of unit length. With no player
// camera, the aim direction keeps the value set here.
TEST(krChopperFlight, HostileStepsAndNoPlayerCameraLeaveAFinitePose)
{
    for (const float dt : {0.0f, 10.0f})
    {
        ChopperFlightRig rig;
        rig.chopper->aimDirection = {0.0f, 0.0f, -1.0f, 0.0f};
        rig.chopper->input.forward = 1.0f;
        rig.chopper->input.turn = 30.0f;
        rig.chopper->input.buttons = krChopperInputData::kBoost | krChopperInputData::kHoverBrake;
        for (int i = 0; i < 5; ++i)
            rig.Frame(dt);
        const krChopper& chopper = *rig.chopper;
        for (const float v :
             {chopper.position.x, chopper.position.y, chopper.position.z, chopper.orientation.w,
              chopper.displayOrientation.w, chopper.localVelocity.z, chopper.boost})
            EXPECT_TRUE(std::isfinite(v)) << dt;
        EXPECT_EQ(chopper.aimDirection.z, -1.0f) << "kept without a camera";
        const krQuaternion& q = chopper.orientation;
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    }
}

} // namespace
