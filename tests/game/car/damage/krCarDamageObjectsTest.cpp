// The car's damage objects on the physics library: their boxes, breaking onto
// a hinge, a universal joint or away, hiding, being torn off, coming back on
// repair, and the collision pass's questions about them.
#include "engine/app/lua/krLuaHost.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krSubMesh.h"
#include "engine/physics/world/krJointKinds.h"
#include "game/base/krScriptGame.h"
#include "game/car/script/krCarScriptTypes.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"

#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

namespace
{
// A default-constructed vertex stands for an unset hinge axis in the cases below; the case with it
// as the first axis expects the part to fly free even though a second axis is set.
const krVertex kNoAxis;
const krVertex kAxisX{1.0f, 0.0f, 0.0f, 0.0f};
const krVertex kAxisY{0.0f, 1.0f, 0.0f, 0.0f};

// Each test gets its own Lua host and driving rig, and every car it adds has a bumper as damage
// object 0, tuned through AddCar.
class CarDamageObjects : public ::testing::Test
{
protected:
    CarDamageObjects()
    {
        // Hanging objects swing only near a player's camera.
        rig.game.cameraDistance = 0.0f;
        // The global script host points at this fixture's host only while the fixture lives; the
        // destructor clears it again, so nothing is left pointing at the destroyed host.
        scriptHost = &host;
        RegisterCarScriptType(host);
        BindScriptGame(host.GetState(), rig.running);
        // Defines a Lua global counter that HUD_CarPartLost bumps once per call; Lost() reads it
        // back, so tests can count how often a part was reported lost.
        host.RunUtf8(0, "lost = 0 function HUD_CarPartLost(c) lost = lost + 1 end");
    }
    ~CarDamageObjects() override { scriptHost = nullptr; }

    // A car on the ground, away from the others, whose bumper breaks at 300 and comes back at 450
    // (of 1000), changed as the test wants before it enters the scene.
    krNewCar& AddCar(const std::function<void(krDamageObjectSettings&)>& change = {})
    {
        // Each new car starts 25 units further along x than the last (first at -100, second at
        // -75, third at -50), so cars added in one test don't touch.
        const float x = -100.0f + 25.0f * float(rig.sceneCars.size());
        krNewCar& car = rig.AddSceneCar({x, 0.7f, 0.0f, 0.0f},
                                        [&](krNewCar& built)
                                        {
                                            // The bumper's settings are changed inside the build
                                            // callback, before the car enters the scene, so its
                                            // box and joints are made from the changed values.
                                            krDamageObjectSettings& bumper =
                                                krCarInternals::Fields(built).settings->DamageObjects[0];
                                            bumper.BreakEffect = krString(u"FX\\Break.xml");
                                            bumper.DestroyEffect0 = krString(u"FX\\D0.xml");
                                            bumper.DestroyEffect1 = krString(u"FX\\D1.xml");
                                            // The default stress a hanging bumper can take before
                                            // tearing off; the swing test raises it to 300.
                                            bumper.TorqueLimit = 10.0f;
                                            // Pushes a torn-off part along the car's z axis; the
                                            // loaded-hinge test expects a force above 499 from
                                            // this 500.
                                            bumper.Impulse = {0.0f, 0.0f, 500.0f, 0.0f};
                                            // The test's own changes run last, so they override
                                            // any of the defaults set above.
                                            if (change) change(bumper);
                                        });
        // Set past the first second of the car's life so a part can break on the very next step;
        // the new-car test sets it back to 0 to see parts kept.
        krCarInternals::Fields(car).aliveTime = 2.0f;
        return car;
    }
    // Counts the model's attachments that hang under the given sub-mesh; passing nullptr counts
    // those attached to the model itself.
    static int32_t EffectsUnder(const krNewCar& car, const krSubMesh* subMesh)
    {
        int32_t count = 0;
        for (const krMeshAttachment& attached : car.Model()->GetAttachments())
            count += attached.subMesh == subMesh ? 1 : 0;
        return count;
    }
    // Running "return lost" leaves the counter on the Lua stack; it is read and then popped, so
    // repeated calls don't grow the stack.
    int32_t Lost()
    {
        host.RunUtf8(1, "return lost");
        const int32_t lost = int32_t(lua_tonumber(host.GetState(), -1));
        lua_pop(host.GetState(), 1);
        return lost;
    }

    // Declared before the rig, so the host is constructed first and destroyed last, after the rig
    // and its cars are gone.
    krLuaHost host{size_t(8) << 20};
    DrivingRig rig;
};
} // namespace

TEST_F(CarDamageObjects, BoxesAreMadeWithTheCarAndAtLeastOneUnitWide)
{
    krNewCar& car = AddCar(
        [](krDamageObjectSettings& bumper) {
            // Half extents of 0.2 and 0.7 are below one unit; the test expects x and z raised to
            // 1.0 while y keeps its 1.5.
            bumper.BoxHalfExtents = {0.2f, 1.5f, 0.7f, 0.0f};
        });
    const krDamageObjectState& part = car.DamageObjects()[0];
    ASSERT_TRUE(part.geometry);
    EXPECT_TRUE(part.IsIntact());
    EXPECT_FALSE(part.IsHanging() || part.IsFlying() || part.IsHidden());
    const krVertex half = car.Settings()->DamageObjects[0].BoxHalfExtents;
    EXPECT_EQ(half.x, 1.0f);
    EXPECT_EQ(half.y, 1.5f);
    EXPECT_EQ(half.z, 1.0f);
    EXPECT_NEAR(part.geometry->GetHalfExtents().x, 1.0f, 1e-6f);
    // The box expects category bit 0x80000 and starts out colliding with mask 0x5.
    EXPECT_EQ(part.geometry->GetCategoryBits(), 0x80000u);
    EXPECT_EQ(part.geometry->GetCollideBits(), 0x5u);
    EXPECT_EQ(part.geometry->receiver, &car);

    // Without a visible sub-mesh an object gets no box and never breaks.
    krNewCar& hidden = AddCar();
    // The box is taken out of the world before the pointer is reset, then the sub-mesh is hidden
    // and the setup is rerun for object 0.
    krDamageObjectState& none = krCarInternals::Fields(hidden).damageObjects[0];
    none.geometry->RemoveFromWorld(hidden.World());
    none.geometry.reset();
    none.subMesh->hidden = true;
    none.SetUpGeometry(hidden, 0);
    EXPECT_FALSE(none.geometry);
    EXPECT_EQ(rig.console.Count(u"Error! Damageobject Bumper on car Test has no geometry attached"), 1);
    // Health 0 is far below the break health of 300, yet the test expects no body, joint or box to
    // appear after two steps.
    krCarInternals::Condition(hidden).health = 0.0f;
    rig.Step(2);
    EXPECT_FALSE(none.geometry || none.partBody || none.joint);
}

TEST_F(CarDamageObjects, BreakingFollowsTheHingeAxes)
{
    const struct
    {
        const char* what;
        krVertex axis1;
        krVertex axis2;
        bool hinge;
        bool universal;
    } cases[] = {
        {"hinge", kAxisX, kNoAxis, true, false},
        {"universal", kAxisX, kAxisY, false, true},
        {"no first axis", kNoAxis, kAxisY, false, false},
    };
    // Each case adds a fresh car, so cars from earlier cases stay in the scene.
    for (const auto& c : cases)
    {
        krNewCar& car = AddCar(
            [&](krDamageObjectSettings& bumper)
            {
                bumper.Hinges[0].Axis = c.axis1;
                bumper.Hinges[1].Axis = c.axis2;
                bumper.Hinges[0].AngleMin = -1.0f;
                bumper.Hinges[0].AngleMax = 1.0f;
            });
        krDamageObjectState& part = krCarInternals::Fields(car).damageObjects[0];
        // The Lua counter adds up over all cars in the test, so the count is taken before the
        // break and compared with one more after it.
        const int32_t lost = Lost();
        // 200 is below the bumper's break health of 300, so one step breaks it.
        krCarInternals::Condition(car).health = 200.0f;
        rig.Step(1);
        EXPECT_EQ(Lost(), lost + 1) << c.what;
        ASSERT_TRUE(part.partBody) << c.what;
        EXPECT_EQ(part.geometry->GetBody(), part.partBody.get()) << c.what;
        // Only a set first axis gives a joint: with the first axis alone the joint is a hinge,
        // with both it is universal, and without the first the part flies free.
        EXPECT_EQ(part.IsHanging(), c.hinge || c.universal) << c.what;
        EXPECT_EQ(part.IsFlying(), !(c.hinge || c.universal)) << c.what;
        EXPECT_EQ(krJoint::IsHinge(part.joint.get()), c.hinge) << c.what;
        EXPECT_EQ(krJoint::IsUniversal(part.joint.get()), c.universal) << c.what;
        // A proxy of the chassis only to hang on.
        EXPECT_EQ(part.chassisProxy != nullptr, part.IsHanging()) << c.what;
        // After the break exactly one effect hangs under the part's sub-mesh.
        EXPECT_EQ(EffectsUnder(car, part.subMesh), 1) << c.what;
        if (part.chassisProxy)
        {
            const krVertex proxy = part.chassisProxy->GetPosition();
            const krVertex chassis = car.Body().GetPosition();
            EXPECT_NEAR(proxy.y, chassis.y, 1e-4f) << c.what;
        }
    }
}

TEST_F(CarDamageObjects, AHangingPartGoesWithItsCarAndAFlyingOneStaysBehind)
{
    krNewCar& hanging = AddCar([](krDamageObjectSettings& bumper) { bumper.Hinges[0].Axis = kAxisX; });
    krNewCar& flying = AddCar();
    rig.Step(30);
    for (krNewCar* car : {&hanging, &flying})
        krCarInternals::Condition(*car).health = 200.0f;
    rig.Step(1);
    krDamageObjectState& hinged = krCarInternals::Fields(hanging).damageObjects[0];
    krDamageObjectState& loose = krCarInternals::Fields(flying).damageObjects[0];
    ASSERT_TRUE(hinged.IsHanging());
    ASSERT_TRUE(loose.IsFlying());
    const krDamageObjectSettings& s = hanging.Settings()->DamageObjects[0];
    // The hinge anchor is the part's settings position plus the car's mass centre, taken into
    // world space by the chassis transform; a held hinge keeps the part at a fixed distance from
    // it.
    const auto anchorDistance = [&]
    {
        const krVertex anchor =
            hanging.Body().GetTransform().TransformPoint(s.Position + hanging.Settings()->MassCentre);
        return (hinged.partBody->GetPosition() - anchor).Length();
    };
    const auto behind = [&]
    { return (loose.partBody->GetPosition() - flying.Body().GetPosition()).Length(); };
    // Both distances are measured after the break and before the cars are pushed, so the later
    // checks compare like with like.
    const float reach = anchorDistance();
    const float apart = behind();
    for (krNewCar* car : {&hanging, &flying})
        krCarInternals::Body(*car).SetLinearVelocity({0.0f, 0.0f, 20.0f, 0.0f});
    rig.Step(30);
    EXPECT_NEAR(anchorDistance(), reach, 0.05f);
    EXPECT_GT(behind(), apart + 2.0f);
    // The proxy is kept on the chassis.
    const krVertex proxy = hinged.chassisProxy->GetPosition();
    const krVertex chassis = hanging.Body().GetPosition();
    EXPECT_NEAR((proxy - chassis).Length(), 0.0f, 1e-4f);
}

TEST_F(CarDamageObjects, AHangingPartSwingsOnlyNearACameraAndTearsOffAtItsStressOrSpeed)
{
    // Builds a car whose bumper hangs after one step, with aero frictions 1 and 2, a stress limit
    // of 300 and the given destroy speed.
    const auto hang = [this](float destroyVelocity, bool universal)
    {
        krNewCar& car = AddCar(
            [&](krDamageObjectSettings& bumper)
            {
                bumper.Hinges[0].Axis = kAxisX;
                if (universal) bumper.Hinges[1].Axis = kAxisY;
                bumper.AeroFriction0 = 1.0f;
                bumper.AeroFriction1 = 2.0f;
                bumper.TorqueLimit = 300.0f;
                bumper.DestroyVelocity = destroyVelocity;
            });
        krCarInternals::Condition(car).health = 200.0f;
        rig.Step(1);
        EXPECT_TRUE(car.DamageObjects()[0].IsHanging());
        return &car;
    };
    krNewCar& hinged = *hang(50.0f, false);
    krDamageObjectState& part = krCarInternals::Fields(hinged).damageObjects[0];
    // At a camera distance of 500 the hanging part stops colliding and its body is switched off;
    // at 499 both come back, so the cut lies between them.
    rig.game.cameraDistance = 500.0f;
    // The third argument is the speed that is compared with the destroy speed; here it is 0 so
    // nothing tears off.
    hinged.MoveDamageObjects(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(part.geometry->GetCollideBits(), 0u);
    EXPECT_FALSE(part.partBody->IsEnabled());
    rig.game.cameraDistance = 499.0f;
    hinged.MoveDamageObjects(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(part.geometry->GetCollideBits(), 5u);
    EXPECT_TRUE(part.partBody->IsEnabled());

    // The wind of 10 units a second is a torque of 10: 0.5 s gives a stress of 50.
    krCarInternals::Fields(hinged).forwardSpeed = 10.0f;
    // Stress is zeroed so the count starts clean: five steps of 50 give 250, short of the limit of
    // 300.
    part.stress = 0.0f;
    for (int step = 0; step < 5; ++step)
        hinged.MoveDamageObjects(0.5f, 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(part.stress, 250.0f);
    EXPECT_TRUE(part.IsHanging());
    // The sixth step brings the stress to 300, the torque limit, and the test expects the part to
    // fly.
    hinged.MoveDamageObjects(0.5f, 2.0f, 0.0f);
    EXPECT_TRUE(part.IsFlying()) << "torn off at the stress of 300";

    // The speed tears a hinge off, not a universal joint.
    for (const bool universal : {false, true})
    {
        krNewCar& car = *hang(50.0f, universal);
        // 49.9 is below the destroy speed of 50, so the part stays on; at exactly 50 a hinge tears
        // off, while a universal joint is expected to hold.
        car.MoveDamageObjects(0.0f, 0.0f, 49.9f);
        EXPECT_TRUE(car.DamageObjects()[0].IsHanging());
        car.MoveDamageObjects(0.0f, 0.0f, 50.0f);
        EXPECT_EQ(car.DamageObjects()[0].IsFlying(), !universal) << universal;
    }
    // Both axes of a universal joint stress it: 0.5 s of 10 and 20.
    krNewCar& universal = *hang(50.0f, true);
    krCarInternals::Fields(universal).forwardSpeed = 10.0f;
    universal.MoveDamageObjects(0.5f, 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(universal.DamageObjects()[0].stress, 250.0f);
}

TEST_F(CarDamageObjects, PartsOnTheCarCollideWiderWhileItTouchesADestroyable)
{
    krNewCar& car = AddCar();
    krDamageObjectState& part = krCarInternals::Fields(car).damageObjects[0];
    // Every step sees to it, and the box starts out wide.
    EXPECT_EQ(part.geometry->GetCollideBits(), 5u);
    rig.Step(1);
    EXPECT_EQ(part.geometry->GetCollideBits(), 4u);
    // Raising the car's part-collide flag by hand makes the next move widen the mask back to 5.
    krCarInternals::Fields(car).partCollideFlag = 1;
    car.MoveDamageObjects(1.0f / 60.0f, 60.0f, 0.0f);
    EXPECT_EQ(part.geometry->GetCollideBits(), 5u);
}

TEST_F(CarDamageObjects, AFreePartRestsAfterASecondUnlessItKeepsMovingAndARunawayStops)
{
    krNewCar& car = AddCar();
    krCarInternals::Condition(car).health = 200.0f;
    rig.Step(1);
    krDamageObjectState& part = krCarInternals::Fields(car).damageObjects[0];
    ASSERT_TRUE(part.IsFlying());
    krBody& body = *part.partBody;
    // Sets the free part's velocity, then moves the car's parts by 0.25 s.
    const auto step = [&](const krVertex& velocity)
    {
        body.SetLinearVelocity(velocity);
        car.MoveDamageObjects(0.25f, 4.0f, 0.0f);
    };

    // Moving at 10 it never rests.
    for (int i = 0; i < 10; ++i)
        step({10.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(body.IsEnabled());
    EXPECT_EQ(part.geometry->GetCollideBits(), 5u);
    // Slower, a second is not yet enough; more is.
    for (int i = 0; i < 4; ++i)
        step({9.9f, 0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(body.IsEnabled());
    // Its spin is damped meanwhile.
    body.SetAngularVelocity({0.0f, 1.0f, 0.0f, 0.0f});
    const krVertex before = body.GetTorque();
    // A zero time step with a factor of 4 is expected to add a y torque of -0.2 × mass × 4 against
    // the unit spin; the rest timer isn't expected to move.
    car.MoveDamageObjects(0.0f, 4.0f, 0.0f);
    EXPECT_NEAR(body.GetTorque().y - before.y, -0.2f * body.GetMass() * 4.0f, 1e-3f);
    // The fifth slow step makes 1.25 s below speed 10, so the body is switched off and its box
    // stops colliding.
    step({9.9f, 0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(body.IsEnabled());
    EXPECT_EQ(part.geometry->GetCollideBits(), 0u);

    // A runaway body stops at once, its box with it.
    krNewCar& other = AddCar();
    krCarInternals::Condition(other).health = 200.0f;
    rig.Step(1);
    krDamageObjectState& runaway = krCarInternals::Fields(other).damageObjects[0];
    ASSERT_TRUE(runaway.IsFlying());
    // A downward speed of 10000 is expected to stop the body and switch off its box within one
    // move.
    runaway.partBody->SetLinearVelocity({0.0f, -10000.0f, 0.0f, 0.0f});
    other.MoveDamageObjects(0.25f, 4.0f, 0.0f);
    EXPECT_FALSE(runaway.partBody->IsEnabled());
    EXPECT_FALSE(runaway.geometry->IsEnabled());
}

TEST_F(CarDamageObjects, AHiddenPartTakesItsEffectsAndComesBackOnRepair)
{
    krNewCar& car = AddCar([](krDamageObjectSettings& bumper) { bumper.HideOnBreak = true; });
    krDamageObjectState& part = krCarInternals::Fields(car).damageObjects[0];
    // Effects on the model itself are counted before the break, so the hidden part's extra one can
    // be seen.
    const int32_t onModel = EffectsUnder(car, nullptr);
    krCarInternals::Condition(car).health = 250.0f;
    rig.Step(1);
    EXPECT_TRUE(part.IsHidden());
    EXPECT_FALSE(part.partBody || part.joint || part.chassisProxy);
    EXPECT_TRUE(part.subMesh->hidden);
    EXPECT_EQ(EffectsUnder(car, part.subMesh), 1);
    EXPECT_EQ(EffectsUnder(car, nullptr), onModel + 1);

    // Short of the restore health nothing comes back.
    krCarInternals::Condition(car).health = 449.0f;
    rig.Step(1);
    EXPECT_TRUE(part.IsHidden());
    // Nor on a wrecked car, whatever its health.
    krCarInternals::Condition(car).health = 450.0f;
    krCarInternals::Condition(car).destroyed = 1;
    // One update is sent by hand so the destroyed flag is seen by exactly one update of this car.
    krUpdateData update{{1.0f / 60.0f, 60.0f, 1}, 0};
    krSendMessage<krUpdate>(car, update);
    EXPECT_TRUE(part.IsHidden());
    // With the wreck flag cleared and health at 450, one step is expected to bring the part back,
    // show its sub-mesh and take its effect away.
    krCarInternals::Condition(car).destroyed = 0;
    rig.Step(1);
    EXPECT_TRUE(part.IsIntact());
    EXPECT_FALSE(part.subMesh->hidden);
    EXPECT_EQ(EffectsUnder(car, part.subMesh), 0);
}

TEST_F(CarDamageObjects, ANewCarKeepsItsPartsForItsFirstSecond)
{
    krNewCar& car = AddCar();
    // Starting the car's life at zero and health at 100: the bumper is expected intact after 55
    // steps and flying after 10 more.
    krCarInternals::Fields(car).aliveTime = 0.0f;
    krCarInternals::Condition(car).health = 100.0f;
    rig.Step(55);
    EXPECT_TRUE(car.DamageObjects()[0].IsIntact());
    rig.Step(10);
    EXPECT_TRUE(car.DamageObjects()[0].IsFlying());
    // This test's car is the only one, so the counter reads 1.
    EXPECT_EQ(Lost(), 1);
}

TEST_F(CarDamageObjects, ALoadedHingeTearsOffUnlessThePartIsNeverDestroyed)
{
    for (bool never : {true, false})
    {
        krNewCar& car = AddCar(
            [&](krDamageObjectSettings& bumper)
            {
                bumper.Hinges[0].Axis = kAxisX;
                bumper.NeverDestroy = never;
            });
        krDamageObjectState& part = krCarInternals::Fields(car).damageObjects[0];
        krCarInternals::Condition(car).health = 200.0f;
        rig.Step(1);
        ASSERT_TRUE(part.IsHanging());
        // Between the break and the restore health.
        krCarInternals::Condition(car).health = 350.0f;
        // A huge joint load is expected to tear the hinge off on the next update unless
        // NeverDestroy is set.
        part.jointLoad = 1e9f;
        krUpdateData update{{1.0f / 60.0f, 60.0f, 1}, 0};
        krSendMessage<krUpdate>(car, update);
        EXPECT_EQ(part.IsHanging(), never);
        EXPECT_EQ(part.IsFlying(), !never);
        EXPECT_EQ(part.chassisProxy != nullptr, never);
        // Torn off: the break effect goes, the destroy effects come, and the
        // part is pushed along the car's axes.
        EXPECT_EQ(EffectsUnder(car, part.subMesh), 1);
        if (!never)
        {
            // The 500 impulse along z from AddCar is expected to show as a force above 499.
            EXPECT_GT(part.partBody->GetForce().z, 499.0f);
        }
    }
}

TEST_F(CarDamageObjects, RestoringOnlyAboveTheBreakHealth)
{
    // Breaking at full health with a restore health below it.
    krNewCar& car = AddCar(
        [](krDamageObjectSettings& bumper)
        {
            bumper.HideOnBreak = true;
            // Break health equals full health and restore health lies below it; over ten steps the
            // test expects the part to stay hidden and be reported lost only once.
            bumper.BreakHP = 1000.0f;
            bumper.RestoreHP = 990.0f;
        });
    krCarInternals::Condition(car).health = 1000.0f;
    rig.Step(10);
    EXPECT_TRUE(car.DamageObjects()[0].IsHidden());
    EXPECT_EQ(Lost(), 1);
}

TEST_F(CarDamageObjects, ATornOffPartPassesThroughItsCarUntilSixClearSteps)
{
    krNewCar& car = AddCar();
    krDamageObjectState& part = krCarInternals::Fields(car).damageObjects[0];
    krCarInternals::Condition(car).health = 200.0f;
    rig.Step(1);
    ASSERT_TRUE(part.IsFlying());
    // Sends a collision of the torn-off part with its own chassis box to the car and returns
    // whether the car accepts it.
    const auto touchOwnCar = [&]
    {
        krCollisionData collision{part.geometry.get(), &krCarInternals::Fields(car).chassisBox, true};
        krSendMessage<krCollision>(car, collision);
        return collision.accept;
    };
    EXPECT_FALSE(touchOwnCar());
    EXPECT_EQ(part.separationCount, 0);
    // Five steps still refuse the own chassis; after six more the separation count is expected to
    // sit at 6 and the contact to be accepted.
    rig.Step(5);
    EXPECT_FALSE(touchOwnCar());
    rig.Step(6);
    EXPECT_EQ(part.separationCount, 6);
    EXPECT_TRUE(touchOwnCar());

    // Other geometries are the collision pass's own business.
    krCollisionData ground{part.geometry.get(), rig.ground.get(), true};
    krCarInternals::Fields(car).partCollideFlag = 0;
    krSendMessage<krCollision>(car, ground);
    EXPECT_TRUE(ground.accept);
    EXPECT_EQ(krCarInternals::Fields(car).partCollideFlag, 0);
    krCollisionData chassis{&krCarInternals::Fields(car).chassisBox, rig.ground.get(), true};
    krSendMessage<krCollision>(car, chassis);
    EXPECT_EQ(krCarInternals::Fields(car).partCollideFlag, 1);
}

TEST_F(CarDamageObjects, CullingKeepsPartsOffTheirCarAndFlyingPartsOffTheGhostRule)
{
    krNewCar& car = AddCar();
    krNewCar& other = AddCar();
    krDamageObjectState& part = krCarInternals::Fields(car).damageObjects[0];
    // A part is culled against its own chassis box.
    krCollisionCullData own{part.geometry.get(), &krCarInternals::Fields(car).chassisBox, true};
    krSendMessage<krCollisionCull>(car, own);
    EXPECT_FALSE(own.collide);

    // With ghost time set, the intact part against another car's chassis is culled too.
    krCarInternals::Condition(car).ghostTime = 1.0f;
    krCollisionCullData ghost{part.geometry.get(), &krCarInternals::Fields(other).chassisBox, true};
    krSendMessage<krCollisionCull>(car, ghost);
    EXPECT_FALSE(ghost.collide);

    krCarInternals::Condition(car).health = 200.0f;
    rig.Step(1);
    ASSERT_TRUE(part.IsFlying());
    // Once the part flies, the same ghost time no longer culls it against the other car.
    krCarInternals::Condition(car).ghostTime = 1.0f;
    krCollisionCullData flying{part.geometry.get(), &krCarInternals::Fields(other).chassisBox, true};
    krSendMessage<krCollisionCull>(car, flying);
    EXPECT_TRUE(flying.collide);
}
