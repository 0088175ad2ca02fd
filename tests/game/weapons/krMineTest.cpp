// The mines: one per fire record, their damping, what sets them off and when,
// and what their explosion deals.
#include "game/weapons/krMine.h"
#include "tests/game/weapons/krProjectileTestRig.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// One sixtieth of a second, used for the steps whose damping is checked.
constexpr float kMineTestStep = 1.0f / 60.0f;

// The running game of the mine tests: it has a physics world.
class MineTestGame : public TestRunningGame
{
public:
    // Hands the mine launcher the fixture's physics world through GetPhysicsWorld.
    explicit MineTestGame(krPhysicsWorld* into) : world(into) {}
    krPhysicsWorld* GetPhysicsWorld() const override { return world; }
    krPhysicsWorld* world;
};

class MineTest : public ProjectileTest
{
protected:
    MineTest()
    {
        // Each laid mine is sized from this in-memory model.
        PutPieces(u"Mine.KRM", {{"Mine", {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 1.0f, 0.0f}}});
        launcher.owner = &owner;
        launcher.modelName = krString(u"Mine.KRM");
        scene->AddLocalEntity(std::move(launcherOwned));
        // These categories, 0x200, 0x40 and 0x20, are all among the mine sphere's collide bits:
        // 0x40261 is 0x40000 | 0x200 | 0x40 | 0x20 | 0x1.
        for (auto [box, category] : {std::pair{&carBox, 0x200u}, {&fieldBox, 0x40u}, {&rocketBox, 0x20u}})
            box->SetCategoryBits(category);
    }

    krMine& Lay(const krVertex& velocity = {})
    {
        // The muzzle is at height 1000.
        krTurretFireData fire =
            WeaponTestFireRecord({0.0f, 1000.0f, 0.0f, 0.0f}, krQuaternion::Identity, velocity);
        krSendMessage<krTurretFire>(launcher, fire);
        EXPECT_EQ(fire.fired, 1);
        std::vector<krMessageReceiver*> found;
        scene->FindAllEntitiesOfClass(found, krMine::ClassId);
        // Relies on the scene listing the newest mine last.
        return *static_cast<krMine*>(found.back());
    }

    int32_t Mines() const
    {
        std::vector<krMessageReceiver*> found;
        scene->FindAllEntitiesOfClass(found, krMine::ClassId);
        return int32_t(found.size());
    }

    // A contact of the geometry answering for the receiver, as the probe makes it.
    static krContact Touch(krMine& mine, krGeometry* other, krMessageReceiver* receiver)
    {
        // createJoint and keepOffering both start true, so a test sees whether the mine cleared
        // them.
        krContact contact;
        contact.geometry = &mine.sphere;
        contact.otherGeometry = other;
        contact.otherReceiver = receiver;
        contact.createJoint = contact.keepOffering = true;
        krSendMessage<krContact>(mine, contact);
        return contact;
    }

    // Declared before launcherOwned because the launcher is built from it.
    MineTestGame mineGame{&physics};
    ProjectileTestParty& owner = AddParty(std::nullopt);
    // Handed to the scene, which ends it.
    std::unique_ptr<krMineLauncher> launcherOwned = std::make_unique<krMineLauncher>(mineGame);
    krMineLauncher& launcher = *launcherOwned;
    krBoxGeometry carBox{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    krBoxGeometry fieldBox{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    krBoxGeometry rocketBox{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
};

TEST_F(MineTest, EveryRecordLaysAMineThatSlowsAndKeepsTheDamageItWasLaidWith)
{
    krMine& first = Lay({60.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(first.sphere.GetRadius(), 3.0f);
    EXPECT_EQ(first.sphere.GetCollideBits(), 0x40261u);
    EXPECT_FALSE(first.sphere.IsEnabled());
    EXPECT_EQ(first.lifetime, 5.0f);
    EXPECT_EQ(first.body.GetMass(), 10.0f);
    EXPECT_EQ(first.damage, 200.0f);
    EXPECT_TRUE(first.explosionName.EqualsW(u"Fx\\Explosion.xml"));
    for (int step = 0; step < 3; ++step)
        Step(first, kMineTestStep);
    // The result matches the velocity being scaled by 1 - 1/60 each step: 60 · (59/60)³ ≈ 57.0497.
    EXPECT_NEAR(first.body.GetLinearVelocity().x, 57.049721f, 1e-4f);

    for (float multiplier : {1.5f, std::numeric_limits<float>::quiet_NaN(), -2.0f})
    {
        krTurretSetDamageMultData set{multiplier};
        krSendMessage<krTurretSetDamageMult>(launcher, set);
    }
    krMine& second = Lay();
    Lay();
    EXPECT_EQ(Mines(), 3) << "no reload";
    EXPECT_EQ(second.damage, 300.0f);
    // A mine keeps the damage it was laid with; the later multiplier does not reach the first
    // mine.
    EXPECT_EQ(first.damage, 200.0f);
}

TEST_F(MineTest, ItsCarPassesInItsFirstSecondAndOtherCarsAndFieldsSetItOff)
{
    ProjectileTestParty& other = AddParty(0);
    krMine& mine = Lay();
    // The owner's car at 0.5 s only clears the joint and leaves the mine armed. At 1.5 s the same
    // touch sets it off.
    mine.age = 0.5f;
    const krContact passed = Touch(mine, &carBox, &owner);
    EXPECT_FALSE(passed.createJoint) << "no joint with the car";
    EXPECT_FALSE(mine.triggered);
    // Another projectile's box keeps its joint and does not trigger the mine.
    EXPECT_TRUE(Touch(mine, &rocketBox, &other).createJoint) << "other projectiles hold it up";
    EXPECT_FALSE(mine.triggered);
    mine.age = 1.5f;
    Touch(mine, &carBox, &owner);
    ASSERT_EQ(owner.damages.size(), 1u);
    EXPECT_EQ(owner.damages[0].amount, 200.0f);
    EXPECT_EQ(owner.damages[0].kind, 5);
    // The trigger removes the mine and adds one explosion in the same call.
    EXPECT_EQ(Mines(), 0);
    EXPECT_EQ(Explosions(), 1);

    Lay();
    krMine& second = Lay();
    // A car of another side sets off a mine at any age; the damage names the launcher's owner as
    // its source.
    Touch(second, &carBox, &other);
    ASSERT_EQ(other.damages.size(), 1u);
    EXPECT_EQ(other.damages[0].source, owner.GetEntityId());
    krMine& third = Lay();
    Touch(third, &fieldBox, nullptr);
    // The first mine laid at the earlier Lay() was never touched and is the one left.
    EXPECT_EQ(Mines(), 1) << "a force field without a receiver counts as entity 0";
    EXPECT_EQ(Explosions(), 3);
}

TEST_F(MineTest, ItExplodesAtFiveSecondsUntouchedAndAResetExplodesNothing)
{
    krMine& mine = Lay();
    // At 4.9 s the mine is still there; 0.1 s more reaches the 5 s lifetime and it explodes.
    Step(mine, 4.9f);
    EXPECT_EQ(Mines(), 1);
    Step(mine, 0.1f);
    EXPECT_EQ(Mines(), 0);
    EXPECT_EQ(Explosions(), 1);
    // The timed explosion deals nothing to the owner in this setup.
    EXPECT_TRUE(owner.damages.empty());

    krSignalData reset{};
    // The reset removes the mine without adding an explosion.
    krSendMessage<krGameReset>(Lay(), reset);
    EXPECT_EQ(Mines(), 0);
    EXPECT_EQ(Explosions(), 1);
}

} // namespace
