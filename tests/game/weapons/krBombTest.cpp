// The bombs: the launcher's reload, the hand-made flight, the fuse and what a
// bomb's contacts do.
#include "game/weapons/krBomb.h"
#include "game/fx/core/krNewExplosion.h"
#include "tests/game/weapons/krProjectileTestRig.h"
#include "tests/game/weapons/krWeaponTestSounds.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

constexpr float kBombTestStep = 1.0f / 60.0f;

class BombTest : public ProjectileTest
{
protected:
    BombTest()
    {
        // Fins comes first with extents 3 and BombShell last with 1.5 in z, so a bomb box of half
        // length 1.5 shows which piece sizes it.
        PutPieces(u"Models\\Bomb.KRM", {{"Fins", {0.0f, 0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 3.0f, 0.0f}},
                                        {"BombShell", {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 1.5f, 0.0f}}});
        launcher.owner = &owner;
        // launcher was bound to the object in the member initializers, before this move; it stays
        // valid while the scene keeps the launcher.
        scene->AddLocalEntity(std::move(launcherOwned));
    }
    uint8_t Fire(const krVertex& at = {}, const krVertex& velocity = {})
    {
        krTurretFireData fire = WeaponTestFireRecord(at, krQuaternion::Identity, velocity);
        krSendMessage<krTurretFire>(launcher, fire);
        // The launcher reports through the record whether it fired.
        return fire.fired;
    }

    std::vector<krBomb*> Bombs() const
    {
        std::vector<krMessageReceiver*> found;
        scene->FindAllEntitiesOfClass(found, krBomb::ClassId);
        std::vector<krBomb*> bombs;
        for (krMessageReceiver* entity : found)
            bombs.push_back(static_cast<krBomb*>(entity));
        return bombs;
    }

    WeaponTestSounds sounds;
    ProjectileTestParty& owner = AddParty(std::nullopt);
    // Handed to the scene, which ends it.
    std::unique_ptr<krBombLauncher> launcherOwned = std::make_unique<krBombLauncher>(game);
    krBombLauncher& launcher = *launcherOwned;
};

TEST_F(BombTest, TheLauncherDropsOneBombAQuarterSecondWithItsSound)
{
    EXPECT_EQ(Fire({0.0f, 100.0f, 0.0f, 0.0f}), 1);
    // Six steps of 1/60 s are 0.1 s, short of the quarter-second reload.
    for (int step = 0; step < 6; ++step)
        Step(launcher, kBombTestStep);
    krTurretTargetData target{0, 42};
    krSendMessage<krTurretTarget>(launcher, target);
    EXPECT_EQ(Fire(), 0) << "0.1 s later";
    ASSERT_EQ(Bombs().size(), 1u);
    krBomb& bomb = *Bombs()[0];
    EXPECT_EQ(bomb.ownerId, owner.GetEntityId());
    EXPECT_EQ(bomb.fuse, 10.0f);
    EXPECT_EQ(bomb.box.GetCategoryBits(), 0x20u);
    EXPECT_EQ(bomb.box.GetCollideBits(), 0x5u);
    EXPECT_FALSE(bomb.box.IsEnabled());
    // The bomb's box stays out of the world's own pass; its contacts come from the bomb's own
    // probe.
    EXPECT_NEAR(bomb.box.GetHalfExtents().z, 1.5f, 1e-6f) << "sized by the last sub-mesh named Bomb...";
    ASSERT_EQ(sounds.audio->played.size(), 1u);
    EXPECT_TRUE(sounds.audio->played[0].file.EqualsW(u"Bomb_Fire.WAV"));
    EXPECT_EQ(sounds.audio->played[0].position.y, 100.0f);
    EXPECT_EQ(sounds.audio->played[0].min, 50.0f);
    EXPECT_EQ(sounds.audio->played[0].max, 250.0f);

    // Stepping by exactly the remaining time brings the timer to 0, and firing is allowed at 0.
    launcher.reloadTimer = 0.05f;
    Step(launcher, 0.05f);
    EXPECT_EQ(Fire(), 1) << "a timer that has just reached 0";
}

TEST_F(BombTest, ItFliesByHandAndTurnsItsNoseAlongItsVelocity)
{
    krVertex v{30.0f, 0.0f, -10.0f, 0.0f};
    krVertex p{0.0f, 100.0f, 0.0f, 0.0f};
    // At this step x and z shrink by the same factor, 0.995. The position then moves by the new
    // velocity: 29.85 / 60 = 0.4975 and -9.95 / 60 = -0.165833.
    krBomb::Fly(v, p, kBombTestStep);
    EXPECT_FLOAT_EQ(v.x, 29.85f);
    EXPECT_FLOAT_EQ(v.y, -5.886f);
    EXPECT_FLOAT_EQ(v.z, -9.95f);
    EXPECT_FLOAT_EQ(p.x, 0.4975f);
    EXPECT_NEAR(p.y, 99.901901f, 2e-5f);
    EXPECT_NEAR(p.z, -0.165833f, 1e-6f);

    // Dropped at rest it falls straight down, nose along -Y.
    Fire({0.0f, 100.0f, 0.0f, 0.0f});
    krBomb& bomb = *Bombs()[0];
    Step(bomb, kBombTestStep);
    const krQuaternion q = bomb.box.GetQuaternion();
    EXPECT_NEAR(q.x, 0.4999978f, 1e-5f);
    EXPECT_NEAR(q.y, 0.4999978f, 1e-5f);
    EXPECT_NEAR(q.z, -0.4999978f, 1e-5f);
    EXPECT_NEAR(q.w, 0.5000022f, 1e-5f);
    // The rotation's local z axis is the nose, so after a drop from rest it points down -Y.
    EXPECT_NEAR(bomb.box.GetRotation().GetColumn(2).y, -1.0f, 1e-5f);
}

TEST_F(BombTest, ItPassesItsCarAndHitsAnotherOnceForAHundred)
{
    ProjectileTestParty& other = AddParty(0);
    // The bomb starts inside its owner's box, which it passes without harm.
    PutBox({0.0f, 0.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 5.0f, 0.0f}, &owner);
    PutBox({0.0f, -4.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 5.0f, 0.0f}, &other);
    PutBox({0.0f, -5.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 5.0f, 0.0f}, &other);
    Fire();
    const int32_t id = Bombs()[0]->GetEntityId();
    Step(*Bombs()[0], kBombTestStep);
    EXPECT_TRUE(owner.damages.empty());
    // Both of the other party's boxes touch in one probe. Only one damage results.
    ASSERT_EQ(other.damages.size(), 1u) << "two boxes touched in one probe: one explosion";
    EXPECT_EQ(other.damages[0].amount, 100.0f);
    EXPECT_EQ(other.damages[0].kind, 5);
    EXPECT_EQ(other.damages[0].source, owner.GetEntityId());
    // When the damage is taken, no explosion entity is left behind.
    EXPECT_EQ(Explosions(), 0) << "the damage was taken";
    EXPECT_EQ(scene->GetEntity(id), nullptr);
}

TEST_F(BombTest, GroundWithoutAReceiverAndABurntFuseLeaveTheExplosion)
{
    // Ground with no receiver, whose top is at y = 1, under a bomb dropped at y = 1.5.
    PutBox({0.0f, 0.0f, 0.0f, 0.0f}, {50.0f, 1.0f, 50.0f, 0.0f}, nullptr);
    Fire({0.0f, 1.5f, 0.0f, 0.0f});
    Step(*Bombs()[0], kBombTestStep);
    EXPECT_TRUE(Bombs().empty());
    EXPECT_EQ(Explosions(), 1);

    // Cleared so the launcher fires again without waiting out its reload.
    launcher.reloadTimer = 0.0f;
    Fire({0.0f, 5000.0f, 0.0f, 0.0f});
    krBomb& bomb = *Bombs()[0];
    // The first 0.05 s step leaves the fuse at exactly 0, and the bomb stays; the next step sets
    // it off.
    bomb.fuse = 0.05f;
    Step(bomb, 0.05f);
    ASSERT_EQ(Bombs().size(), 1u) << "a fuse at exactly 0 still burns";
    Step(bomb, 0.05f);
    EXPECT_TRUE(Bombs().empty());
    EXPECT_EQ(Explosions(), 2);

    launcher.reloadTimer = 0.0f;
    Fire({0.0f, 5000.0f, 0.0f, 0.0f});
    krSignalData reset{};
    // A game reset removes the bomb without an explosion.
    krSendMessage<krGameReset>(*Bombs()[0], reset);
    EXPECT_TRUE(Bombs().empty());
    EXPECT_EQ(Explosions(), 2) << "a reset explodes nothing";
}

} // namespace
