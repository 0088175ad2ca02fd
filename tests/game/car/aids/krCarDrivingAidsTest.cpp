// The driving aids of a step: smoothing, the boost, the side ram, the spin
// and drag reactions and the wrong way.
#include "engine/core/config/krVariables.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarSessionRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
class CarAids : public ::testing::Test
{
protected:
    CarAids() : car(rig.AddSceneCar({0.0f, 5.0f, 0.0f, 0.0f}))
    {
        // Lua stubs for the wrong-way HUD hooks; each adds a word to events.
        rig.Script("events = {}\n"
                   "function HUD_StartWrongWay(c) table.insert(events, 'Start') end\n"
                   "function HUD_EndWrongWay(c) table.insert(events, 'End') end");
    }

    // Returns the words logged since the last call and empties the log.
    std::string Events()
    {
        std::string events = rig.Script("return table.concat(events, ' ')");
        rig.Script("events = {}");
        return events;
    }

    SessionRig rig;
    // Declared after rig, so rig exists when the constructor's initializer list uses it.
    krNewCar& car;
};

// Seconds per step: attack 10 and release 30 become 0.1 and 0.3 of the gap.
constexpr float kStep = 0.01f;
} // namespace

TEST_F(CarAids, DigitalSteeringReleasesBeforeItCrosses)
{
    krCarSettings& s = *krCarInternals::Fields(car).settings;
    s.SteeringAttack = 10.0f;
    s.SteeringRelease = 30.0f;
    s.HandbrakeSteerMultiplier = 1.0f;
    krCarInternals::Aids(car).steerValue = -1.0f;
    krCarInternals::Inputs(car).controls.Steering = 1.0f;
    // Towards the centre at the release rate: -1 + 2 x 0.3.
    krCarInternals::Aids(car).SmoothSteering(car.Inputs(), *car.Settings(), kStep);
    EXPECT_FLOAT_EQ(car.Aids().SteerValue(), -0.4f);
    krCarInternals::Aids(car).SmoothSteering(car.Inputs(), *car.Settings(), kStep);
    // -0.4 + 1.4 x 0.3 = 0.02: the step that crosses the centre still uses the release rate.
    EXPECT_NEAR(car.Aids().SteerValue(), 0.02f, 1e-6f);
    // Past it, away at the attack rate.
    krCarInternals::Aids(car).SmoothSteering(car.Inputs(), *car.Settings(), kStep);
    EXPECT_NEAR(car.Aids().SteerValue(), 0.02f + 0.98f * 0.1f, 1e-6f);

    // Across the centre towards a larger lock: released without alternate
    // physics, attacked with it.
    for (bool alternate : {false, true})
    {
        s.AlternatePhysics = alternate;
        krCarInternals::Aids(car).steerValue = -0.5f;
        krCarInternals::Aids(car).SmoothSteering(car.Inputs(), *car.Settings(), kStep);
        // From -0.5 towards 1: 0.3 gives -0.05, 0.1 gives -0.35.
        EXPECT_NEAR(car.Aids().SteerValue(), -0.5f + 1.5f * (alternate ? 0.1f : 0.3f), 1e-6f) << alternate;
    }
}

TEST_F(CarAids, SteeringSnapsAndTheHandbrakeScalesIt)
{
    krCarSettings& s = *krCarInternals::Fields(car).settings;
    s.SteeringRelease = 50.0f;
    krCarInternals::Aids(car).steerValue = 0.00015f;
    krCarInternals::Inputs(car).controls.Steering = 0.0f;
    krCarInternals::Aids(car).SmoothSteering(car.Inputs(), *car.Settings(), kStep);
    // Release 50 leaves half of 0.00015, yet the value snaps to exactly 0.
    EXPECT_EQ(car.Aids().SteerValue(), 0.0f);

    // Analog steering: an AI takes it as it is, others at the analog rates.
    krCarInternals::Inputs(car).controls.AnalogControl[2] = 1;
    krCarInternals::Inputs(car).controls.Steering = 0.8f;
    krCarInternals::Inputs(car).aiHandling = 1;
    krCarInternals::Aids(car).SmoothSteering(car.Inputs(), *car.Settings(), kStep);
    EXPECT_EQ(car.Aids().SteerValue(), 0.8f);
    krCarInternals::Inputs(car).aiHandling = 0;
    s.SteeringReleaseWii = 20.0f;
    krCarInternals::Inputs(car).controls.Steering = 0.0f;
    krCarInternals::Aids(car).SmoothSteering(car.Inputs(), *car.Settings(), kStep);
    // The Wii release rate, 20 x 0.01 = 0.2 of the way to 0.
    EXPECT_FLOAT_EQ(car.Aids().SteerValue(), 0.8f - 0.8f * 0.2f);

    s.HandbrakeSteerMultiplier = 1.5f;
    krCarInternals::Aids(car).handbrakeValue = 1.0f;
    krCarInternals::Inputs(car).aiHandling = 1;
    krCarInternals::Inputs(car).controls.Steering = 0.5f;
    krCarInternals::Aids(car).SmoothSteering(car.Inputs(), *car.Settings(), kStep);
    // 0.5 x 1.5 with the handbrake fully on.
    EXPECT_FLOAT_EQ(car.Aids().SteerValue(), 0.75f);
}

TEST_F(CarAids, HandbrakeAndAccelerator)
{
    krCarSettings& s = *krCarInternals::Fields(car).settings;
    s.HandbrakeAttack = 20.0f;
    s.AccelAttack = 40.0f;
    s.AccelRelease = 10.0f;
    krCarInternals::Inputs(car).controls.Handbrake = 1;
    krCarInternals::Aids(car).SmoothHandbrake(car.Inputs(), *car.Settings(), kStep);
    // Attack 20 x 0.01 = 0.2.
    EXPECT_FLOAT_EQ(car.Aids().HandbrakeValue(), 0.2f);
    EXPECT_FLOAT_EQ(car.Aids().HandbrakeBlend(), 0.01f);
    krCarInternals::Inputs(car).controls.AnalogControl[1] = 1;
    krCarInternals::Aids(car).SmoothHandbrake(car.Inputs(), *car.Settings(), kStep);
    // Analog handbrake input is taken at once.
    EXPECT_EQ(car.Aids().HandbrakeValue(), 1.0f);
    EXPECT_EQ(car.Aids().HandbrakeBlend(), 1.0f);

    krCarInternals::Inputs(car).controls.Throttle = 1.0f;
    krCarInternals::Aids(car).SmoothThrottle(car.Inputs(), *car.Settings(), kStep);
    // Attack 40 x 0.01 = 0.4.
    EXPECT_FLOAT_EQ(car.Aids().ThrottleValue(), 0.4f);
    krCarInternals::Inputs(car).controls.Throttle = 0.0f;
    krCarInternals::Aids(car).SmoothThrottle(car.Inputs(), *car.Settings(), kStep);
    // Release 10 x 0.01: 0.4 - 0.04 = 0.36.
    EXPECT_FLOAT_EQ(car.Aids().ThrottleValue(), 0.36f);
    krCarInternals::Inputs(car).controls.AnalogControl[0] = 1;
    krCarInternals::Inputs(car).controls.Throttle = 0.7f;
    krCarInternals::Aids(car).SmoothThrottle(car.Inputs(), *car.Settings(), kStep);
    // Analog throttle is taken as it is.
    EXPECT_EQ(car.Aids().ThrottleValue(), 0.7f);
}

TEST_F(CarAids, TheBoostDrainsOnlyWhenItShould)
{
    krCarInternals::Fields(car).settings->BoostDuration = 2.0f;
    krCarInternals::Inputs(car).controls.Boost = 1;
    krCarInternals::Aids(car).boostAmount = 1.0f;
    car.UpdateBoost(kStep);
    // The scale rose from nothing first: 1.1 x 0.005, spent over 2 x 20 seconds.
    EXPECT_FLOAT_EQ(car.Aids().BoostFovScale(), 1.1f * 0.005f);
    EXPECT_FLOAT_EQ(car.Aids().BoostAmount(), 1.0f - car.Aids().BoostFovScale() / 2.0f * kStep / 20.0f);
    EXPECT_FLOAT_EQ(car.Aids().BoostFovBlend(), 0.01f);

    const float left = car.Aids().BoostAmount();
    // Unlimited boost spends nothing.
    krVariables.Set(krString(u"Unlimitedboost"), krString(u"1"));
    car.UpdateBoost(kStep);
    EXPECT_EQ(car.Aids().BoostAmount(), left);
    krVariables.Set(krString(u"Unlimitedboost"), krString(u"0"));
    // A running road boost, boostTime above 0, spends no reserve either.
    krCarInternals::Aids(car).boostTime = 1.0f;
    car.UpdateBoost(kStep);
    EXPECT_EQ(car.Aids().BoostAmount(), left);
    // A duration of nothing drains nothing.
    krCarInternals::Aids(car).boostTime = 0.0f;
    // Zero, negative and NaN durations each drain nothing.
    for (float duration : {0.0f, -1.0f, std::nanf("")})
    {
        krCarInternals::Fields(car).settings->BoostDuration = duration;
        car.UpdateBoost(kStep);
        EXPECT_EQ(car.Aids().BoostAmount(), left) << duration;
    }
    // An empty reserve does not boost: the scale heads back to 3.
    krCarInternals::Aids(car).boostAmount = 0.0f;
    const float scale = car.Aids().BoostFovScale();
    car.UpdateBoost(kStep);
    // The same 0.005 fraction per step as the rise, now towards 3.
    EXPECT_FLOAT_EQ(car.Aids().BoostFovScale(), scale + (3.0f - scale) * 0.005f);
}

TEST_F(CarAids, TheBoostSoundFadesATenthEachStep)
{
    krCarInternals::Aids(car).boostSoundLevel = 1.0f;
    krCarInternals::Inputs(car).controls.Boost = 0;
    // The factor is 0.9 per call whatever dt is.
    for (float dt : {0.01f, 0.5f})
    {
        const float before = car.Aids().BoostSoundLevel();
        car.UpdateBoost(dt);
        EXPECT_FLOAT_EQ(car.Aids().BoostSoundLevel(), before * 0.9f) << dt;
    }
    // It stops at a tenth.
    krCarInternals::Aids(car).boostSoundLevel = 0.105f;
    car.UpdateBoost(kStep);
    // 0.105 x 0.9 = 0.0945; below 0.1 it stays put.
    EXPECT_FLOAT_EQ(car.Aids().BoostSoundLevel(), 0.0945f);
    car.UpdateBoost(kStep);
    EXPECT_FLOAT_EQ(car.Aids().BoostSoundLevel(), 0.0945f);
    krCarInternals::Inputs(car).controls.Boost = 1;
    car.UpdateBoost(kStep);
    // Boost held sets the level back to 1.
    EXPECT_EQ(car.Aids().BoostSoundLevel(), 1.0f);
}

TEST_F(CarAids, TheRoadBoostFollowsTheCarNet)
{
    // A road straight ahead (-z) from the car: 0 -> 1 -> 2, and a branch to the right.
    krCarNet net(krBox(), nullptr);
    std::vector<krLevelCarNode> records(4);
    records[0].position = {0.0f, 0.0f, 0.0f, 0.0f};
    records[1].position = {0.0f, 0.0f, -10.0f, 0.0f};
    records[2].position = {0.0f, 0.0f, -20.0f, 0.0f};
    records[3].position = {10.0f, 0.0f, -10.0f, 0.0f};
    records[0].links = {1};
    // Node 1 lists the branch first; the boost still moves on to 2, straight ahead.
    records[1].links = {3, 2};
    for (krLevelCarNode& record : records)
        record.enabled = 1;
    net.Load(records);
    krLevelNets nets;
    nets.CarNet = &net;
    rig.session.nets = &nets;

    krCarInternals::Fields(car).settings->Weapons.resize(5);
    krCarInternals::Fields(car).settings->Weapons[4].VisibleTime = 2.0f;
    krCarInternals::Fields(car).takeoffPosition = {0.0f, 0.0f, 1.0f, 0.0f};
    // Weapon 4 with VisibleTime 2 starts a 2-second road boost between nodes 0 and 1.
    car.FireWeapon(4);
    EXPECT_EQ(car.Aids().BoostTime(), 2.0f);
    ASSERT_EQ(car.Aids().BoostPrevNode(), &net.Nodes[0]);
    ASSERT_EQ(car.Aids().BoostNextNode(), &net.Nodes[1]);

    // Dead ahead steers straight; close enough, it moves on along the road.
    krCarInternals::Fields(car).speed = 30.0f;
    krCarInternals::Body(car).SetPosition({0.0f, 0.0f, -2.0f, 0.0f});
    car.UpdateBoost(kStep);
    EXPECT_NEAR(car.Aids().SteerValue(), 0.0f, 1e-6f);
    // The boost writes its steering into the car's controls.
    EXPECT_EQ(car.Inputs().Controls().Steering, car.Aids().SteerValue());
    EXPECT_EQ(car.Aids().BoostPrevNode(), &net.Nodes[1]);
    EXPECT_EQ(car.Aids().BoostNextNode(), &net.Nodes[2]);
    // A node ahead and to the car's right (-x, where the right key turns it)
    // steers right, as that key does; further off, not yet reached.
    krCarInternals::Fields(car).speed = 1.0f;
    krCarInternals::Body(car).SetPosition({5.0f, 0.0f, -10.0f, 0.0f});
    car.UpdateBoost(kStep);
    // Node 2 at (0, -20) is 5 across and 10 ahead of the car at (5, -10): atan(5 / 10), over the
    // full-lock angle.
    EXPECT_NEAR(car.Aids().SteerValue(), std::atan(0.5f) / 0.62831855f, 1e-5f);
    EXPECT_EQ(car.Aids().BoostNextNode(), &net.Nodes[2]);
    // A node behind and to the right: the side's sign over the full-lock angle.
    krCarInternals::Fields(car).speed = 30.0f;
    krCarInternals::Body(car).SetPosition({5.0f, 0.0f, -25.0f, 0.0f});
    car.UpdateBoost(kStep);
    // The sign 1 over the full-lock angle.
    EXPECT_NEAR(car.Aids().SteerValue(), 1.0f / 0.62831855f, 1e-5f);
    // net and nets are locals, so the session must not keep a pointer to them.
    rig.session.nets = nullptr;
}

TEST_F(CarAids, SideRamPushesForItsTime)
{
    krCarSettings& s = *krCarInternals::Fields(car).settings;
    s.RamForce = 5000.0f;
    s.RamTimer = 0.5f;
    s.RamMinSpeed = 20.0f;
    s.RamDelay = 1.0f;
    krCarInternals::Aids(car).ramTime = 2.0f;
    krCarInternals::Fields(car).allGrounded = 1;
    krCarInternals::Inputs(car).controls.RamRight = 1;
    // At exactly the least speed nothing starts.
    krCarInternals::Fields(car).speed = 20.0f / 0.27f;
    while (car.Speed() * 0.27f > 20.0f)
        krCarInternals::Fields(car).speed = std::nextafter(car.Speed(), 0.0f);
    while (car.Speed() * 0.27f < 20.0f)
        krCarInternals::Fields(car).speed = std::nextafter(car.Speed(), 100.0f);
    ASSERT_EQ(car.Speed() * 0.27f, 20.0f);
    car.UpdateSideRam(kStep);
    // A speed equal to the minimum does not start a ram.
    EXPECT_EQ(car.Aids().Ramming(), 0);
    // Nor with a wheel in the air.
    krCarInternals::Fields(car).speed = 100.0f;
    krCarInternals::Fields(car).allGrounded = 0;
    car.UpdateSideRam(kStep);
    EXPECT_EQ(car.Aids().Ramming(), 0);

    krCarInternals::Fields(car).allGrounded = 1;
    car.UpdateSideRam(kStep);
    // ramTime 2 exceeds RamDelay 1, all wheels are down, and the speed is enough.
    EXPECT_EQ(car.Aids().Ramming(), 1);
    EXPECT_EQ(car.Aids().RamDirection(), -1.0f);
    // RamRight gives direction -1 and a force of -2 x RamForce.
    EXPECT_EQ(car.Aids().RamForce(), -10000.0f);
    // The ram's clock restarts at one step.
    EXPECT_FLOAT_EQ(car.Aids().RamTime(), kStep);
    // Half a second of pushing, then idle.
    int32_t pushing = 1;
    while (car.Aids().Ramming() && pushing < 100)
    {
        car.UpdateSideRam(kStep);
        pushing += car.Aids().Ramming();
    }
    // A step and a half either way around the 0.5 s RamTimer.
    EXPECT_NEAR(pushing * kStep, 0.5f, 0.015f);
    // No ram without a time to run it in.
    s.RamTimer = 0.0f;
    krCarInternals::Aids(car).ramTime = 2.0f;
    car.UpdateSideRam(kStep);
    EXPECT_EQ(car.Aids().Ramming(), 0);
}

TEST_F(CarAids, SpinAndDragRunDown)
{
    krCarInternals::Fields(car).settings->SpinSpeed = 2.0f;
    krCarInternals::Aids(car).bodySpinTarget = 0.0f;
    car.UpdateSpin(0.1f);
    // The target falls by 0.1 in a 0.1 s step.
    EXPECT_FLOAT_EQ(car.Aids().BodySpinTarget(), -0.1f);
    // The amount moves 0.15 of the way to the target.
    EXPECT_FLOAT_EQ(car.Aids().BodySpinAmount(), -0.1f * 0.15f);

    krCarInternals::Fields(car).settings->DelayForce = 12.0f;
    krCarInternals::Aids(car).delayTime = 0.05f;
    car.UpdateDelay(0.1f);
    // 0.05 - 0.1 leaves -0.05; it is not held at 0.
    EXPECT_FLOAT_EQ(car.Aids().DelayTime(), -0.05f);
}

TEST_F(CarAids, WrongWayAlongTheRoute)
{
    krNetNode behind;
    behind.Position = {0.0f, 0.0f, 100.0f, 0.0f};
    behind.Enabled = true;
    // One route node 100 along +z, while an identity car faces -z.
    krCarInternals::Race(car).route = {&behind};
    const krQuaternion straight = krQuaternion::Identity;
    rig.SetGameType(4);
    car.UpdateWrongWay(1.0f, {}, straight);
    EXPECT_EQ(car.Aids().WrongWayTime(), 0.0f);
    // Game type 4 counts nothing and calls no hook.
    EXPECT_EQ(Events(), "");

    rig.SetGameType(1);
    car.UpdateWrongWay(1.0f, {}, straight);
    EXPECT_EQ(car.Aids().WrongWayTime(), 1.0f);
    // Type 1 counts one second; the first call reports End.
    EXPECT_EQ(Events(), "End");
    car.UpdateWrongWay(1.0f, {}, straight);
    // The next call, 2 seconds in, reports Start.
    EXPECT_EQ(Events(), "Start");
    // Held in the air.
    krCarInternals::Fields(car).inAir = 1;
    car.UpdateWrongWay(1.0f, {}, straight);
    EXPECT_EQ(car.Aids().WrongWayTime(), 2.0f);
    EXPECT_EQ(Events(), "Start");
    // At exactly 90 degrees the car goes the right way.
    behind.Position = {100.0f, 0.0f, 0.0f, 0.0f};
    car.UpdateWrongWay(1.0f, {}, straight);
    // A node at +x, exactly side-on, counts as the right way: time resets and End is reported.
    EXPECT_EQ(car.Aids().WrongWayTime(), 0.0f);
    EXPECT_EQ(Events(), "End");
}

TEST_F(CarAids, WrongWayRespawnsOnlyInTheRacingGames)
{
    krNetNode behind;
    behind.Position = {0.0f, 0.0f, 100.0f, 0.0f};
    krCarInternals::Race(car).route = {&behind};
    krCarInternals::Condition(car).allowRespawnWrongWay = 1;
    krCarInternals::Condition(car).allowRespawnWrongWayTime = 2.0f;
    krCarInternals::Aids(car).wrongWayTime = 2.5f;
    rig.SetGameType(4);
    car.UpdateWrongWay(kStep, {}, krQuaternion::Identity);
    EXPECT_EQ(car.Condition().RespawnCountdown(), 0.0f);
    // Type 4 asks for no respawn and leaves the count at 2.5.
    EXPECT_EQ(car.Aids().WrongWayTime(), 2.5f);
    rig.SetGameType(7);
    car.UpdateWrongWay(kStep, {}, krQuaternion::Identity);
    // Type 7 with 2.5 s past the allowed 2 sets a 5-second countdown.
    EXPECT_EQ(car.Condition().RespawnCountdown(), 5.0f);
    // The request starts the count again.
    EXPECT_FLOAT_EQ(car.Aids().WrongWayTime(), kStep);
}

TEST_F(CarAids, OffTheTrack)
{
    krNetNode a;
    krNetNode b;
    krNetNode off;
    a.Position = {0.0f, 0.0f, 0.0f, 0.0f};
    b.Position = {0.0f, 0.0f, -1000.0f, 0.0f};
    off.Position = {400.0f, 0.0f, -500.0f, 0.0f};
    a.Enabled = b.Enabled = true;
    // Track lines a to b to off; off is never enabled.
    krCarInternals::Race(car).offRouteTrack =
        std::make_shared<krCarTrackLines>(krCarTrackLines{{&a, &b, &off}});
    rig.SetGameType(1);
    // Within 500 of the segment a-b.
    krCarInternals::Fields(car).takeoffPosition = {499.0f, 0.0f, -500.0f, 0.0f};
    krCarInternals::Aids(car).wrongWayTime = 1.0f;
    car.UpdateWrongWay(kStep, {}, krQuaternion::Identity);
    // 499 from the a-b line is on the track, so the count resets.
    EXPECT_EQ(car.Aids().WrongWayTime(), 0.0f);
    EXPECT_EQ(Events(), "End");
    // The disabled end leaves only a-b; 600 away counts.
    krCarInternals::Fields(car).takeoffPosition = {600.0f, 0.0f, -500.0f, 0.0f};
    car.UpdateWrongWay(kStep, {}, krQuaternion::Identity);
    // 600 away counts as off the track, and the count starts.
    EXPECT_FLOAT_EQ(car.Aids().WrongWayTime(), kStep);
    // Without a route nothing more is said.
    EXPECT_EQ(Events(), "");
}
