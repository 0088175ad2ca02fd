// The bullet: its ray and flight, its damage from the contact position, what
// its contacts do, and its ray against boxes in a physics world.
#include "engine/core/math/krRandom.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/fx/particles/krDecalContainer.h"
#include "game/weapons/krNewBullet.h"
#include "game/weapons/krNewRocket.h"
#include "game/weapons/krWeaponTargets.h"
#include "tests/game/weapons/krProjectileTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

constexpr float kBulletTestStep = 1.0f / 60.0f;

class BulletTest : public ProjectileTest
{
protected:
    BulletTest()
    {
        // Named effects, so a contact's effect can be counted by file.
        parameters.impactEffectName = krString(u"FX\\Impact.xml");
        parameters.damageImpactEffectName = krString(u"FX\\DamageImpact.xml");
    }

    krNewBullet& Fire(const krVertex& from, const krVertex& direction)
    {
        // The bullet is returned by reference and handed to the scene, which keeps it alive for
        // the test.
        std::unique_ptr<krNewBullet> made =
            krNewBullet::Create(game, from, direction, owner.GetEntityId(), parameters);
        krNewBullet& bullet = *made;
        scene->AddLocalEntity(std::move(made));
        return bullet;
    }

    int32_t Effects(const char16_t* file) const
    {
        std::vector<krMessageReceiver*> found;
        scene->FindAllEntitiesOfClass(found, krEffectSystem::ClassId);
        int32_t count = 0;
        for (krMessageReceiver* entity : found)
            count += static_cast<krEffectSystem*>(entity)->GetFileName().EqualsW(file) ? 1 : 0;
        return count;
    }

    krBulletParams parameters;
    ProjectileTestParty& owner = AddParty(std::nullopt);
};

TEST_F(BulletTest, ItStretchesItsRayOverEachStepAndGoesInUpdate120WithoutAWord)
{
    ProjectileTestParty& bystander = AddParty(0);
    krNewBullet& bullet = Fire({0.0f, 10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f, 0.0f});
    const int32_t id = bullet.GetEntityId();
    // The direction given has length 2.
    EXPECT_FLOAT_EQ(bullet.ray.GetLength(), 17250.0f);
    EXPECT_EQ(bullet.ray.GetCategoryBits(), 0xa0u);
    EXPECT_EQ(bullet.ray.GetCollideBits(), 0x404u);
    // The ray stays out of the world's pass; the bullet tests it itself.
    EXPECT_FALSE(bullet.ray.IsEnabled()) << "out of the world's own pass";
    Step(bullet, kBulletTestStep);
    // After one 1/60 s step the ray covers that step's travel, 143.75.
    EXPECT_FLOAT_EQ(bullet.ray.GetLength(), 143.75f);
    krVertex start, direction;
    bullet.ray.Get(start, direction);
    EXPECT_NEAR(start.z, 143.75f, 0.3f) << "the next stretch begins where this one ended";
    int update = 1;
    while (scene->GetEntity(id) && update < 200)
        Step(*scene->GetEntity(id), kBulletTestStep), ++update;
    EXPECT_EQ(update, 120);
    // Nothing was hit, so no party was asked about a hit or damaged.
    EXPECT_EQ(bystander.asked, 0);
    EXPECT_TRUE(bystander.damages.empty());
}

TEST_F(BulletTest, DamageFollowsTheContactPositionAndTheSpeed)
{
    krNewBullet& bullet = Fire({}, {0.0f, 0.0f, 1.0f, 0.0f});
    struct Row
    {
        krVertex position;
        float u;
        float damage;
    } const rows[] = {
        {{1.0f, 2.0f, 3.0f, 0.0f}, 0.2414937f, 2.603734f},
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0.2360680f, 2.590170f},
        {{10.5f, 0.0f, 0.0f, 0.0f}, 0.2786987f, 2.696747f},
        {{100.0f, -20.0f, 35.25f, 0.0f}, 0.7479534f, 3.869883f},
        // Squared lengths no integer holds count as 0.
        {{std::numeric_limits<float>::infinity(), 0.0f, 0.0f, 0.0f}, 0.2360680f, 2.590170f},
        {{4e18f, 0.0f, 0.0f, 0.0f}, 0.2360680f, 2.590170f},
    };
    for (const Row& row : rows)
    {
        // The same position always gives the same u, so damage repeats for a repeated hit point.
        EXPECT_NEAR(PositionRandom(row.position), row.u, 1e-6f) << row.position.x;
        EXPECT_NEAR(bullet.DamageAt(row.position), row.damage, 1e-5f) << row.position.x;
    }
    bullet.speed = 1400.0f;
    // Damage scales with the speed against 1500: 2.603734 × 1400 / 1500 = 2.430152.
    EXPECT_NEAR(bullet.DamageAt(rows[0].position), 2.603734f * 1400.0f / 1500.0f, 1e-5f);

    // A bullet of initial speed 0 deals nothing, and one that never slows
    // goes after 10 s.
    parameters.initialSpeed = 0.0f;
    EXPECT_EQ(Fire({}, {0.0f, 0.0f, 1.0f, 0.0f}).DamageAt(rows[0].position), 0.0f);
    parameters.initialSpeed = 1500.0f;
    parameters.deceleration = 0.0f;
    const int32_t id = Fire({}, {0.0f, 0.0f, 1.0f, 0.0f}).GetEntityId();
    // With no deceleration the bullet lives for ten 1 s updates and is gone after the eleventh.
    for (int second = 0; second < 10; ++second)
        Step(*scene->GetEntity(id), 1.0f);
    ASSERT_NE(scene->GetEntity(id), nullptr);
    Step(*scene->GetEntity(id), 1.0f);
    EXPECT_EQ(scene->GetEntity(id), nullptr);
}

TEST_F(BulletTest, ContactsOfOwnerSideRocketGroundAndCarAsOneTable)
{
    krBoxGeometry shape{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    shape.SetCategoryBits(0x1);
    krBoxGeometry body{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    body.SetCategoryBits(0x204);
    krRocketParams launcher;
    launcher.launcherId = 91;
    launcher.lifetime = 10.0f;
    // The rocket's parameters are registered under launcher id 91 only for as long as SpawnRocket
    // runs.
    RegisterRocketParams(game, &launcher);
    std::unique_ptr<krNewRocket> made =
        SpawnRocket(game, {}, krQuaternion::Identity, 0.0f, {}, 0, 0, 10.0f, 91, 0);
    krNewRocket* rocket = made.get();
    UnregisterRocketParams(game, &launcher);
    scene->AddLocalEntity(std::move(made));
    ProjectileTestParty& friendly = AddParty(1);
    ProjectileTestParty& car = AddParty(0);
    ProjectileTestHitParty& tank = AddParty<ProjectileTestHitParty>(2);
    struct Row
    {
        const char* what;
        krGeometry* geometry;
        krMessageReceiver* receiver;
        bool spent;
        const char16_t* effect;
    } const rows[] = {
        {"owner", &shape, &owner, false, nullptr},
        {"own side", &shape, &friendly, false, nullptr},
        {"rocket", &rocket->box, rocket, false, nullptr},
        {"ground without a receiver", &shape, nullptr, true, u"FX\\Impact.xml"},
        {"car: plain damage", &body, &car, true, u"FX\\DamageImpact.xml"},
        {"tank: the exact hit only", &shape, &tank, true, u"FX\\Impact.xml"},
    };
    for (const Row& row : rows)
    {
        krNewBullet& bullet = Fire({}, {0.0f, 0.0f, 1.0f, 0.0f});
        krContact contact;
        contact.geometry = &bullet.ray;
        contact.otherGeometry = row.geometry;
        contact.receiver = &bullet;
        contact.otherReceiver = row.receiver;
        contact.position = {1.0f, 2.0f, 3.0f, 0.0f};
        contact.normal = {0.0f, 1.0f, 0.0f, 0.0f};
        // Both flags start set, so the handler's clearing shows. createJoint is cleared for every
        // row, and keepOffering only where the bullet is spent.
        contact.createJoint = contact.keepOffering = true;
        // Counted before the contact, so the +1 below belongs to this row.
        const int32_t effects = row.effect ? Effects(row.effect) : 0;
        krSendMessage<krContact>(bullet, contact);
        EXPECT_FALSE(contact.createJoint) << row.what;
        EXPECT_EQ(contact.keepOffering, !row.spent) << row.what;
        EXPECT_EQ(bullet.dead, row.spent) << row.what;
        if (row.effect)
        {
            EXPECT_EQ(Effects(row.effect), effects + 1) << row.what;
        }
    }
    EXPECT_TRUE(rocket->explodeRequested);
    EXPECT_EQ(rocket->hitId, 0);
    EXPECT_TRUE(friendly.damages.empty());
    EXPECT_TRUE(owner.damages.empty());
    ASSERT_EQ(car.damages.size(), 1u);
    // The damage at (1, 2, 3) matches the first row of the damage table.
    EXPECT_NEAR(car.damages[0].amount, 2.603734f, 1e-5f);
    EXPECT_EQ(car.damages[0].kind, 3);
    EXPECT_EQ(car.damages[0].source, owner.GetEntityId());
    EXPECT_EQ(car.damages[0].hitGeometry, &body);
    EXPECT_TRUE(tank.damages.empty());
    ASSERT_EQ(tank.extended.size(), 1u);
    EXPECT_EQ(tank.extended[0].hitNormal.y, 1.0f);
    EXPECT_EQ(tank.extended[0].damage.reserved, -1);
}

// The roll of a bullet decal is drawn only while a "Bullet" decal container
// is there: a hit without one leaves the random sequence where it was.
TEST_F(BulletTest, TheDecalRollIsDrawnOnlyWithTheBulletDecals)
{
    SeedRandom(11);
    const int32_t first = RandomInt();
    const int32_t second = RandomInt();
    krBoxGeometry ground{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    ground.SetCategoryBits(0x1);
    krDecalContainer decals(game);
    krContainerTable& table = *krContainerRegistry<krDecalContainer>::TableOf(game);
    // Containers are looked up by the hash of the upper-case name.
    const uint32_t key = krString(u"BULLET").Hash();
    for (const bool present : {false, true})
    {
        if (present) table.Enter(krDecalContainer::ClassId, key, &decals);
        krNewBullet& bullet = Fire({}, {0.0f, 0.0f, 1.0f, 0.0f});
        krContact contact;
        contact.geometry = &bullet.ray;
        contact.otherGeometry = &ground;
        contact.receiver = &bullet;
        contact.position = {1.0f, 2.0f, 3.0f, 0.0f};
        contact.normal = {0.0f, 1.0f, 0.0f, 0.0f};
        // Reseeded just before the hit, so only that hit's draws move the sequence.
        SeedRandom(11);
        krSendMessage<krContact>(bullet, contact);
        EXPECT_TRUE(bullet.dead);
        // With the container present, the hit draws exactly one number, and the next draw is the
        // second of the seeded run.
        EXPECT_EQ(RandomInt(), present ? second : first) << present;
    }
    // Unregistered so the table does not keep a pointer to the local container.
    table.Leave(krDecalContainer::ClassId, key);
}

TEST_F(BulletTest, ItsRayHitsABoxAheadButNotOneItStartsIn)
{
    ProjectileTestParty& car = AddParty(0);
    // Both boxes carry the car party as receiver, so any damage shows up as one list entry.
    krBoxGeometry ahead{krVertex{5.0f, 5.0f, 5.0f, 0.0f}};
    krBoxGeometry around{krVertex{5.0f, 5.0f, 5.0f, 0.0f}};
    for (krBoxGeometry* box : {&ahead, &around})
    {
        box->SetCategoryBits(0x4);
        box->receiver = &car;
    }
    ahead.SetPosition({0.0f, 0.0f, 100.0f, 0.0f});
    // The box around the start of the first bullet, which fires from z = -500.
    around.SetPosition({0.0f, 0.0f, -500.0f, 0.0f});
    physics.AddGeometry(&ahead);
    physics.AddGeometry(&around);
    krNewBullet& inside = Fire({0.0f, 0.0f, -500.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f});
    Step(inside, kBulletTestStep);
    EXPECT_FALSE(inside.dead) << "a box around its start shows only back faces";
    krNewBullet& bullet = Fire({}, {0.0f, 0.0f, 1.0f, 0.0f});
    Step(bullet, kBulletTestStep);
    // The ray hits the near face of the box ahead, at z = 95, within its first update.
    EXPECT_TRUE(bullet.dead);
    ASSERT_EQ(car.damages.size(), 1u);
    // Removed before the locals go out of scope, so the world keeps no pointer to them.
    physics.RemoveGeometry(&ahead);
    physics.RemoveGeometry(&around);
}

} // namespace
