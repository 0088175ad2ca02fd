// The driver's step: the seated pose following the car, the flying ragdoll's
// clock, switch-off, heading, steering, state broadcasts and still time.
#include "engine/core/math/krMathOrientation.h"
#include "engine/mesh/krSkeleton.h"
#include "engine/net/krSteamLayer.h"
#include "game/base/records/krGameOptions.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/characters/krDriverTestRig.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <cmath>

namespace
{
// Wraps OnPostUpdate with step data holding dt, its reciprocal and a count of 1.
void StepDriver(krAnimatedDriver& driver, float dt)
{
    driver.OnPostUpdate(krStepData{dt, 1.0f / dt, 1});
}

// Bones without a body are skipped.
void SetAllVelocities(krAnimatedDriver& driver, const krVertex& velocity)
{
    for (krRagdollBone& bone : driver.definition.bones)
        if (bone.body) bone.body->SetLinearVelocity(velocity);
}

TEST_F(AnimatedDriver, ASeatedDriverFollowsTheCarsControls)
{
    krAnimatedDriver& driver = Driver();
    krAnimatedDriver& passenger = Driver(1);
    krCarInternals::Aids(*car).steerValue = -0.5f;
    krCarInternals::Inputs(*car).controls.Boost = 1;
    krCarInternals::Aids(*car).boostAmount = 1.0f;
    krCarInternals::Inputs(*car).controls.Throttle = 2.0f;
    krCarInternals::Inputs(*car).controls.Brake = 0.5f;
    // A seated step is expected to clear this flight time.
    driver.flightTime = 3.0f;
    // dt 1.0, as the reset steps, snaps all three.
    StepDriver(driver, 1.0f);
    // Index 1 is a passenger seat, so its feet are not posed from the pedals.
    StepDriver(passenger, 1.0f);
    EXPECT_EQ(driver.flightTime, 0.0f);
    EXPECT_EQ(driver.boostBlend, 1.0f);
    EXPECT_EQ(driver.steerPose, -0.5f);
    EXPECT_FLOAT_EQ(driver.leftPedalAngle, -0.7853982f) << "throttle 2 is taken as 1";
    // The brake of 0.5 turns the right pedal half as far as the clamped throttle turns the left.
    EXPECT_FLOAT_EQ(driver.rightPedalAngle, -0.7853982f * 0.5f);
    EXPECT_EQ(passenger.leftPedalAngle, 0.0f) << "a passenger's feet stay";
    // A short step moves a share of the way.
    krCarInternals::Aids(*car).steerValue = 0.5f;
    StepDriver(driver, 0.05f);
    // A step of 0.05 closes half of the gap of 1.0 from -0.5 to the new 0.5, giving 0.
    EXPECT_FLOAT_EQ(driver.steerPose, -0.5f + 0.5f * 1.0f);
    // A seated driver gathers no still time.
    EXPECT_EQ(driver.GetStillTime(), 0.0f);
    // The feet pitch on the pedals after the pose of the frame.
    driver.OnPreRender(krRenderPhaseData{});
    const krBone& ankle = *driver.leftAnkle;
    const krMatrix34 foot = driver.skeleton->GetMatrices()[size_t(ankle.index)];
    // The toe vector runs from the ankle's head to its tail, both in the posed frame.
    const krVertex toe = foot.TransformPoint(ankle.tail) - foot.TransformPoint(ankle.head);
    EXPECT_GT(std::fabs(toe.z), 0.1f) << "the foot turned about its x axis";
}

TEST_F(AnimatedDriver, ALongFlightIsSwitchedOffOutsideTheStuntGame)
{
    for (const int32_t gameType : {krGameTypeRace, krGameTypeStuntman})
    {
        Set(u"ForcedGameType", gameType == krGameTypeRace ? u"1" : u"2");
        krAnimatedDriver& driver = LaunchedDriver();
        // No steering time is left, so only the flight clock runs.
        driver.steerForceTime = 0.0f;
        // Eleven one-second steps: only the race switches the driver off, hiding it and disabling
        // its bodies, while the total flight time reaches 11 in both games.
        for (int step = 0; step < 11; ++step)
            StepDriver(driver, 1.0f);
        const bool off = gameType == krGameTypeRace;
        EXPECT_EQ(driver.hidden, off);
        EXPECT_EQ(driver.definition.bones[1].body->IsEnabled(), !off);
        EXPECT_EQ(driver.totalFlightTime, 11.0f);
    }
}

TEST_F(AnimatedDriver, TheHeadingTurnsOnlyInAFastFlight)
{
    struct Case
    {
        krVertex velocity;
        const char16_t* limitVel;
        bool turns;
        krVertex direction; // where the target heading points
    };
    // With LimitVel 0 a speed of exactly 50 leaves the heading alone and 50.001 turns it; with
    // LimitVel 1 the cases use vertical speeds of 60.
    const Case cases[] = {
        {{0.0f, 0.0f, 50.0f, 0.0f}, u"0", false, {}},
        {{0.0f, 0.0f, 50.001f, 0.0f}, u"0", true, {0.0f, 0.0f, -1.0f, 0.0f}},
        {{0.0f, -60.0f, 0.0f, 0.0f}, u"1", true, {0.0f, 1.0f, 0.0f, 0.0f}},
        {{0.0f, 60.0f, 0.0f, 0.0f}, u"1", true, {0.0f, 0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        Set(u"LimitVel", c.limitVel);
        krAnimatedDriver& driver = LaunchedDriver();
        const krQuaternion before = driver.flightOrientation;
        SetAllVelocities(driver, c.velocity);
        StepDriver(driver, 0.0f);
        if (!c.turns)
        {
            // Compared byte for byte: the orientation must not change at all.
            EXPECT_EQ(std::memcmp(&driver.flightOrientation, &before, sizeof(before)), 0);
            continue;
        }
        krQuaternion target;
        target.FromMatrix(OrientationFromDirection(c.direction));
        krQuaternion expected;
        // The expected heading moves 0.01 of the way from the old one toward the target; z is not
        // compared.
        before.Slerp(expected, target, 0.01f);
        EXPECT_NEAR(driver.flightOrientation.x, expected.x, 1e-5f) << c.velocity.y;
        EXPECT_NEAR(driver.flightOrientation.y, expected.y, 1e-5f) << c.velocity.y;
        EXPECT_NEAR(driver.flightOrientation.w, expected.w, 1e-5f) << c.velocity.y;
    }
}

TEST_F(AnimatedDriver, SteeringPushesAcrossTheHeadingWhileTimeIsLeft)
{
    krAnimatedDriver& driver = LaunchedDriver();
    driver.steerForceTime = 1.5f;
    StepDriver(driver, 0.1f);
    // Without steer input no time is used and no force is applied.
    EXPECT_EQ(driver.steerForceTime, 1.5f) << "no steering uses no time";
    EXPECT_EQ(driver.definition.bones[1].body->GetForce().Length(), 0.0f);

    // The launch heading looks along +z.
    driver.steerInput = {1.0f, 0.0f, 0.0f, 0.0f};
    StepDriver(driver, 0.1f);
    EXPECT_FLOAT_EQ(driver.steerForceTime, 1.4f);
    for (const krRagdollBone& bone : driver.definition.bones)
    {
        const krVertex force = bone.body->GetForce();
        // Every bone gets a push of 1000 with no z part, so it is at right angles to the +z
        // heading.
        EXPECT_NEAR(force.Length(), 1000.0f, 1e-2f);
        EXPECT_NEAR(force.z, 0.0f, 1e-3f) << "across the heading";
    }
}

TEST_F(AnimatedDriver, TheOwnerBroadcastsTheStatesAtMostOncePerStep)
{
    SteamSendRecorder recorder;
    game.steam = true;
    game.server = true;
    Set(u"ForcedGameType", u"2");
    krAnimatedDriver& driver = LaunchedDriver();
    // Packets sent during the launch are dropped, so only this step's send is counted.
    recorder.packets.clear();
    StepDriver(driver, 0.3f);
    ASSERT_EQ(recorder.packets.size(), 1u);
    EXPECT_EQ(recorder.packets[0].messageId, krSyncMessage::ClassId);
    // One sync packet carries a 2048-byte payload.
    EXPECT_EQ(recorder.packets[0].payload.size(), 2048u);
    EXPECT_EQ(driver.syncTimer, 0.0f) << "set to 0, not reduced";
    // A Steam client does not speak for another player's ragdoll.
    car->MarkLocalPlayerCar(false);
    krCarInternals::Crew(*car).occupantSteamIds[0] = 77;
    game.server = false;
    game.client = true;
    StepDriver(driver, 0.3f);
    // The seat now belongs to another Steam id and this side is a client, so no further packet
    // goes out.
    EXPECT_EQ(recorder.packets.size(), 1u);
}

TEST_F(AnimatedDriver, StillTimeGrowsOnlyWhileTheBodiesRest)
{
    krAnimatedDriver& driver = LaunchedDriver();
    SetAllVelocities(driver, {0.5f, 0.0f, 0.0f, 0.0f});
    StepDriver(driver, 0.25f);
    StepDriver(driver, 0.25f);
    // A speed of 0.5 still counts as rest, so two steps of 0.25 add up to 0.5.
    EXPECT_FLOAT_EQ(driver.GetStillTime(), 0.5f);
    EXPECT_FLOAT_EQ(driver.GetVelocity().x, 0.5f);
    SetAllVelocities(driver, {0.0f, -kStillSpeed, 0.0f, 0.0f});
    StepDriver(driver, 0.25f);
    // A downward speed of kStillSpeed already counts as moving and sets the still time back to 0.
    EXPECT_EQ(driver.GetStillTime(), 0.0f);
    driver.Reset();
    // Reset clears both the still time and the reported velocity.
    EXPECT_EQ(driver.GetStillTime(), 0.0f);
    EXPECT_EQ(driver.GetVelocity().Length(), 0.0f);
}
} // namespace
