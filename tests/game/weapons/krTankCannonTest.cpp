// The tank cannon: its reload and muzzle flash, where its shell goes and what
// the nearest thing it touches gets.
#include "game/weapons/krTankCannon.h"
#include "engine/mesh/krMesh.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/fx/core/krNewExplosion.h"
#include "tests/engine/mesh/MeshTestVideo.h"
#include "tests/game/weapons/krProjectileTestRig.h"
#include "tests/game/weapons/krWeaponTestSounds.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

// One 60 Hz frame, used for the reload and flash timing below.
constexpr float kCannonTestStep = 1.0f / 60.0f;

// Has a place in the world but takes no damage.
class CannonTestWall : public krMessageReceiver
{
    KR_CLASS(CannonTestWall, krMessageReceiver)
public:
    // The wall declares no messages, so the damage the cannon sends it goes unanswered and the
    // cannon explodes instead.
    static void DeclareMessages(krMessageDeclarer<CannonTestWall>&) {}
};

class TankCannonTest : public ProjectileTest
{
protected:
    // owner is set before the scene takes the cannon, so the cannon already has its owner when it
    // enters the scene.
    TankCannonTest()
    {
        cannon.owner = &owner;
        scene->AddLocalEntity(std::move(cannonOwned));
    }
    void Fire(const krVertex& muzzle = {}, const krQuaternion& rotation = krQuaternion::Identity)
    {
        krTurretFireData fire = WeaponTestFireRecord(muzzle, rotation);
        krSendMessage<krTurretFire>(cannon, fire);
        EXPECT_EQ(fire.fired, 0) << "a cannon shot is never reported";
    }

    WeaponTestSounds sounds;
    ProjectileTestParty& owner = AddParty(std::nullopt);
    // Handed to the scene, which ends it.
    std::unique_ptr<krTankCannon> cannonOwned = std::make_unique<krTankCannon>(game);
    // cannonOwned is declared just above, so it is initialized first. This reference stays valid
    // after the move because the scene then owns the same object.
    krTankCannon& cannon = *cannonOwned;
};

TEST_F(TankCannonTest, ItShootsOncePerFiveSecondsAndFadesItsFlashOverHalfASecond)
{
    EXPECT_EQ(cannon.ray.GetLength(), 10000.0f);
    EXPECT_EQ(cannon.ray.GetCategoryBits(), 0x20u);
    EXPECT_EQ(cannon.ray.GetCollideBits(), 0x5u);
    EXPECT_FALSE(cannon.ray.IsEnabled());

    struct Row
    {
        float since;
        float fader;
    } const rows[] = {
        {kCannonTestStep, 0.804033f}, {0.25f, 0.659754f}, {0.49f, 0.251190f}, {0.5f, 0.0f}, {3.0f, 0.0f}};
    for (const Row& row : rows)
        EXPECT_NEAR(krTankCannon::FaderAt(5.0f - row.since), row.fader, 2e-6f) << row.since;
    // Zero reload left means the cannon has not fired yet, so no flash.
    EXPECT_EQ(krTankCannon::FaderAt(0.0f), 0.0f) << "dark before the first shot";

    Fire({1.0f, 2.0f, 3.0f, 0.0f});
    ASSERT_EQ(sounds.audio->played.size(), 1u);
    EXPECT_TRUE(sounds.audio->played[0].file.EqualsW(u"Cannon.WAV"));
    EXPECT_EQ(sounds.audio->played[0].position.z, 3.0f);
    EXPECT_EQ(sounds.audio->played[0].min, 100.0f);
    EXPECT_EQ(sounds.audio->played[0].max, 1000.0f);
    // 4.9 s later it is still loading; at 5.0 s it shoots again.
    for (int step = 0; step < 294; ++step)
        Step(cannon, kCannonTestStep);
    Fire();
    EXPECT_EQ(sounds.audio->played.size(), 1u);
    // Seven more steps bring the total to 301/60 ≈ 5.02 s, just past the 5 s reload.
    for (int step = 0; step < 7; ++step)
        Step(cannon, kCannonTestStep);
    Fire();
    EXPECT_EQ(sounds.audio->played.size(), 2u);
    EXPECT_EQ(Explosions(), 0) << "nothing in its way";
}

TEST_F(TankCannonTest, TheFlashLightsTheNodesMaterials)
{
    PutPieces(u"Turret.KRM", {{"Gun", {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}}});
    MeshTestVideo video;
    krMesh model(&video, krString(u"Turret.KRM"), krString(), 1);
    auto flashingOwned = std::make_unique<krTankCannon>(game);
    auto* flashing = flashingOwned.get();
    flashing->node = model.GetSubMesh(0);
    scene->AddLocalEntity(std::move(flashingOwned));
    // AlphaFader is looked up on the first level of the first batch of the node.
    krShader* block = flashing->node->batches.at(0).levels.at(0);
    const auto flash = [&]
    {
        krShaderParamEntry* entry = nullptr;
        EXPECT_TRUE(block->FindById(krShaderParams::IdOf(krString(u"AlphaFader")), &entry));
        // The -1 fallback tells a missing parameter apart from a dark flash of 0.
        return entry ? entry->GetFloat() : -1.0f;
    };
    // A default fire record is enough to start the reload and the flash.
    krTurretFireData fire;
    krSendMessage<krTurretFire>(*flashing, fire);
    Step(*flashing, kCannonTestStep);
    // One step after the shot gives the same value as the first table row.
    EXPECT_NEAR(flash(), 0.804033f, 2e-6f);
    Step(*flashing, 0.5f);
    EXPECT_EQ(flash(), 0.0f);
    // The cannon is deleted while model, which owns the node it points at, is still in scope.
    scene->DeleteEntity(flashing, false);
}

TEST_F(TankCannonTest, TheNearestThingAlongMinusZTakesTheShotOrGetsTheExplosion)
{
    ProjectileTestParty& near = AddParty(0);
    ProjectileTestParty& far = AddParty(0);
    // The box's near face is at z = -50 + 5 = -45, which is the hit point expected below.
    PutBox({0.0f, 0.0f, -50.0f, 0.0f}, {5.0f, 5.0f, 5.0f, 0.0f}, &near);
    PutBox({0.0f, 0.0f, -100.0f, 0.0f}, {5.0f, 5.0f, 5.0f, 0.0f}, &far);
    // This box is behind the muzzle along +Z, so the ray toward -Z never reaches it.
    PutBox({0.0f, 0.0f, 50.0f, 0.0f}, {5.0f, 5.0f, 5.0f, 0.0f}, &far);
    Fire();
    ASSERT_EQ(near.damages.size(), 1u);
    EXPECT_EQ(near.damages[0].amount, 500.0f);
    EXPECT_EQ(near.damages[0].kind, 5);
    EXPECT_EQ(near.damages[0].source, owner.GetEntityId());
    EXPECT_TRUE(far.damages.empty());
    EXPECT_EQ(cannon.hitPoint.z, -45.0f);
    EXPECT_EQ(Explosions(), 0) << "the damage was taken";

    // Something that takes no damage gets the explosion at the hit point.
    cannon.reloadTimer = 0.0f;
    auto* wall = krAddToScene(*scene, std::make_unique<CannonTestWall>());
    // Category 0x1 is inside the ray's collide bits 0x5. The muzzle at x = 100 puts only the wall
    // ahead.
    PutBox({100.0f, 0.0f, -30.0f, 0.0f}, {5.0f, 5.0f, 5.0f, 0.0f}, wall, 0x1);
    Fire({100.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Explosions(), 1);
}

TEST_F(TankCannonTest, ItsShellLeavesItsOwnCarAndNoReceiverCountsAsNothing)
{
    ProjectileTestParty& target = AddParty(0);
    // The owner's box encloses the muzzle, so the ray starts inside the cannon's own car.
    PutBox({}, {5.0f, 5.0f, 5.0f, 0.0f}, &owner);
    PutBox({0.0f, 0.0f, -40.0f, 0.0f}, {5.0f, 5.0f, 5.0f, 0.0f}, &target);
    Fire();
    EXPECT_TRUE(owner.damages.empty()) << "the turret sits inside its car";
    EXPECT_EQ(target.damages.size(), 1u);

    // Contacts straight in: the nearer wins, the first of equals stays, and one
    // without a receiver is entity 0, which shoots nothing.
    krContact contact;
    contact.otherReceiver = &target;
    // The nearest distance is reset before contacts are fed in by hand.
    cannon.hitDistance = krTankCannon::kNoHit;
    contact.depth = 30.0f;
    krSendMessage<krContact>(cannon, contact);
    contact.depth = 20.0f;
    contact.otherReceiver = nullptr;
    // Depth 20 beats 30, so this receiverless contact wins and sets hitId to 0.
    krSendMessage<krContact>(cannon, contact);
    EXPECT_EQ(cannon.hitId, 0);
    EXPECT_EQ(cannon.hitDistance, 20.0f);
    EXPECT_FALSE(contact.createJoint);
    contact.otherReceiver = &target;
    krSendMessage<krContact>(cannon, contact);
    EXPECT_EQ(cannon.hitId, 0) << "equal depth keeps the first";
}

} // namespace
