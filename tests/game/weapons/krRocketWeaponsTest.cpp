// The rocket weapons: their reload, launch speed, hidden node, damage
// multiplier and the one launch record each publishes while in a scene.
#include "game/weapons/krRocketWeapons.h"
#include "engine/mesh/krMesh.h"
#include "engine/mesh/krSubMesh.h"
#include "game/weapons/krNewRocket.h"
#include "tests/game/weapons/krProjectileTestRig.h"
#include "tests/game/weapons/krWeaponTestSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// One 60 Hz frame; six of them make the 0.1 s checked in the first test.
constexpr float kRocketWeaponStep = 1.0f / 60.0f;

class RocketWeaponsTest : public ProjectileTest
{
protected:
    RocketWeaponsTest()
    {
        // Add gives every weapon this model name, so the file has to be written before any weapon
        // is added.
        PutPieces(u"Rocket.KRM", {{"RocketBody", {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 2.0f, 0.0f}}});
    }

    // The weapons give their sounds back while the device is there.
    ~RocketWeaponsTest() override
    {
        // The body runs before the members are destroyed, so sounds still exists while each
        // launcher and rocket weapon is deleted; the two classes are searched one after the other.
        for (int32_t classId : {krRocketLauncher::ClassId, krRocket::ClassId})
        {
            std::vector<krMessageReceiver*> found;
            scene->FindAllEntitiesOfClass(found, classId);
            for (krMessageReceiver* weapon : found)
                scene->DeleteEntity(weapon, false);
        }
    }

    // The scene owns the weapon, and the returned reference is valid until the scene deletes it.
    // Each weapon gets the fixture's owner and a 10 s rocket lifetime.
    template <class Weapon> Weapon& Add()
    {
        auto weaponOwned = std::make_unique<Weapon>(game);
        auto* weapon = weaponOwned.get();
        weapon->owner = &owner;
        weapon->modelName = krString(u"Rocket.KRM");
        weapon->parameters.lifetime = 10.0f;
        scene->AddLocalEntity(std::move(weaponOwned));
        return *weapon;
    }

    static uint8_t Fire(krMessageReceiver& weapon, const krVertex& velocity = {})
    {
        // The record has a zero muzzle, identity rotation and the given carrier velocity. fired is
        // read from the same record after the send, because the weapon reports through it.
        krTurretFireData fire = WeaponTestFireRecord({}, krQuaternion::Identity, velocity);
        krSendMessage<krTurretFire>(weapon, fire);
        return fire.fired;
    }

    // The static_cast relies on FindAllEntitiesOfClass returning only entities of
    // krNewRocket::ClassId.
    std::vector<krNewRocket*> Rockets() const
    {
        std::vector<krMessageReceiver*> found;
        scene->FindAllEntitiesOfClass(found, krNewRocket::ClassId);
        std::vector<krNewRocket*> rockets;
        for (krMessageReceiver* entity : found)
            rockets.push_back(static_cast<krNewRocket*>(entity));
        return rockets;
    }

    WeaponTestSounds sounds;
    ProjectileTestParty& owner = AddParty(std::nullopt);
};

TEST_F(RocketWeaponsTest, TheLauncherReloadsAndLaunchesAtTheCarriersSpeedTimesVelMult)
{
    krRocketLauncher& launcher = Add<krRocketLauncher>();
    EXPECT_EQ(launcher.parameters.rechargeTime, 0.25f);
    EXPECT_EQ(Fire(launcher), 1);
    ASSERT_EQ(Rockets().size(), 1u);
    EXPECT_EQ(Rockets()[0]->speed, 0.0f) << "a car standing still";
    EXPECT_EQ(Rockets()[0]->ownerId, owner.GetEntityId());
    // Six steps of 1/60 s take 0.1 s off the 0.25 s reload, so the next shot is refused.
    for (int step = 0; step < 6; ++step)
        Step(launcher, kRocketWeaponStep);
    EXPECT_EQ(Fire(launcher), 0) << "0.1 s later";
    EXPECT_EQ(Rockets().size(), 1u);

    // Exactly 0 left fires.
    launcher.rechargeLeft = 0.05f;
    // 0.05 left minus a 0.05 s step leaves exactly 0, the boundary case that must still fire.
    Step(launcher, 0.05f);
    launcher.parameters.velocityMultiplier = 2.0f;
    // The carrier velocity (0, 18, 24) has length 30, and 30 times the multiplier of 2 gives the
    // 60 expected below.
    EXPECT_EQ(Fire(launcher, {0.0f, 18.0f, 24.0f, 0.0f}), 1);
    ASSERT_EQ(Rockets().size(), 2u);
    EXPECT_TRUE(launcher.HandleMessage(krRender::ClassId, nullptr, 0, 0, 0) == 0) << "draws nothing";
    float fastest = 0.0f;
    for (krNewRocket* rocket : Rockets())
        fastest = std::max(fastest, rocket->speed);
    // The maximum is taken because the first rocket, launched from standstill, has speed 0.
    EXPECT_EQ(fastest, 60.0f);
}

TEST_F(RocketWeaponsTest, TheRocketHidesItsNodeInTheMainPassUntilItHasRecharged)
{
    krSubMesh node;
    krRocket& rocket = Add<krRocket>();
    rocket.node = &node;
    // Two half-second steps after the shot make up this 1 s recharge, which is when the node shows
    // again.
    EXPECT_EQ(rocket.parameters.rechargeTime, 1.0f);
    ASSERT_EQ(Fire(rocket), 1);
    krRenderContext render;
    // A pass other than 0 must leave the node as it is; only pass 0 hides it.
    render.pass = 1;
    krSendMessage<krRender>(rocket, render);
    EXPECT_FALSE(node.hidden) << "another pass";
    render.pass = 0;
    krSendMessage<krRender>(rocket, render);
    EXPECT_TRUE(node.hidden);
    Step(rocket, 0.5f);
    EXPECT_TRUE(node.hidden);
    Step(rocket, 0.5f);
    EXPECT_FALSE(node.hidden);
    krSendMessage<krRender>(rocket, render);
    EXPECT_FALSE(node.hidden);
}

TEST_F(RocketWeaponsTest, TheDamageMultiplierReachesLaterRocketsAndOnlyFiniteOnesCount)
{
    krRocketLauncher& launcher = Add<krRocketLauncher>();
    launcher.parameters.baseDamage = 200.0f;
    // This first rocket is launched before any multiplier message, so it keeps the multiplier it
    // had then.
    Fire(launcher);
    for (float multiplier :
         {2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f})
    {
        krTurretSetDamageMultData set{multiplier};
        krSendMessage<krTurretSetDamageMult>(launcher, set);
    }
    EXPECT_EQ(launcher.parameters.damageMultiplier, 2.0f);
    // Clearing the recharge lets the second rocket fire at once.
    launcher.rechargeLeft = 0.0f;
    Fire(launcher);
    ASSERT_EQ(Rockets().size(), 2u);
    float sum = 0.0f;
    for (krNewRocket* rocket : Rockets())
        sum += rocket->parameters.damageMultiplier;
    // Worked sum: the first rocket's 1 plus the second's 2 gives 3.
    EXPECT_EQ(sum, 3.0f) << "the rocket in flight keeps its copy";
}

TEST_F(RocketWeaponsTest, EachWeaponPublishesOneRecordOnlyWhileInAScene)
{
    krRocketLauncher& launcher = Add<krRocketLauncher>();
    const int32_t id = launcher.GetEntityId();
    // The record is looked up by the weapon's entity id and points at the weapon's own parameters.
    ASSERT_EQ(FindRocketParams(game, id), &launcher.parameters);
    ASSERT_NE(launcher.parameters.mesh, nullptr);
    // TakeEntity removes the weapon from the scene and returns ownership. Leaving the scene
    // withdraws the record and clears the mesh.
    std::unique_ptr<krRocketLauncher> taken = scene->TakeEntity(&launcher, false);
    EXPECT_EQ(FindRocketParams(game, id), nullptr);
    EXPECT_EQ(launcher.parameters.mesh, nullptr);
    EXPECT_EQ(Fire(launcher), 0) << "out of the scene it fires nothing";
    // Putting the weapon back under the same id publishes the record again.
    scene->AddEntityWithId(std::move(taken), id);
    // Offered again while in the scene: refused.
    scene->AddBorrowedEntityWithId(launcher, id);
    EXPECT_EQ(FindRocketParams(game, id), &launcher.parameters);
    scene->DeleteEntity(&launcher, false);
    EXPECT_EQ(FindRocketParams(game, id), nullptr) << "no record outlives its weapon";
}

} // namespace
