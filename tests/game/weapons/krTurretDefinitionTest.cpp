// The turret's definition from its model node: the turret's keys, the weapon
// kinds by name, each kind's keys and defaults, hostile values, and an armed
// car whose weapons all fire on flat ground.
#include "game/weapons/krBomb.h"
#include "game/weapons/krChainGun.h"
#include "game/weapons/krMine.h"
#include "game/weapons/krNewBullet.h"
#include "game/weapons/krNewRocket.h"
#include "game/weapons/krRocketWeapons.h"
#include "game/weapons/krTankCannon.h"
#include "tests/game/weapons/krTurretDefinitionRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Float factor from degrees to radians. The expected limits below multiply a key's degrees by it:
// LIMITX 30 becomes 30 * kDefinitionTestDegree for the maximum and its negation for the minimum,
// compared with exact EXPECT_EQ.
constexpr float kDefinitionTestDegree = 0.0174532924f;

// Returns the turret's weapon cast to Weapon after recording two checks: a weapon is present, and
// its class id equals Weapon::ClassId exactly, so a different kind fails rather than passing as a
// base class.
template <class Weapon> Weapon& WeaponOf(const krTurret& turret)
{
    EXPECT_NE(turret.GetWeapon(), nullptr);
    EXPECT_EQ(turret.GetWeapon()->GetClassId(), Weapon::ClassId);
    return *static_cast<Weapon*>(turret.GetWeapon());
}

TEST(TurretDefinition, TheTurretKeysGiveLimitsInRadiansAndLIMITXWinsOverMINX)
{
    ConsoleCapture console;
    // Three nodes, and turrets[0..2] follow this order. Plain has no keys. Limited has a LIMITX
    // before a conflicting MINX and a lowercase maxy. Looks has a PARENT that names Plain.
    TurretDefinitionRig rig(
        {{"Plain", {}, 0.0f, ""},
         {"Limited", {}, 0.0f, "LIMITX 30\r\nMINX -90\r\nMINY -10\r\nmaxy 20\r\nVELLIMITY 90\r\n"},
         {"Looks",
          {},
          0.0f,
          "WEAPONID 9\r\nAutoHide 2\r\nFireEffect FX\\Fire.xml\r\n"
          "FireEffectOffsetY 1.5\r\nPARENT Plain\r\n"}});
    ASSERT_EQ(rig.turrets.size(), 3u);
    const krTurret& plain = *rig.turrets[0];
    EXPECT_TRUE(plain.GetName().EqualsW(u"Plain"));
    for (int axis = 0; axis < 2; ++axis)
    {
        EXPECT_EQ(plain.minAngles[axis], 0.0f) << "no limits: it cannot turn";
        EXPECT_EQ(plain.maxAngles[axis], 0.0f);
        // With no VELLIMIT keys each axis keeps a speed limit of 1e11 degrees, converted to
        // radians like every other angle key.
        EXPECT_EQ(plain.speedLimits[axis], 1e11f * kDefinitionTestDegree);
    }
    EXPECT_TRUE(plain.explosionEffect.EqualsW(u"FX\\Turret_Explode.xml"));
    EXPECT_TRUE(plain.fireEffect.IsEmpty());
    EXPECT_EQ(plain.GetWeapon(), nullptr);
    EXPECT_EQ(plain.weaponMask, 0);

    const krTurret& limited = *rig.turrets[1];
    // LIMITX 30 sets both ends of the yaw range, to -30 and +30 degrees; the MINX -90 that follows
    // it in the keys leaves the minimum at -30.
    EXPECT_EQ(limited.minAngles[0], -30.0f * kDefinitionTestDegree);
    EXPECT_EQ(limited.maxAngles[0], 30.0f * kDefinitionTestDegree);
    EXPECT_EQ(limited.minAngles[1], -10.0f * kDefinitionTestDegree);
    EXPECT_EQ(limited.maxAngles[1], 20.0f * kDefinitionTestDegree) << "names match ignoring case";
    EXPECT_EQ(limited.speedLimits[1], 90.0f * kDefinitionTestDegree);

    const krTurret& looks = *rig.turrets[2];
    // WEAPONID is stored as the turret's weaponMask, and AutoHide 2, being nonzero, reads as true.
    EXPECT_EQ(looks.weaponMask, 9);
    EXPECT_TRUE(looks.autoHide);
    EXPECT_TRUE(looks.fireEffect.EqualsW(u"FX\\Fire.xml"));
    EXPECT_EQ(looks.fireEffectOffset.y, 1.5f);
    // PARENT names another node and resolves to that node's turret, here the first one built.
    EXPECT_EQ(looks.GetParent(), &plain);
    // None of these keys, the lowercase one included, produce a console line containing "Turret".
    EXPECT_EQ(console.Count(u"Turret"), 0);
}

TEST(TurretDefinition, WeaponKindsMatchByNameIgnoringCaseAndAnUnknownOneIsReported)
{
    ConsoleCapture console;
    // Each row names a WEAPON value and the class id the turret's weapon must have, with 0 meaning
    // no weapon; the rig builds one node per row in this order.
    struct Row
    {
        const char* weapon;
        int32_t classId;
    } const rows[] = {{"KRTANKCANNON", krTankCannon::ClassId},
                      {"KRCHAINGUN", krChainGun::ClassId},
                      {"KRROCKETLAUNCHER", krRocketLauncher::ClassId},
                      {"KRROCKET", krRocket::ClassId},
                      {"KRBOMBLAUNCHER", krBombLauncher::ClassId},
                      {"KRMINELAUNCHER", krMineLauncher::ClassId},
                      {"none", 0},
                      {"Laser", 0}};
    std::vector<TurretTestNode> nodes;
    for (const Row& row : rows)
        nodes.push_back({row.weapon, {}, 0.0f, std::string("WEAPON ") + row.weapon + "\r\n"});
    TurretDefinitionRig rig(nodes);
    ASSERT_EQ(rig.turrets.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const krMessageReceiver* weapon = rig.turrets[i]->GetWeapon();
        EXPECT_EQ(weapon ? weapon->GetClassId() : 0, rows[i].classId) << rows[i].weapon;
    }
    // Ammunition differs by kind: the cannon's turret holds 0 while the chain gun's holds -1.
    EXPECT_EQ(rig.turrets[0]->ammunition, 0) << "a cannon counts no shells";
    EXPECT_EQ(rig.turrets[1]->ammunition, -1);
    // Both "none" and "Laser" yield no weapon, but only Laser produces an "Invalid weapon" line,
    // so "none" is accepted silently.
    EXPECT_EQ(console.Count(u"Invalid weapon"), 1);
    EXPECT_EQ(console.Count(u"Invalid weapon Laser"), 1);
}

TEST(TurretDefinition, EachKindReadsItsKeysWithTheirDefaults)
{
    TurretDefinitionRig rig;
    // The sound file is put in place before Build so the chain gun's default sound finds it; the
    // expected path keeps the Audio folder.
    rig.files.Put(u"Audio\\Chaingun_Fire.WAV", "RIFF");
    rig.Build({{"Gun", {}, 0.0f, "WEAPON krChaingun\r\nSIDE 2.9\r\n"},
               {"Launcher", {}, 0.0f, "WEAPON krRocketLauncher\r\nHOMINGLIMIT 90\r\nSIDE -1.5\r\n"},
               {"Rocket", {}, 0.0f, "WEAPON krRocket\r\nTTL 4\r\nVelMult 2\r\nDestroyOnInvisible 1\r\n"},
               {"Mines", {}, 0.0f, "WEAPON krMineLauncher\r\nBASEDAMAGE 50\r\n"},
               {"Escape", {}, 0.0f, "WEAPON krChaingun\r\nWEAPONLOOP ..\\Audio\\*.WAV\r\n"}});

    // Only SIDE is set on this gun, so every other bullet value below is the kind's default; SIDE
    // 2.9 is stored as the integer 2.
    const krChainGun& gun = WeaponOf<krChainGun>(*rig.turrets[0]);
    EXPECT_EQ(gun.bulletRate, 10.0f);
    EXPECT_EQ(gun.spread, 0.001f);
    EXPECT_EQ(gun.bulletParameters.baseDamage, 2.0f);
    EXPECT_EQ(gun.bulletParameters.additionalDamage, 2.5f);
    EXPECT_EQ(gun.bulletParameters.initialSpeed, 1500.0f);
    EXPECT_EQ(gun.bulletParameters.deathSpeed, 1400.0f);
    EXPECT_EQ(gun.bulletParameters.deceleration, 50.0f);
    EXPECT_TRUE(gun.bulletParameters.meshName.EqualsW(u"Models\\Bullet.KRM"));
    EXPECT_TRUE(gun.bulletParameters.impactEffectName.EqualsW(u"FX\\BulletImpact.xml"));
    EXPECT_EQ(gun.bulletParameters.side, 2);
    ASSERT_EQ(gun.soundFiles.size(), 1u);
    EXPECT_TRUE(gun.soundFiles[0].EqualsW(u"Audio\\Chaingun_Fire.WAV")) << "the folder kept";
    // A weapon's node is the sub-mesh of its own turret: sub-mesh 0 for the first node, and
    // sub-mesh 2 for the krRocket node below.
    EXPECT_EQ(gun.node, rig.model->GetMesh()->GetSubMesh(0));

    const krRocketLauncher& launcher = WeaponOf<krRocketLauncher>(*rig.turrets[1]);
    // HOMINGLIMIT 90 is stored as a cosine, and cos(90 * degree) in float is -4.37114e-8 rather
    // than 0, hence the float comparison; SIDE -1.5 becomes -1.
    EXPECT_FLOAT_EQ(launcher.parameters.homingLimitCosine, -4.37114e-8f);
    EXPECT_EQ(launcher.parameters.side, -1);
    EXPECT_EQ(launcher.parameters.rechargeTime, 0.25f);
    EXPECT_EQ(launcher.parameters.maximumVelocity, 11500.0f);
    EXPECT_TRUE(launcher.modelName.EqualsW(u"Models\\Rocket.KRM"));
    EXPECT_TRUE(launcher.parameters.loopSoundName.EqualsW(u"Rocket_Loop.WAV"));
    EXPECT_TRUE(launcher.parameters.explosionName.EqualsW(u"Fx\\Explosion.xml"));

    const krRocket& rocket = WeaponOf<krRocket>(*rig.turrets[2]);
    EXPECT_EQ(rocket.parameters.rechargeTime, 1.0f);
    EXPECT_EQ(rocket.parameters.lifetime, 4.0f);
    EXPECT_EQ(rocket.parameters.velocityMultiplier, 2.0f);
    EXPECT_TRUE(rocket.parameters.destroyOnInvisible);
    EXPECT_EQ(rocket.node, rig.model->GetMesh()->GetSubMesh(2));

    const krMineLauncher& mines = WeaponOf<krMineLauncher>(*rig.turrets[3]);
    EXPECT_EQ(mines.baseDamage, 50.0f);
    EXPECT_TRUE(mines.modelName.EqualsW(u"Models\\Mine.KRM"));

    EXPECT_TRUE(WeaponOf<krChainGun>(*rig.turrets[4]).soundFiles.empty()) << "a pattern leaving the data";
}

// Each row arms a car, which fires every step for a second and is taken down:
// a console line or the defaults, never a crash, a hang or a limit that is no
// number.
TEST(TurretDefinition, HostileKeysGiveAConsoleLineOrDefaults)
{
    // Each row gets its own console capture and its own rig inside an inner block, so the rig's
    // teardown runs before the console lines are counted.
    for (const TurretHostileKeys& row : kTurretHostileKeys)
    {
        ConsoleCapture console;
        {
            TurretDefinitionRig rig(TurretKeysNodes(row.keys));
            // 60 steps of 1/60 s make one simulated second; each Step(true) sends a fire request
            // with mask 0 to every turret.
            for (int step = 0; step < 60; ++step)
                rig.Step(true);
            for (const krTurret* turret : rig.turrets)
                for (int axis = 0; axis < 2; ++axis)
                {
                    // Limits are checked only for NaN, so an infinite limit passes, while yaw and
                    // pitch must be finite.
                    EXPECT_FALSE(std::isnan(turret->minAngles[axis])) << row.keys;
                    EXPECT_FALSE(std::isnan(turret->maxAngles[axis])) << row.keys;
                    EXPECT_FALSE(std::isnan(turret->speedLimits[axis])) << row.keys;
                    EXPECT_TRUE(std::isfinite(turret->yaw) && std::isfinite(turret->pitch)) << row.keys;
                }
        }
        // A row without a line passes on the absence of NaN and of a crash alone. A row with one
        // needs at least one matching console line, whether from building, stepping or teardown.
        if (row.line)
        {
            EXPECT_GE(console.Count(row.line), 1) << row.keys;
        }
    }
}

// A car with every kind on flat ground under the physics: masks 1, 2 and 8
// fire bullets, rockets, mines and bombs, and the scene takes it all down.
TEST(TurretDefinition, ACarWithEveryKindFiresOnFlatGround)
{
    TurretDefinitionRig rig(ArmedCarNodes());
    // Mask 1 reaches only Base (WEAPONID 1); bullets are counted after one more step without
    // firing.
    rig.Step(true, 1);
    rig.Step(false);
    EXPECT_GT(rig.Count(krNewBullet::ClassId), 0);
    // Mask 2 reaches Pod and Single, one rocket each, so exactly 2 krNewRocket entities exist.
    rig.Step(true, 2);
    EXPECT_EQ(rig.Count(krNewRocket::ClassId), 2);
    // Mask 8 reaches Layer and Dropper. The Cannon has no WEAPONID and is reached by none of masks
    // 1, 2 or 8.
    rig.Step(true, 8);
    EXPECT_EQ(rig.Count(krMine::ClassId), 1);
    EXPECT_EQ(rig.Count(krBomb::ClassId), 1);
    EXPECT_TRUE(rig.model->GetMesh()->GetSubMesh(5)->hidden) << "the cannon's node: no shells";

    std::vector<krMessageReceiver*> found;
    rig.scene->FindAllEntitiesOfClass(found, krMine::ClassId);
    const krMine& mine = *static_cast<krMine*>(found.at(0));
    // 90 steps make 1.5 s under a gravity of -196.2, time for the mine to come to rest and for the
    // bomb, dropped from y 30, to reach the ground.
    for (int step = 0; step < 90; ++step)
        rig.Step(false);
    EXPECT_NEAR(mine.sphere.GetPosition().y, krMine::kRadius, 0.2f) << "lying on the ground";
    EXPECT_LT(mine.body.GetLinearVelocity().Length(), 1.0f);
    EXPECT_EQ(rig.Count(krBomb::ClassId), 0) << "the bomb met the ground";
}

} // namespace
