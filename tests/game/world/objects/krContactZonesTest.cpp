// The objects whose triangles act on what touches them: action objects, the
// ocean and stunt-score triggers.
#include "engine/core/base/krClassId.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/world/krWorldScene.h"
#include "game/world/objects/krActionObject.h"
#include "game/world/objects/krDestroyableObject.h"
#include "game/world/objects/krOcean.h"
#include "game/world/objects/krSeaMine.h"
#include "game/world/objects/krSkarvolTrigger.h"
#include "game/world/objects/krViewObjectLists.h"
#include "tests/game/world/objects/krContactPartiesRig.h"
#include "tests/game/world/objects/krWorldObjectRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Type 0 damages a car chassis that touches it, Type 1 asks the car to respawn, and other types do
// nothing; every triangle contact answers false, so nothing is held up.
TEST(krActionObject, TypeZeroDestroysTypeOneRespawnsAndNothingCollides)
{
    WorldObjectRig rig;
    krActionObject& unset = *rig.Place<krActionObject>(0.0f);
    EXPECT_EQ(unset.actionType, 1) << "no Type acts as 1";
    krActionObject& kill = *rig.Place<krActionObject>(0.0f, ObjectParameters({{u"Type", u"0"}}));
    krActionObject& idle = *rig.Place<krActionObject>(0.0f, ObjectParameters({{u"Type", u"2"}}));
    auto carOwned = std::make_unique<EventCar>();
    auto* car = carOwned.get();
    // The car joins the scene so its id can be checked as the damage source.
    const int32_t carId = rig.scene.AddEntity(std::move(carOwned));

    EXPECT_FALSE(OfferTriangle(kill, car->chassis));
    EXPECT_FALSE(OfferTriangle(kill, car->chassis));
    // Two offers give two damage messages, because nothing marks the car as already hit.
    ASSERT_EQ(car->damages.size(), 2u) << "every triangle contact";
    const krDamageMessageData& damage = car->damages[0];
    EXPECT_EQ(damage.amount, 1e21f);
    EXPECT_EQ(damage.kind, 5);
    EXPECT_EQ(damage.unconditional, 1);
    // The damage names the touching car itself as its source.
    EXPECT_EQ(damage.source, carId);
    EXPECT_EQ(damage.reserved, -1);
    EXPECT_EQ(damage.contact.mu, 100.0f);
    EXPECT_EQ(damage.contact.geometry, nullptr);

    // The car's AllowsActionObjectRespawn is still false here, so no respawn is asked for.
    EXPECT_FALSE(OfferTriangle(unset, car->chassis));
    EXPECT_EQ(car->respawns, 0) << "its settings forbid it";
    car->allowRespawn = true;
    krRayGeometry wheelRay(1.0f);
    wheelRay.SetCategoryBits(0x40000);
    wheelRay.receiver = car;
    // A ray of category 0x40000 whose receiver is the car counts for a respawn once the car allows
    // it.
    EXPECT_FALSE(OfferTriangle(unset, wheelRay));
    EXPECT_EQ(car->respawns, 1);

    EXPECT_FALSE(OfferTriangle(idle, car->chassis));
    auto driver = Ragdoll(car);
    // Neither the driver's ragdoll bone nor a sphere of category 0x10 is damaged, so the count
    // stays at the two chassis hits.
    EXPECT_FALSE(OfferTriangle(kill, driver->bone));
    krSphereGeometry wheelSphere(1.0f);
    wheelSphere.SetCategoryBits(0x10);
    wheelSphere.receiver = car;
    EXPECT_FALSE(OfferTriangle(kill, wheelSphere));
    EXPECT_EQ(car->damages.size(), 2u);
    EXPECT_EQ(car->respawns, 1);
}

TEST(krActionObject, TheNamesWithoutBehaviourAreMadeAsPlainWorldObjects)
{
    // CreateWorldObject returns null for each of these class ids, which leaves the level to make a
    // plain krWorldObject.
    for (int32_t id : {krTrackArrow::ClassId, krCarContactTrigger::ClassId, krContactSurface::ClassId,
                       krWaterEffect::ClassId})
        EXPECT_EQ(krWorldScene::CreateWorldObject(NoRunningGame(), id), nullptr)
            << "the level makes a krWorldObject";
    EXPECT_EQ(krTrackArrow::ClassId, ComputeClassId("krTrackArrow"));
    EXPECT_EQ(krWaterEffect::ClassId, ComputeClassId("krWaterEffect"));
    // A default krViewObjectLists starts with empty lists, no instances and zero words.
    const krViewObjectLists lists;
    EXPECT_TRUE(lists.lists[0].empty() && lists.lists[2].empty());
    EXPECT_EQ(lists.batches.instanceCount, 0);
    EXPECT_EQ(lists.words[0] + lists.words[1], 0);
}

TEST(krOcean, EachCarSplashesOnceUntilItsRespawnAndPlayersEarnTheAchievement)
{
    ContactGame game;
    ScriptRig scripts;
    // The script counts each 'Wet' achievement in the global wet, which ScriptRig::Number reads
    // back.
    scripts.Run("wet = 0; function Steam_SetAchievement(name) if name == 'Wet' then wet = wet + 1 end end");
    WorldObjectRig rig{1, game};
    krOcean& sea = *rig.Place<krOcean>(0.0f, ObjectParameters({{u"Type", u"0"}}));
    auto playerOwned = std::make_unique<EventCar>();
    auto* player = playerOwned.get();
    auto rivalOwned = std::make_unique<EventCar>();
    auto* rival = rivalOwned.get();
    // Only the first car's scene id goes into playerCars, so only its splash reaches the
    // achievement.
    game.playerCars.insert(rig.scene.AddEntity(std::move(playerOwned)));
    rig.scene.AddEntity(std::move(rivalOwned));
    player->chassis.SetPosition({3.0f, -1.0f, 2.0f, 0.0f});
    krRayGeometry wheel(1.0f);
    wheel.SetCategoryBits(0x40000);
    wheel.receiver = player;

    // The first touch locks the car's input; EventCar::LockDriverInput returns true only while the
    // input was unlocked, so the wheel and the second chassis touch make no more splashes.
    EXPECT_FALSE(OfferTriangle(sea, player->chassis));
    EXPECT_FALSE(OfferTriangle(sea, wheel));
    EXPECT_FALSE(OfferTriangle(sea, player->chassis));
    std::vector<krEffectSystem*> splashes = EffectsOf(rig.scene, u"FX\\Plons.xml");
    ASSERT_EQ(splashes.size(), 1u);
    // The splash takes its x and z from the chassis position (3, -1, 2).
    EXPECT_EQ(splashes[0]->transform.m[0][3], 3.0f) << "where the chassis met the water";
    EXPECT_EQ(splashes[0]->transform.m[2][3], 2.0f);
    EXPECT_EQ(splashes[0]->transform.m[1][1], 1.0f);
    EXPECT_TRUE(player->inputLocked);
    EXPECT_EQ(scripts.Number("wet"), 1.0);

    // The rival's first touch splashes, but it is not a player car, so it adds nothing to wet.
    OfferTriangle(sea, rival->chassis);
    EXPECT_EQ(EffectsOf(rig.scene, u"FX\\Plons.xml").size(), 2u);
    EXPECT_EQ(scripts.Number("wet"), 1.0) << "the rival is no player's car";

    // A respawn clears the lock; the next touch splashes again.
    player->inputLocked = false;
    // With the lock cleared, even a wheel touch splashes and counts again.
    OfferTriangle(sea, wheel);
    EXPECT_EQ(EffectsOf(rig.scene, u"FX\\Plons.xml").size(), 3u);
    EXPECT_EQ(scripts.Number("wet"), 2.0);
}

TEST(krOcean, RagdollsAndDebrisSplashOnceAndEverythingElsePassesSilently)
{
    ContactGame game;
    WorldObjectRig rig{1, game};
    krOcean& sea = *rig.Place<krOcean>(0.0f);
    EventCar car;
    auto driver = Ragdoll(&car);
    EXPECT_FALSE(OfferTriangle(sea, driver->bone));
    // The second bone touch adds nothing, and the occupant's splashed count stays at 1.
    EXPECT_FALSE(OfferTriangle(sea, driver->bone));
    EXPECT_EQ(EffectsOf(rig.scene, u"FX\\Plons_Character.xml").size(), 1u);
    EXPECT_EQ(driver->splashed, 1);

    krDestroyableObject& crate = *rig.Place<krDestroyableObject>(5.0f, ObjectParameters({{u"HP", u"1"}}));
    krBoxGeometry debris(krVertex{1.0f, 1.0f, 1.0f, 0.0f});
    // Category 4 with the crate as receiver is what the ocean treats as debris here.
    debris.SetCategoryBits(4);
    debris.receiver = &crate;
    EXPECT_FALSE(OfferTriangle(sea, debris));
    // The crate's splashed mark stops a second splash until a game reset clears it.
    EXPECT_FALSE(OfferTriangle(sea, debris));
    EXPECT_EQ(EffectsOf(rig.scene, u"FX\\Plons_Deco.xml").size(), 1u);
    EXPECT_TRUE(crate.splashed);
    krSignalData reset{};
    krSendMessage<krGameReset>(crate, reset);
    EXPECT_FALSE(crate.splashed) << "a reset clears the object's mark";

    krSeaMine& mine = *rig.Place<krSeaMine>(8.0f);
    // The mine's sphere and a probe with no receiver make no splash, so the scene keeps five
    // entities.
    EXPECT_FALSE(OfferTriangle(sea, mine.sphere));
    krSphereGeometry probe(1.0f);
    probe.SetCategoryBits(0x40000);
    EXPECT_FALSE(OfferTriangle(sea, probe)) << "no receiver";
    EXPECT_EQ(rig.scene.GetEntityCount(), 5) << "sea, crate, mine and the two splashes";
}

struct TriggerRig
{
    TriggerRig()
    {
        // chunks counts the runs of the trigger's OnCharacterCollide script; HUD_SetTempCar is
        // defined as an empty function.
        scripts.Run("chunks = 0; function HUD_SetTempCar() end");
        trigger = objects.Place<krSkarvolTrigger>(
            0.0f, ObjectParameters({{u"ScoreType", u"3"},
                                    {u"Score", u"250"},
                                    {u"ExtraSteer", u"1.5"},
                                    {u"Lua:OnCharacterCollide", u"chunks = chunks + 1"},
                                    {u"LODDist", u"7"}}));
    }
    // Members are built in declaration order, so the game and the script host exist before objects
    // is constructed with the game.
    ContactGame game;
    ScriptRig scripts;
    WorldObjectRig objects{1, game};
    krSkarvolTrigger* trigger = nullptr;
};

TEST(krSkarvolTrigger, EachRagdollScoresOnceUntilAGameReset)
{
    TriggerRig rig;
    krSkarvolTrigger& trigger = *rig.trigger;
    // LODDist 7 is ignored, and the squared distance stays at the world object default.
    EXPECT_EQ(trigger.lodDistSquared, krWorldObject::kDefaultLodDistance * krWorldObject::kDefaultLodDistance)
        << "the world object's parameters are not read";
    EventCar car;
    auto first = Ragdoll(&car);
    auto second = Ragdoll(&car);
    rig.objects.scene.AddEntity(std::move(first));
    rig.objects.scene.AddEntity(std::move(second));
    std::vector<krMessageReceiver*> figures;
    rig.objects.scene.FindAllEntitiesOfClass(figures, krTestOccupant::ClassId);
    ASSERT_EQ(figures.size(), 2u);
    auto& a = static_cast<krTestOccupant&>(*figures[0]);
    auto& b = static_cast<krTestOccupant&>(*figures[1]);

    // Without FallThrough the bone is held up, and a second touch by the same figure scores
    // nothing more.
    EXPECT_TRUE(OfferTriangle(trigger, a.bone)) << "held up without FallThrough";
    EXPECT_TRUE(OfferTriangle(trigger, a.bone));
    EXPECT_TRUE(OfferTriangle(trigger, b.bone));
    ASSERT_EQ(car.Events("HUD_StuntScore").size(), 2u);
    // The score event carries ScoreType 3 and Score 250.
    EXPECT_EQ(car.Events("HUD_StuntScore")[0].numbers, (std::vector<double>{3.0, 250.0}));
    EXPECT_EQ(car.Events("HUD_SetTempCar").size(), 2u);
    // The chunk script ran once for each scoring figure.
    EXPECT_EQ(rig.scripts.Number("chunks"), 2.0);
    EXPECT_EQ(a.steeringTimeLeft, 1.5f);

    krSignalData reset{};
    krSendMessage<krGameReset>(trigger, reset);
    OfferTriangle(trigger, a.bone);
    EXPECT_EQ(car.Events("HUD_StuntScore").size(), 3u);
    // After the reset, a scores again and its ExtraSteer adds up: 1.5 + 1.5 = 3.
    EXPECT_EQ(a.steeringTimeLeft, 3.0f);
}

TEST(krSkarvolTrigger, FallThroughLetsRagdollsAndProbesPassButNotChassis)
{
    TriggerRig rig;
    krSkarvolTrigger& trigger = *rig.objects.Place<krSkarvolTrigger>(
        0.0f, ObjectParameters({{u"FallThrough", u"1"}, {u"Score", u"10"}}));
    EventCar car;
    auto driver = Ragdoll(&car);
    // With FallThrough the bone passes through yet still scores, and the missing ScoreType reads
    // as 0.
    EXPECT_FALSE(OfferTriangle(trigger, driver->bone));
    ASSERT_EQ(car.Events("HUD_StuntScore").size(), 1u);
    EXPECT_EQ(car.Events("HUD_StuntScore")[0].numbers, (std::vector<double>{0.0, 10.0}));
    EXPECT_TRUE(car.Events("HUD_SetTempCar").empty()) << "no chunk";
    EXPECT_EQ(driver->steeringTimeLeft, 0.0f) << "no ExtraSteer adds 0";
    krSphereGeometry wheel(1.0f);
    wheel.SetCategoryBits(0x10);
    wheel.receiver = &car;
    // The wheel sphere passes here but the chassis is held; the rig's trigger without FallThrough
    // holds the wheel too.
    EXPECT_FALSE(OfferTriangle(trigger, wheel));
    EXPECT_TRUE(OfferTriangle(trigger, car.chassis));
    EXPECT_TRUE(OfferTriangle(*rig.trigger, wheel)) << "without FallThrough";
    EXPECT_EQ(car.Events("HUD_StuntScore").size(), 1u) << "a car scores nothing";

    // A geometry of the ragdoll category that is no driver figure scores nothing.
    Listener stranger;
    krSphereGeometry bone(1.0f);
    bone.SetCategoryBits(krCollisionCategory::kRagdollBone);
    bone.receiver = &stranger;
    // The bone's receiver is a Listener, not an occupant, so it passes and scoredEntities keeps
    // only the driver.
    EXPECT_FALSE(OfferTriangle(trigger, bone));
    EXPECT_TRUE(trigger.scoredEntities.size() == 1u);
}

TEST(krSkarvolTrigger, ListenersAreIdsWithDuplicatesAndAResetEmptiesThem)
{
    TriggerRig rig;
    krSkarvolTrigger& trigger = *rig.trigger;
    for (int32_t id : {4, 4, 7})
    {
        krEntityIdData listener{id};
        krSendMessage<krAddEntityListener>(trigger, listener);
    }
    krEntityIdData gone{4};
    // Deleting 4 removes one of its two entries; deleting the absent 9 changes nothing.
    krSendMessage<krDelEntityListener>(trigger, gone);
    krEntityIdData absent{9};
    krSendMessage<krDelEntityListener>(trigger, absent);
    EXPECT_EQ(trigger.listeners, (std::vector<int32_t>{4, 7}));
    krSignalData reset{};
    krSendMessage<krGameReset>(trigger, reset);
    EXPECT_TRUE(trigger.listeners.empty());
}

} // namespace
