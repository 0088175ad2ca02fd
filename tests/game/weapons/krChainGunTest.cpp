// The chain gun: how many bullets a held trigger fires and when, where they
// go, the barrel spin, the flash, the answer to its turret, the direct damage
// and its sounds.
#include "game/weapons/krChainGun.h"
#include "engine/core/math/krRandom.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/weapons/krNewBullet.h"
#include "tests/engine/mesh/MeshTestVideo.h"
#include "tests/game/weapons/krProjectileTestRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krRecordingAudio.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Each test gets a chain gun whose owner is a party with no side. Zero spread keeps the bullet
// directions checked below tight. The gun is handed to the scene, which owns it from then on.
class ChainGunTest : public ProjectileTest
{
protected:
    ChainGunTest()
    {
        gun.owner = &owner;
        gun.spread = 0.0f;
        scene->AddLocalEntity(std::move(gunOwned));
    }

    // A fire request from the muzzle; the gun's answer.
    uint8_t Fire(const krVertex& muzzle = {}, const krQuaternion& rotation = krQuaternion::Identity)
    {
        // The fired field is read after the message returns, so it carries whatever the gun wrote
        // into the record while handling the request.
        krTurretFireData fire = WeaponTestFireRecord(muzzle, rotation);
        krSendMessage<krTurretFire>(gun, fire);
        return fire.fired;
    }

    std::vector<krNewBullet*> Bullets() const
    {
        std::vector<krMessageReceiver*> found;
        // Every krNewBullet in the scene is counted, whichever gun made it, so callers compare
        // counts before and after.
        scene->FindAllEntitiesOfClass(found, krNewBullet::ClassId);
        std::vector<krNewBullet*> bullets;
        for (krMessageReceiver* entity : found)
            bullets.push_back(static_cast<krNewBullet*>(entity));
        return bullets;
    }

    // Bullets fired by one held step.
    int32_t HeldStep(float dt)
    {
        const size_t before = Bullets().size();
        // The request alone fires nothing; the bullets appear during the update step, as the
        // lagging-answer test below shows.
        Fire();
        Step(gun, dt);
        return int32_t(Bullets().size() - before);
    }

    ProjectileTestParty& owner = AddParty(std::nullopt);
    // Handed to the scene, which ends it.
    std::unique_ptr<krChainGun> gunOwned = std::make_unique<krChainGun>(game);
    // This reference must stay declared after gunOwned because it dereferences it. It refers to
    // the gun, not to the pointer, so it stays valid after the constructor moves gunOwned into the
    // scene.
    krChainGun& gun = *gunOwned;
};

TEST_F(ChainGunTest, TheTimerCarriesItsRemainderAndLongStepsFireSeveralBullets)
{
    gun.bulletRate = 4.0f;
    // At 4 bullets a second the period is 0.25 s. The first step fires at once. The leftover 0.125
    // s then blocks the next 0.125 s step, and the pattern repeats as 1, 0, 1, 0, 1.
    for (int expected : {1, 0, 1, 0, 1})
        EXPECT_EQ(HeldStep(0.125f), expected);

    // A pause drains the timer: the next request fires at once.
    for (int step = 0; step < 4; ++step)
        Step(gun, 0.125f);
    // Four idle steps take the timer to exactly 0 and no lower, so idle time is not banked as
    // extra shots.
    EXPECT_EQ(gun.fireTimer, 0.0f);
    gun.bulletRate = 10.0f;
    // At 10 a second the period is 0.1 s. In a 0.25 s step, shots go at 0, 0.1 and 0.2, which is
    // three, and 0.3 - 0.25 = 0.05 is left on the timer.
    EXPECT_EQ(HeldStep(0.25f), 3);
    EXPECT_NEAR(gun.fireTimer, 0.05f, 1e-6f);

    // A rate no step can hold fires 64, and one not above 0 nothing.
    gun.fireTimer = 0.0f;
    gun.bulletRate = 1e9f;
    EXPECT_EQ(HeldStep(1.0f), krChainGun::kMostBulletsPerStep);
    // The capture is opened before the two bad rates, and only one BPS message is expected for
    // both of them.
    ConsoleCapture console;
    gun.bulletRate = 0.0f;
    EXPECT_EQ(HeldStep(1.0f), 0);
    gun.bulletRate = -1.0f;
    EXPECT_EQ(HeldStep(1.0f), 0);
    EXPECT_EQ(console.Count(u"BPS"), 1);
}

TEST_F(ChainGunTest, BulletsLeaveAlongTheTurretsZAxisAndTheBarrelsSpin)
{
    // A quarter turn about Y: local +Z becomes world +X.
    const float half = 0.25f * 3.1415927f;
    // Half of 90 degrees gives the quaternion (0, sin 45°, 0, cos 45°), a quarter turn about Y.
    Fire({3.0f, 4.0f, 5.0f, 0.0f}, {0.0f, std::sin(half), 0.0f, std::cos(half)});
    Step(gun, 0.1f);
    const std::vector<krNewBullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    krVertex start, direction;
    bullets[0]->ray.Get(start, direction);
    EXPECT_NEAR(direction.x, 1.0f, 2e-3f);
    EXPECT_NEAR(direction.z, 0.0f, 1e-5f);
    EXPECT_EQ(bullets[0]->ownerId, owner.GetEntityId());
    // A single 0.1 s step of firing leaves the barrel at this angle.
    EXPECT_NEAR(gun.barrelAngle, 12.0951317f, 1e-4f);

    gun.barrelAngle = 3.1415927f;
    krOrientationData answer{};
    // With barrelAngle set to π, the answer's z is 1 and w is 0. That is the quaternion of a half
    // turn about Z, so the orientation follows the barrel's spin.
    krSendMessage<krOrientation>(gun, answer);
    EXPECT_NEAR(answer.orientation.z, 1.0f, 1e-6f);
    EXPECT_NEAR(answer.orientation.w, 0.0f, 1e-6f);
}

TEST_F(ChainGunTest, TheFiredAnswerLagsOneStepAndTwoRequestsFireOnceFromTheSecond)
{
    // Both requests answer 0 because nothing has fired yet. The step then fires once, from the
    // second muzzle (x = 2), so a later request in the same step replaces an earlier one.
    EXPECT_EQ(Fire({1.0f, 0.0f, 0.0f, 0.0f}), 0);
    EXPECT_EQ(Fire({2.0f, 0.0f, 0.0f, 0.0f}), 0);
    Step(gun, 0.01f);
    const std::vector<krNewBullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    krVertex start, direction;
    bullets[0]->ray.Get(start, direction);
    EXPECT_EQ(start.x, 2.0f);
    EXPECT_EQ(Fire(), 1) << "the shot of the step before";
    // The previous step's shot is reported only once; a second request with no step in between
    // answers 0.
    EXPECT_EQ(Fire(), 0);
}

TEST_F(ChainGunTest, DirectDamageGoesOnlyToTargetsOfAnotherSide)
{
    // The side field is left as sent, which the rows treat as side 0.
    ProjectileTestParty& car = AddParty(std::nullopt); // answers side 0
    ProjectileTestParty& turret = AddParty(1);
    ProjectileTestMute& silent = AddMute();
    struct Row
    {
        const char* what;
        int32_t target;
        float direct;
        size_t damages;
    } const rows[] = {
        {"0.1 is not above 0.1", car.GetEntityId(), 0.1f, 0},
        {"a car of side 0", car.GetEntityId(), 0.2f, 1},
        {"a turret of the gun's side", turret.GetEntityId(), 0.2f, 0},
        {"a silent target counts as an enemy", silent.GetEntityId(), 0.2f, 1},
        {"no entity", 999, 0.2f, 0},
    };
    // The multiplier is set high so the row checks can show it is not applied to direct damage:
    // the car gets 0.2, not 1.0.
    gun.bulletParameters.damageMultiplier = 5.0f;
    for (const Row& row : rows)
    {
        krTurretTargetData target{row.target, 0};
        krSendMessage<krTurretTarget>(gun, target);
        gun.bulletParameters.directDamage = row.direct;
        const size_t before = car.damages.size() + turret.damages.size() + silent.damages.size();
        // Clearing the timer lets every row's held step fire exactly one bullet.
        gun.fireTimer = 0.0f;
        HeldStep(0.01f);
        // The damage counts of all three parties are summed, so a row also fails if the damage
        // lands on the wrong target.
        EXPECT_EQ(car.damages.size() + turret.damages.size() + silent.damages.size() - before, row.damages)
            << row.what;
    }
    ASSERT_EQ(car.damages.size(), 1u);
    EXPECT_FLOAT_EQ(car.damages[0].amount, 0.2f) << "not multiplied";
    EXPECT_EQ(car.damages[0].kind, 2);
    EXPECT_EQ(car.damages[0].source, owner.GetEntityId());
    EXPECT_EQ(car.damages[0].reserved, 0);
}

TEST_F(ChainGunTest, TheFlashIsLitInFiringStepsAndSoundsLoadOnce)
{
    // The mesh is written into memory with one piece named Gun. Every non-null shader from the
    // first sub-mesh's batch levels is collected, so the flash can be read from the first of them.
    PutPieces(u"Turret.KRM", {{"Gun", {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}}});
    MeshTestVideo video;
    krMesh model(&video, krString(u"Turret.KRM"), krString(), 1);
    std::vector<krShader*> blocks;
    krSubMesh* node = model.GetSubMesh(0);
    for (const krMeshBatch& batch : node->batches)
        for (krShader* block : batch.levels)
            if (block) blocks.push_back(block);
    ASSERT_FALSE(blocks.empty());

    // The engine takes ownership of the recording audio; the raw pointer is kept only to watch it.
    auto* audio = new krRecordingAudio;
    krEngine::Global().Init(nullptr, std::unique_ptr<krAudio>(audio), nullptr);
    auto secondOwned = std::make_unique<krChainGun>(game);
    auto* second = secondOwned.get();
    second->node = node;
    second->soundFiles = {krString(u"Gun1.WAV"), krString(u"Gun2.WAV")};
    scene->AddLocalEntity(std::move(secondOwned));
    // Taking the gun out and adding it again makes it enter a scene a second time, yet sounds
    // still holds two entries, one per file.
    scene->AddLocalEntity(scene->TakeEntity(second, true));
    EXPECT_EQ(second->sounds.size(), 2u);

    const auto flash = [&]
    {
        krShaderParamEntry* entry = nullptr;
        EXPECT_TRUE(blocks[0]->FindById(krShaderParams::IdOf(krString(u"AlphaFader")), &entry));
        // Reads the AlphaFader parameter of the first shader, or -1 when that parameter is absent.
        return entry ? entry->GetFloat() : -1.0f;
    };
    krTurretFireData fire;
    krSendMessage<krTurretFire>(*second, fire);
    Step(*second, 0.01f);
    EXPECT_EQ(flash(), 1.0f);
    Step(*second, 0.01f);
    // The second step has no request, so the flash parameter falls back to 0.
    EXPECT_EQ(flash(), 0.0f);

    // Releasing the gun and the engine's devices undoes the Init above.
    second->Release(false);
    krEngine::Global().ReleaseDevices();
}

} // namespace
