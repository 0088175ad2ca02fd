/*
 * Exercises the sea mine through a rig that places one at z 40 in a world object scene. The rig
 * defines script counters for the mine's destroyed and success callbacks, and feeds the mine
 * update, contact, collision, view test and reset messages directly. The tests cover its sphere
 * and body in the physics world, and the fifteen second fuse that each car contact restarts. They
 * also cover which touched objects count as targets, the damage other receivers take, and the
 * friction written into contacts. The last case is main-thread work queued during a multicore
 * pass, which must skip a mine deleted before it runs.
 */
#include "game/world/objects/krSeaMine.h"
#include "engine/core/config/krVariables.h"
#include "game/fx/core/krEffectSystem.h"
#include "tests/game/world/objects/krContactPartiesRig.h"
#include "tests/game/world/objects/krWorldObjectRig.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// A pass as a threaded one runs it: the world queues what handlers leave for
// the main thread until the pass ends. It offers no pairs; the test acts.
class QueueingPass : public krCollisionSpace
{
public:
    // Every space operation does nothing, so the pass never pairs geometries by itself.
    void Add(dGeomID, bool) override {}
    void Remove(dGeomID) override {}
    bool Contains(dGeomID) const override { return false; }
    void Dirty(dGeomID) override {}
    // Collide runs the test's hook instead of pairing, so the hook acts while the world still
    // counts a pass as running.
    void Collide(void*, dNearCallback*) override { during(); }
    void Collide2(void*, dGeomID, dNearCallback*) override {}
    int GetBlockDepth(dGeomID) const override { return 0; }
    // This answer is what makes the world hold main-thread work until Collide returns.
    bool IsMulticore() const override { return true; }

    // Set by the test before Collide is called; calling it while empty would throw
    // std::bad_function_call.
    std::function<void()> during;
};

// Members are built in order, so the game exists before the object rig that takes it; the
// constructor then defines the callbacks and places one mine.
struct MineRig
{
    MineRig()
    {
        // The two globals count callback calls, so tests read them back with Number.
        scripts.Run("destroyed = 0; succeeded = 0\n"
                    "function SeaMineDestroyed() destroyed = destroyed + 1 end\n"
                    "function SeaMineSuccess() succeeded = succeeded + 1 end");
        // The mine's body starts at z 40, as the first test checks.
        mine = objects.Place<krSeaMine>(40.0f);
    }

    void Update(float seconds)
    {
        // The frame carries the step and its rate; a zero step would make the rate infinite.
        krUpdateData update{{seconds, 1.0f / seconds, 1}, 0};
        krSendMessage<krUpdate>(*mine, update);
    }
    // The contact the pass offers the mine about the other geometry.
    krContact Touch(krGeometry& other)
    {
        krContact contact;
        contact.geometry = &mine->sphere;
        contact.otherGeometry = &other;
        contact.receiver = mine;
        contact.otherReceiver = other.receiver;
        contact.createJoint = true;
        // The contact is returned after the handler has run, so tests can read fields it wrote,
        // such as mu.
        krSendMessage<krContact>(*mine, contact);
        return contact;
    }
    // Explosions are counted by the effect file they were made from.
    size_t Explosions() const { return EffectsOf(objects.scene, u"FX\\SeaMineExplode.XML").size(); }

    ContactGame game;
    ScriptRig scripts;
    WorldObjectRig objects{1, game};
    // Owned by the scene; a test that has the mine deleted clears this pointer.
    krSeaMine* mine = nullptr;
};

TEST(krSeaMine, EntersTheWorldAsAHeavySphereAtItsLevelPlace)
{
    MineRig rig;
    krSeaMine& mine = *rig.mine;
    EXPECT_EQ(mine.sphere.GetRadius(), 0.5f) << "half the box's z half size";
    EXPECT_EQ(mine.sphere.GetCategoryBits(), 4u);
    EXPECT_EQ(mine.sphere.GetCollideBits(), 5u);
    EXPECT_EQ(mine.body.GetMass(), 5000.0f);
    EXPECT_TRUE(mine.body.IsEnabled());
    EXPECT_EQ(mine.body.GetPosition().z, 40.0f);
    // The sphere joins the game's physics world and its space, and leaving the scene takes it out
    // of the space.
    EXPECT_EQ(mine.sphere.world, &rig.game.physics);
    EXPECT_TRUE(mine.sphere.HasFlag(krGeometry::InSpace));
    mine.OnSceneDel();
    EXPECT_FALSE(mine.sphere.HasFlag(krGeometry::InSpace));
}

TEST(krSeaMine, AnUntouchedMineNeverExplodes)
{
    MineRig rig;
    // Even 100000 simulated seconds without a contact leave the fuse unstarted.
    for (int i = 0; i < 100; ++i)
        rig.Update(1000.0f);
    EXPECT_FALSE(rig.mine->hidden);
    EXPECT_EQ(rig.scripts.Number("destroyed"), 0.0);
}

TEST(krSeaMine, ItExplodesOnceFifteenSecondsAfterTheLastCarContact)
{
    MineRig rig;
    EventCar car;
    rig.Touch(car.chassis);
    EXPECT_EQ(rig.mine->explodeTimer, 15.0f);
    EXPECT_TRUE(car.damages.empty()) << "the mine never damages a car";
    rig.Update(10.0f);
    // This contact at 10 seconds restarts the fuse at 15, so 14.5 more seconds fall short and one
    // more second sets it off.
    rig.Touch(car.chassis);
    rig.Update(14.5f);
    EXPECT_FALSE(rig.mine->hidden);
    rig.Update(1.0f);
    EXPECT_TRUE(rig.mine->hidden);
    EXPECT_EQ(rig.scripts.Number("destroyed"), 1.0);
    EXPECT_EQ(rig.Explosions(), 1u);
    // After exploding, further updates never call the destroyed callback again.
    rig.Update(20.0f);
    EXPECT_EQ(rig.scripts.Number("destroyed"), 1.0);

    // Exploded, it collides with nothing and draws nothing.
    krCollisionData collision{&rig.mine->sphere, &car.chassis, true};
    krSendMessage<krCollision>(*rig.mine, collision);
    EXPECT_FALSE(collision.accept);
    krCamera camera = WideCamera();
    krVisTest test{};
    test.camera = &camera;
    krSendMessage<krVisTest>(*rig.mine, test);
    EXPECT_EQ(test.visible, 0);
    // No instance is queued in the grid, so nothing is drawn.
    EXPECT_EQ(rig.objects.grid.instanceCount, 0);
}

TEST(krSeaMine, ATargetIsAWorldObjectWhoseFlagIsExactly0x20)
{
    MineRig rig;
    // 33 is 0x21: the flag must equal 0x20, not merely contain that bit.
    krWorldObject& near = *rig.objects.Place(50.0f, ObjectParameters({{u"OnReceiveCollideFlag", u"33"}}));
    krWorldObject& target = *rig.objects.Place(60.0f, ObjectParameters({{u"OnReceiveCollideFlag", u"32"}}));
    auto* damaged = krAddToScene(rig.objects.scene, std::make_unique<Listener>());
    krSphereGeometry nearShape(1.0f), targetShape(1.0f), other(1.0f);
    nearShape.receiver = &near;
    targetShape.receiver = &target;
    other.receiver = damaged;

    rig.Touch(nearShape);
    EXPECT_FALSE(rig.mine->hidden) << "0x21 is no target";
    // A receiver that is no target takes 1000 damage of kind 1 from the mine.
    rig.Touch(other);
    ASSERT_EQ(damaged->damages.size(), 1u);
    EXPECT_EQ(damaged->damages[0].amount, 1000.0f);
    EXPECT_EQ(damaged->damages[0].source, rig.mine->GetEntityId());
    EXPECT_EQ(damaged->damages[0].kind, 1);

    // A second touch on the target still leaves one success call and one explosion.
    rig.Touch(targetShape);
    rig.Touch(targetShape);
    EXPECT_TRUE(rig.mine->hidden);
    EXPECT_TRUE(rig.mine->succeeded);
    EXPECT_EQ(rig.scripts.Number("succeeded"), 1.0);
    EXPECT_EQ(rig.Explosions(), 1u);
    // A reset lets it succeed again.
    krSignalData reset{};
    krSendMessage<krGameReset>(*rig.mine, reset);
    EXPECT_FALSE(rig.mine->hidden);
    EXPECT_FALSE(rig.mine->succeeded);
    // The reset also puts the fuse back at its idle value.
    EXPECT_EQ(rig.mine->explodeTimer, krSeaMine::kIdleSeconds);
}

TEST(krSeaMine, ItsQueuedWorkSkipsAMineDeletedBeforeTheQueueRuns)
{
    MineRig rig;
    auto* pass = new QueueingPass;
    // The physics world takes ownership of the pass.
    rig.game.physics.space.reset(pass);
    krWorldObject& target = *rig.objects.Place(60.0f, ObjectParameters({{u"OnReceiveCollideFlag", u"32"}}));
    krSphereGeometry targetShape(1.0f);
    targetShape.receiver = &target;
    pass->during = [&rig, &targetShape]
    {
        // Work queued first deletes the mine before the mine's own runs.
        krSeaMine* mine = rig.mine;
        // This deletion is queued before the mine's own work, so it runs first.
        rig.game.physics.RunOnMainThread([&rig, mine] { rig.objects.scene.DeleteEntity(mine, true); });
        rig.Touch(targetShape);
        // Cleared because the queued deletion frees the mine.
        rig.mine = nullptr;
    };
    // Collide runs the hook, then drains the queue in order, so the mine's work must find the mine
    // gone.
    rig.game.physics.Collide();
    EXPECT_EQ(rig.scripts.Number("succeeded"), 0.0);
    EXPECT_EQ(rig.Explosions(), 0u);
}

TEST(krSeaMine, ItsContactsTakeTheMineFriction)
{
    MineRig rig;
    EventCar car;
    EXPECT_EQ(rig.Touch(car.chassis).mu, 1e12f);
    // The global table is copied and restored so that MineFriction does not reach other tests.
    const krPropertyTable saved = krVariables;
    krVariables.Set(krString(u"MineFriction"), krString(u"3"));
    EXPECT_EQ(rig.Touch(car.chassis).mu, 3.0f);
    krVariables = saved;
    // A pair without another receiver changes nothing.
    krSphereGeometry ground(1.0f);
    // The ground has no receiver, so mu stays at the 100 the contact started with.
    EXPECT_EQ(rig.Touch(ground).mu, 100.0f);
}

TEST(krSeaMine, ItIsDrawnAtItsBodyAndAResetKeepsItsVelocity)
{
    MineRig rig;
    krSeaMine& mine = *rig.mine;
    mine.body.SetLinearVelocity({0.0f, 0.0f, 30.0f, 0.0f});
    rig.game.physics.Step(0.5f);
    rig.Update(0.5f);
    // At 30 units a second for half a second the body moves from 40 to about 55, past 50.
    EXPECT_GT(mine.currentTransform.m[2][3], 50.0f);
    krCamera camera = WideCamera();
    krVisTest test{};
    test.camera = &camera;
    krSendMessage<krVisTest>(mine, test);
    EXPECT_EQ(test.visible, 1);
    EXPECT_EQ(test.render, 1);
    ASSERT_EQ(rig.objects.Batch(0, 0).size(), 1u);
    // The grid batch holds the mine's current transform, which tracks its body.
    EXPECT_EQ(rig.objects.Batch(0, 0)[0], &mine.currentTransform);

    const krVertex velocity = mine.body.GetLinearVelocity();
    krSignalData reset{};
    krSendMessage<krGameReset>(mine, reset);
    // The reset puts the body back at its level place but leaves its velocity.
    EXPECT_EQ(mine.body.GetPosition().z, 40.0f);
    EXPECT_EQ(mine.body.GetLinearVelocity().z, velocity.z);
}

} // namespace
