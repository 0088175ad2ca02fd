// The turret's turn toward its aim: the worked steps, the limits, the switch,
// the target's lead, stacked turrets and the pose taken on scene entry.
#include "tests/game/weapons/krTurretTestRig.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

constexpr float kDegree = kTurretTestDegree;

krVertex TurretAimingYawDirection(float degrees)
{
    return {std::sin(degrees * kDegree), 0.0f, std::cos(degrees * kDegree), 0.0f};
}

class TurretAiming : public TurretTest
{
protected:
    krTurret& One()
    {
        model = AddModel({{"Gun", {0.0f, 1.0f, 0.0f, 0.0f}}});
        return *TurretsOf(*model)[0];
    }
    krAdvancedMesh* model = nullptr;
};

TEST(krTurretAngles, TheWorkedStepsWrapTheShortWayAndKeepToTheSpeed)
{
    // 170 to -170 degrees with no speed limit: +20.00002, ending past the wrap.
    const float from = 170.0f * kDegree;
    const float to = StepTurretAngle(from, -170.0f * kDegree, krTurret::kDefaultSpeedLimit / 60.0f);
    EXPECT_NEAR(to / kDegree, -169.99999f, 2e-5f);
    EXPECT_NEAR((to + 6.2831855f - from) / kDegree, 20.00002f, 2e-5f);
    // 90 degrees a second for half a second, 120 degrees away: 45 degrees.
    EXPECT_NEAR(StepTurretAngle(0.0f, 120.0f * kDegree, 90.0f * kDegree * 0.5f) / kDegree, 45.0f, 1e-4f);
    EXPECT_NEAR(StepTurretAngle(0.0f, -120.0f * kDegree, 90.0f * kDegree * 0.5f) / kDegree, -45.0f, 1e-4f);
    // Far or broken angles from a definition end in the range, never in a long wrap.
    for (const float wanted : {1e30f, -1e30f, std::numeric_limits<float>::infinity()})
    {
        const float angle = StepTurretAngle(0.0f, wanted, 1e30f);
        EXPECT_TRUE(angle >= -3.1415927f && angle <= 3.1415927f) << wanted;
    }
    EXPECT_EQ(StepTurretAngle(0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN()), 0.5f);
    // Coinciding points aim down the -Z axis.
    const krVertex p{1.0f, 2.0f, 3.0f, 0.0f};
    EXPECT_EQ(TurretDirection(p, p).z, -1.0f);
}

TEST_F(TurretAiming, ATurretTurnsWithinItsLimitsAtItsSpeed)
{
    krTurret& turret = One();
    turret.minAngles[0] = -180.0f * kDegree;
    turret.maxAngles[0] = 180.0f * kDegree;
    turret.yaw = 170.0f * kDegree;
    turret.aimDirection = TurretAimingYawDirection(-170.0f);
    FinalUpdate(turret, 1.0f / 60.0f);
    EXPECT_NEAR(turret.yaw / kDegree, -170.0f, 1e-3f);
    // The node shows the turn: its +Z is the aim direction.
    const krQuaternion& node = turret.GetNode()->rotation;
    const krVertex z = node.ToMatrix().GetColumn(2);
    EXPECT_NEAR(z.x, turret.aimDirection.x, 1e-4f);
    EXPECT_NEAR(z.z, turret.aimDirection.z, 1e-4f);
    EXPECT_NEAR(turret.GetNode()->position.y, 1.0f, 1e-6f);

    turret.yaw = 0.0f;
    turret.speedLimits[0] = 90.0f * kDegree;
    turret.aimDirection = TurretAimingYawDirection(120.0f);
    FinalUpdate(turret, 0.5f);
    EXPECT_NEAR(turret.yaw / kDegree, 45.0f, 1e-4f);

    // Limits that cross: below the minimum gives the minimum, else above the
    // maximum the maximum.
    turret.speedLimits[0] = krTurret::kDefaultSpeedLimit;
    turret.minAngles[0] = 30.0f * kDegree;
    turret.maxAngles[0] = 10.0f * kDegree;
    FinalUpdate(turret, 0.5f);
    EXPECT_NEAR(turret.yaw / kDegree, 10.0f, 1e-4f);
    turret.aimDirection = TurretAimingYawDirection(-20.0f);
    FinalUpdate(turret, 0.5f);
    EXPECT_NEAR(turret.yaw / kDegree, 30.0f, 1e-4f);
}

TEST_F(TurretAiming, WithoutLimitsOrTheSwitchATurretStaysButItsAimFollowsTheTarget)
{
    krTurret& turret = One();
    auto targetOwned = std::make_unique<TurretTestTarget>();
    auto* target = targetOwned.get();
    target->position = {10.0f, 1.0f, 0.0f, 0.0f};
    target->velocity = {0.0f, 0.0f, 4.0f, 0.0f};
    krTurretTargetData order{scene->AddEntity(std::move(targetOwned)), 0};
    krSendMessage<krTurretTarget>(turret, order);
    EXPECT_EQ(WeaponOf(turret).targets, std::vector<int32_t>{order.target}) << "the weapon hears it too";

    // Default limits: neither yaw nor pitch moves.
    FinalUpdate(turret, 0.1f);
    EXPECT_EQ(turret.yaw, 0.0f);
    EXPECT_EQ(turret.pitch, 0.0f);
    // Led by half a second of the target's velocity, from the pivot.
    const krVertex expected = TurretDirection({0.0f, 1.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 2.0f, 0.0f});
    EXPECT_NEAR(turret.aimDirection.x, expected.x, 1e-6f);
    EXPECT_NEAR(turret.aimDirection.z, expected.z, 1e-6f);

    krVariables.Set(krString(u"TurretsEnabled"), krString(u"0"));
    turret.minAngles[0] = -3.0f;
    turret.maxAngles[0] = 3.0f;
    target->position = {-10.0f, 1.0f, 0.0f, 0.0f};
    FinalUpdate(turret, 0.1f);
    EXPECT_EQ(turret.yaw, 0.0f) << "switched off";
    EXPECT_LT(turret.aimDirection.x, 0.0f);
    // A target that has gone leaves the aim.
    scene->DeleteEntity(target, false);
    const krVertex kept = turret.aimDirection;
    krVariables.Set(krString(u"TurretsEnabled"), krString(u"1"));
    FinalUpdate(turret, 0.1f);
    EXPECT_EQ(turret.aimDirection.x, kept.x);
    EXPECT_LT(turret.yaw, 0.0f) << "switched on again";
}

TEST_F(TurretAiming, TwoStackedTurretsFollowAMovingTargetWithTheModelTurnedAndMoved)
{
    // A base that yaws carrying a barrel that pitches, the barrel above the base.
    model = AddModel({{"Base", {0.0f, 1.0f, 0.0f, 0.0f}, 30.0f}, {"Barrel", {0.0f, 2.0f, 0.0f, 0.0f}, 30.0f}},
                     {"", "base"});
    krTurret& base = *TurretsOf(*model)[0];
    krTurret& barrel = *TurretsOf(*model)[1];
    ASSERT_EQ(barrel.GetParent(), &base);
    ASSERT_EQ(base.GetChildren(), std::vector<krTurret*>{&barrel});
    base.minAngles[0] = -180.0f * kDegree;
    base.maxAngles[0] = 180.0f * kDegree;
    barrel.minAngles[1] = -90.0f * kDegree;
    barrel.maxAngles[1] = 90.0f * kDegree;

    krMatrix34 world = krMatrix34::FromRotation(krQuaternion{0.0f, 0.7071068f, 0.0f, 0.7071068f}.ToMatrix(),
                                                {100.0f, 5.0f, -20.0f, 0.0f});
    model->SetOrientation(&world, 1, {}, {});
    auto targetOwned = std::make_unique<TurretTestTarget>();
    auto* target = targetOwned.get();
    target->position = {130.0f, 9.0f, -40.0f, 0.0f};
    target->velocity = {-6.0f, 0.0f, 3.0f, 0.0f};
    krTurretTargetData order{scene->AddEntity(std::move(targetOwned)), 0};
    krSendMessage<krTurretTarget>(base, order);
    krSendMessage<krTurretTarget>(barrel, order);
    for (int step = 0; step < 30; ++step)
    {
        target->position = target->position + target->velocity * 0.1f;
        FinalUpdate(base, 0.1f);
        FinalUpdate(barrel, 0.1f);
        const krVertex pivot = barrel.ownerWorld.TransformPoint(barrel.transform.GetTranslation());
        const krVertex wanted = TurretDirection(pivot, target->position + target->velocity * 0.5f);
        EXPECT_GT(Dot(Forward(barrel), wanted), 0.99999f) << step;
        EXPECT_EQ(barrel.yaw, 0.0f) << "the barrel only pitches";
        EXPECT_NEAR(pivot.y, 7.0f, 1e-4f) << "it stays on the base's axis";
    }
    EXPECT_NE(barrel.pitch, 0.0f);
}

TEST_F(TurretAiming, SceneEntryTakesTheCurrentPoseWithoutTurning)
{
    PutModel(u"Model.KRM", TurretModelLayout({{"Gun", {0.0f, 1.0f, 2.0f, 0.0f}, 90.0f}}));
    auto looseOwned = std::make_unique<krAdvancedMesh>(&vehicle, krString(u"Model.KRM"), krString(), 1);
    krAdvancedMesh* loose = looseOwned.get();
    krTurret& turret = *TurretsOf(*loose)[0];
    turret.minAngles[0] = -3.0f;
    turret.maxAngles[0] = 3.0f;
    turret.aimDirection = TurretAimingYawDirection(-90.0f);
    auto weaponOwned = std::make_unique<TurretTestWeapon>();
    TurretTestWeapon* weapon = weaponOwned.get();
    turret.SetWeapon(std::move(weaponOwned));
    turret.GetNode()->position = {};
    scene->AddEntity(std::move(looseOwned));
    EXPECT_EQ(turret.yaw, 0.0f);
    EXPECT_EQ(turret.idleTime, 0.0f);
    EXPECT_EQ(turret.GetNode()->position.z, 2.0f) << "the rest pose";
    EXPECT_TRUE(krScene::IsLocalId(uint32_t(turret.GetWeaponId())));
    EXPECT_EQ(scene->GetEntity(turret.GetWeaponId()), weapon);

    // Out of the scene the weapon is kept; back in, it is added again.
    looseOwned = scene->TakeEntity(loose, false);
    EXPECT_EQ(turret.GetWeaponId(), 0);
    EXPECT_EQ(turret.GetWeapon(), weapon);
    EXPECT_EQ(weapon->GetOwnerScene(), nullptr);
    scene->AddEntity(std::move(looseOwned));
    EXPECT_EQ(scene->GetEntity(turret.GetWeaponId()), weapon);
    // Deleting the model deletes the weapon with the turret.
    const int32_t weaponId = turret.GetWeaponId();
    scene->DeleteEntity(loose, false);
    EXPECT_EQ(scene->GetEntity(weaponId), nullptr);
}

} // namespace
