// Projectiles against a car built from its files, standing on the ground of
// the physics world: a bullet's ray and a rocket's box from above and a
// mine's sphere dropped onto it meet its chassis in the world's own passes,
// and the force field of an explosion's effect reaches it; each takes its
// health down by the car's own rules.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMesh.h"
#include "game/forcefields/krFieldEffectParts.h"
#include "game/fx/core/krNewExplosion.h"
#include "game/weapons/krMine.h"
#include "game/weapons/krNewBullet.h"
#include "game/weapons/krNewRocket.h"
#include "game/weapons/krRocketParams.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/support/krTestWorldDoor.h"
#include "tools/mesh/MeshWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
constexpr float kHitStep = 1.0f / 60.0f;
// The shooters' side: the car answers none, which is side 0.
constexpr int32_t kShooterSide = 7;
// The chassis is a flat box: what flies at it comes from above. A quarter
// turn about x takes a rocket's nose (+z) down.
const krQuaternion kNoseDown{0.70710677f, 0.0f, 0.0f, 0.70710677f};

// A rig of its own for each projectile.
struct ProjectileHitRig
{
    ProjectileHitRig()
    {
        RegisterFieldEffectParts();
        rig.scene->SetSceneReceiver(&door);
        // As a single-player game counts damage: in full.
        rig.game.options.damageMultiplier = 1.0f;
        const std::vector<uint8_t> rocket = meshfile::WriteMesh(meshfile::PiecesMesh(
            {{"ROCKET_tube", {0.0f, 0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.8f, 0.0f}}}, "Default.KRS"));
        rig.files.Put(u"Models\\Rocket.KRM", std::string(rocket.begin(), rocket.end()));
        // The explosion's field reaches 10 units and deals 900 to what it touches.
        rig.files.Put(u"FX\\Blast.xml",
                      R"(<Effect><ForceField Start="0" TTL="0.5" MinRadius="10" MaxRadius="10"
            Impulse="1"><AbsForce y="10"/><Damage Amount="900"/></ForceField></Effect>)");
        rig.files.Put(u"FX\\Quiet.xml", "<Effect/>");
    }
    ~ProjectileHitRig()
    {
        if (launcher.mesh) UnregisterRocketParams(rig.game, &launcher);
        rig.scene.reset();
        rig.sceneCars.clear();
    }

    // The demo's car on the ground at the origin, settled.
    krNewCar& Target()
    {
        krNewCar& car = rig.AddSceneCar({0.0f, 0.7f, 0.0f, 0.0f});
        Steps(30);
        return car;
    }

    // The frames as the game makes them, for every entity of the scene.
    void Steps(int32_t count)
    {
        for (int32_t n = 0; n < count; ++n)
        {
            krUpdateData update{{kHitStep, 1.0f / kHitStep, 1}, n};
            rig.scene->Broadcast<krUpdate>(update);
            rig.game.world.Collide();
            krStepData step{kHitStep, 1.0f / kHitStep, 1};
            rig.scene->Broadcast<krPreStepUpdate>(step);
            rig.game.world.Step(kHitStep);
            rig.scene->Broadcast<krPostUpdate>(step);
            rig.game.world.SendContactForces();
        }
    }

    DrivingRig rig;
    TestWorldDoor door{&rig.game.world};
    std::unique_ptr<krMesh> rocketModel;
    krRocketParams launcher;
};

TEST(CarProjectileHits, EachProjectileTakesTheCarsHealthDown)
{
    struct Row
    {
        const char* name;
        // Puts the projectile into the scene, aimed at the car or on it.
        std::function<void(ProjectileHitRig&, const krVertex& chassis)> fire;
    };
    const Row rows[] = {
        {"a bullet's ray",
         [](ProjectileHitRig& t, const krVertex& at)
         {
             krBulletParams bullet;
             bullet.baseDamage = 900.0f;
             bullet.additionalDamage = 0.0f;
             bullet.deathSpeed = 0.0f;
             bullet.side = kShooterSide;
             bullet.meshName = krString();
             bullet.impactEffectName = bullet.damageImpactEffectName = krString(u"FX\\Quiet.xml");
             t.rig.scene->AddLocalEntity(krNewBullet::Create(t.rig.game, {at.x, at.y + 30.0f, at.z, 0.0f},
                                                             {0.0f, -1.0f, 0.0f, 0.0f}, 0, bullet));
         }},
        {"a rocket's box",
         [](ProjectileHitRig& t, const krVertex& at)
         {
             t.rocketModel = std::make_unique<krMesh>(krString(u"Models\\Rocket.KRM"));
             t.launcher.mesh = t.rocketModel.get();
             t.launcher.launcherId = 77;
             t.launcher.maximumVelocity = 200.0f;
             t.launcher.baseDamage = 900.0f;
             t.launcher.lifetime = 10.0f;
             t.launcher.side = kShooterSide;
             t.launcher.explosionName = krString(u"FX\\Quiet.xml");
             RegisterRocketParams(t.rig.game, &t.launcher);
             t.rig.scene->AddLocalEntity(SpawnRocket(t.rig.game, {at.x, at.y + 20.0f, at.z, 0.0f}, kNoseDown,
                                                     200.0f, {0.0f, -1.0f, 0.0f, 0.0f}, 0, 0, 10.0f, 77, 0));
         }},
        {"a mine's sphere",
         [](ProjectileHitRig& t, const krVertex& at)
         {
             // Dropped onto the car's roof.
             std::unique_ptr<krMine> mine =
                 krMine::Create(t.rig.game, krString(), {at.x, at.y + 2.0f, at.z, 0.0f}, {}, 0, 5.0f);
             mine->damage = 900.0f;
             mine->explosionName = krString(u"FX\\Quiet.xml");
             t.rig.scene->AddLocalEntity(std::move(mine));
         }},
        {"an explosion's force field",
         [](ProjectileHitRig& t, const krVertex& at)
         {
             t.rig.scene->AddLocalEntity(std::make_unique<krNewExplosion>(
                 t.rig.game, krVertex{at.x, at.y, at.z + 3.0f, 0.0f}, 0, 0, krString(u"FX\\Blast.xml")));
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ProjectileHitRig t;
        krNewCar& car = t.Target();
        const float full = car.Settings()->HP;
        ASSERT_EQ(car.Condition().Health(), full);
        row.fire(t, car.Body().GetPosition());
        for (int32_t frame = 0; frame < 240 && car.Condition().Health() == full; ++frame)
            t.Steps(1);
        // 900 is far more than an unforced hit may take: a third of it, at most 200.
        EXPECT_FLOAT_EQ(car.Condition().Health(), full - 200.0f);
    }
}

} // namespace
