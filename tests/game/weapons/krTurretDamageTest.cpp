// The turret's damage and answers: destruction with its cascade down the
// turrets mounted on it, the damage passed on toward the vehicle, parents
// that would close a loop, the answers to targeting and to child turrets, the
// ammunition question and the debug lines.
#include "engine/runtime/krEngine.h"
#include "tests/game/weapons/krTurretTestRig.h"
#include "tests/support/krRecordingLines.h"

#include <gtest/gtest.h>

namespace
{

class TurretDamage : public TurretTest
{
protected:
    // The damage record has only its amount set; every other field keeps its default.
    static void Hit(krTurret& turret, float amount)
    {
        krDamageMessageData damage;
        damage.amount = amount;
        krSendMessage<krDamageMessage>(turret, damage);
    }
};

TEST_F(TurretDamage, FourFourFourDestroysTheTurretAndHidesWhatIsMountedOnIt)
{
    // A chain of three: Barrel is mounted on Base, Sight on Barrel, and "" means no parent turret.
    krAdvancedMesh* model =
        AddModel({{"Base", {}}, {"Barrel", {0.0f, 1.0f, 0.0f, 0.0f}}, {"Sight", {0.0f, 2.0f, 0.0f, 0.0f}}},
                 {"", "Base", "Barrel"});
    const std::vector<krTurret*> turrets = TurretsOf(*model);
    krTurret& base = *turrets[0];
    base.explosionEffect = krString(u"FX\\Turret_Explode.xml");
    // Full health is 10: two hits of 4 leave 2, the third leaves -4 and destroys the turret.
    Hit(base, 4.0f);
    Hit(base, 4.0f);
    EXPECT_EQ(base.health, 2.0f);
    EXPECT_FALSE(base.destroyed);
    EXPECT_EQ(console.Count(u"Turret destroyed!"), 0);
    Hit(base, 4.0f);
    EXPECT_EQ(base.health, -4.0f);
    EXPECT_EQ(console.Count(u"Turret destroyed!"), 1);
    // The cascade destroys three turrets, but only the base's node gets the explosion effect.
    ASSERT_EQ(model->GetAttachments().size(), 1u) << "the explosion effect on the node";
    EXPECT_EQ(model->GetAttachments()[0].subMesh, base.GetNode());
    for (const krTurret* turret : turrets)
    {
        EXPECT_TRUE(turret->destroyed);
        EXPECT_TRUE(turret->GetNode()->hidden);
    }
    EXPECT_EQ(turrets[2]->health, krTurret::kFullHealth) << "the mounted ones keep their health";
    Hit(base, 4.0f);
    EXPECT_EQ(base.health, -8.0f);
    // A fourth hit after destruction still lowers health but prints no second message.
    EXPECT_EQ(console.Count(u"Turret destroyed!"), 1);
    EXPECT_EQ(vehicle.damages, std::vector<float>(4, 4.0f)) << "every hit reaches the vehicle";

    // Destroyed: no step, no shot, but it still answers the group.
    FinalUpdate(base, 1.0f);
    EXPECT_EQ(base.idleTime, 0.0f);
    krTurretFireData request;
    // The 9 is a sentinel, so an untouched record shows that the destroyed turret did not fire.
    request.fired = 9;
    krSendMessage<krTurretFire>(base, request);
    EXPECT_EQ(request.fired, 9);
    EXPECT_TRUE(WeaponOf(base).orders.empty());
    krTurretFindData find;
    krSendMessage<krTurretFind>(base, find);
    EXPECT_EQ(find.entityId, base.GetEntityId());
}

TEST_F(TurretDamage, TheVehicleHearsDamageOnceFromEachTurretOnTheWay)
{
    krAdvancedMesh* model = AddModel({{"Base", {}}, {"Barrel", {0.0f, 1.0f, 0.0f, 0.0f}}}, {"", "Base"});
    krTurret& barrel = *TurretsOf(*model)[1];
    Hit(barrel, 1.5f);
    EXPECT_EQ(barrel.health, 8.5f);
    // A hit of 1.5 on the barrel also lowers its parent's health and reaches the vehicle once per
    // turret: two messages of 1.5.
    EXPECT_EQ(TurretsOf(*model)[0]->health, 8.5f) << "the base takes it too";
    EXPECT_EQ(vehicle.damages, std::vector<float>(2, 1.5f));
}

TEST_F(TurretDamage, AParentThatNamesItselfOrClosesALoopIsRefused)
{
    // The sole turret names itself as parent, which is refused, and the model becomes its parent.
    krAdvancedMesh* self = AddModel({{"Gun", {}}}, {"gun"});
    EXPECT_EQ(TurretsOf(*self)[0]->GetParent(), self);
    // A's parent is B. B naming A would close a loop, so B falls back to the model.
    krAdvancedMesh* pair = AddModel({{"A", {}}, {"B", {}}}, {"B", "A"});
    const std::vector<krTurret*> turrets = TurretsOf(*pair);
    EXPECT_EQ(turrets[0]->GetParent(), turrets[1]);
    EXPECT_EQ(turrets[1]->GetParent(), pair) << "B would close the loop";
    EXPECT_EQ(console.Count(u"refused"), 2);
    // Destruction ends.
    turrets[1]->health = 1.0f;
    Hit(*turrets[1], 2.0f);
    EXPECT_TRUE(turrets[0]->destroyed);
}

TEST_F(TurretDamage, TurretsAnswerTargetingAsSideOneAndTheirChildrenInMeshSpace)
{
    krAdvancedMesh* model =
        AddModel({{"Base", {0.0f, 1.0f, 0.0f, 0.0f}}, {"Barrel", {0.0f, 2.0f, 0.0f, 0.0f}}}, {"", "Base"});
    krTurret& base = *TurretsOf(*model)[0];
    krMatrix34 at = krMatrix34::Identity;
    at.m[0][3] = 10.0f;
    // Together with the translation set just above, this places the model 10 along x.
    model->SetOrientation(&at, 1, {3.0f, 0.0f, 0.0f, 0.0f}, {});

    krTargetMessageData target;
    target.radius = 7.0f;
    krSendMessage<krTargetMessage>(base, target);
    EXPECT_EQ(target.team, 1);
    // x comes from the model's translation and y from the node's offset of 1, both in world space.
    EXPECT_EQ(target.position.x, 10.0f);
    EXPECT_EQ(target.position.y, 1.0f);
    EXPECT_EQ(target.velocity.x, 0.0f);
    EXPECT_EQ(target.health, 10.0f);
    EXPECT_EQ(target.maxHealth, 10.0f);
    EXPECT_EQ(target.alive, 1.0f);
    EXPECT_EQ(target.radius, 7.0f) << "left as it is";
    EXPECT_EQ(target.factor, 1.0f);

    krOrientationData orientation{};
    orientation.linearVelocity = {5.0f, 0.0f, 0.0f, 0.0f};
    krSendMessage<krOrientation>(base, orientation);
    // The orientation answer leaves out the model's x of 10, unlike the targeting answer above.
    EXPECT_EQ(orientation.position.x, 0.0f) << "mesh space";
    EXPECT_EQ(orientation.position.y, 1.0f);
    EXPECT_EQ(orientation.linearVelocity.x, 5.0f);
}

TEST_F(TurretDamage, AnOwnerWithoutAmmunitionHidesAnAutoHidingTurret)
{
    krAdvancedMesh* model = AddModel({{"Gun", {}}});
    krTurret& gun = *TurretsOf(*model)[0];
    gun.autoHide = true;
    FinalUpdate(gun, 0.1f);
    // With no weapon mask set, the owner is never asked and -1 stays.
    EXPECT_EQ(gun.ammunition, -1) << "weapon mask 0 asks nothing";
    gun.weaponMask = 2;
    FinalUpdate(gun, 0.1f);
    EXPECT_EQ(gun.ammunition, -1) << "unanswered: unlimited";
    EXPECT_FALSE(gun.GetNode()->hidden);
    vehicle.ammunition = 0;
    FinalUpdate(gun, 0.1f);
    // An answer of zero ammunition hides a turret that has autoHide set; an answer of 5 shows it
    // again.
    EXPECT_TRUE(gun.GetNode()->hidden);
    vehicle.ammunition = 5;
    FinalUpdate(gun, 0.1f);
    EXPECT_EQ(gun.ammunition, 5);
    EXPECT_FALSE(gun.GetNode()->hidden);
}

TEST_F(TurretDamage, DebugLinesShowTheBarrelAndTheAimInPassSeventeen)
{
    auto owned = std::make_unique<RecordingLines>();
    RecordingLines& video = *owned;
    // The recorder replaces the engine's video, so the lines drawn by render calls land in
    // video.lines.
    krEngine::Global().Init(std::move(owned), nullptr, nullptr);
    krAdvancedMesh* model = AddModel({{"Gun", {0.0f, 1.0f, 0.0f, 0.0f}}});
    krTurret& gun = *TurretsOf(*model)[0];
    gun.aimDirection = {1.0f, 0.0f, 0.0f, 0.0f};
    krRenderContext render;
    const auto draw = [&](int32_t pass, const char16_t* show)
    {
        krVariables.Set(krString(u"ShowTurretLines"), krString(show));
        video.lines.clear();
        render.pass = pass;
        krSendMessage<krRender>(gun, render);
        return video.lines.size();
    };
    // Only ShowTurretLines set to "1" in pass 17 draws; another pass or another value draws
    // nothing.
    EXPECT_EQ(draw(16, u"1"), 0u);
    EXPECT_EQ(draw(17, u"2"), 0u);
    ASSERT_EQ(draw(17, u"1"), 2u);
    EXPECT_EQ(video.lines[0].from.y, 1.0f);
    // Both lines run 100 units from the pivot: the barrel along its +Z, the aim along aimDirection
    // +X.
    EXPECT_EQ(video.lines[0].to.z, 100.0f) << "the barrel, red";
    EXPECT_EQ(video.lines[0].colour.g, 0.0f);
    EXPECT_EQ(video.lines[1].to.x, 100.0f) << "the aim, yellow";
    EXPECT_EQ(video.lines[1].colour.g, 1.0f);
    // The model's buffers go before the device.
    scene->Destroy();
    scene = nullptr;
    krEngine::Global().ReleaseDevices();
}

} // namespace
