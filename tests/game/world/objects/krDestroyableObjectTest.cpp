/*
 * Checks a destroyable object through the messages it receives. The tests cover reading its
 * parameters and taking damage until it breaks. They cover what breaking sets off: debris bodies,
 * ruin effects, an explosion, a sound and the script hook on the breaking car. They also cover the
 * stunt score a thrown-out driver earns, the collide hook, damage passed on to what it touches,
 * and the pairs collision culling drops. Each test places objects on a DestroyableRig and sends
 * damage, update, contact, cull and game-reset messages. It then reads the object's fields, or the
 * events and damages that test cars and listeners record. A game reset restores hit points,
 * collision and pieces, so several tests check the same object before and after one.
 */
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krFile.h"
#include "engine/runtime/krEngine.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/fx/core/krNewExplosion.h"
#include "tests/game/world/objects/krDestroyableRig.h"
#include "tests/support/krOneShotAudio.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

// Hit points of 100 and a cost of 25, shared by the tests that need a plain whole crate.
const krPropertyTable kCrate = ObjectParameters({{u"HP", u"100"}, {u"Cost", u"25"}});

// Gathers the scene entities found under T's class id and casts each to T on the strength of that
// search.
template <class T> std::vector<T*> InScene(const krScene& scene)
{
    std::vector<krMessageReceiver*> found;
    scene.FindAllEntitiesOfClass(found, T::ClassId);
    std::vector<T*> typed;
    for (krMessageReceiver* entity : found)
        typed.push_back(static_cast<T*>(entity));
    return typed;
}

TEST(krDestroyableObject, ReadsItsParametersWithTheirDefaults)
{
    DestroyableRig rig;
    // With no parameters the hit points are 0, the score type is -1 and the flags are off.
    const krDestroyableObject& bare = *rig.Place({});
    EXPECT_EQ(bare.hitPoints, 0.0f);
    EXPECT_EQ(bare.scoreType, -1);
    EXPECT_FALSE(bare.allowDoingDamage) << "set by the reader";
    EXPECT_FALSE(bare.fallThrough);
    EXPECT_TRUE(bare.destroySounds.empty());

    // FallThrough of 3 reads as true, and Cost takes a fraction.
    const krDestroyableObject& crate = *rig.Place(ObjectParameters({{u"HP", u"80"},
                                                                    {u"ExplodeEffect", u"FX\\Boom.xml"},
                                                                    {u"ScoreType", u"2"},
                                                                    {u"Score", u"150"},
                                                                    {u"FallThrough", u"3"},
                                                                    {u"AllowDoingDamage", u"1"},
                                                                    {u"Lua:OnCollide", u"Chain"},
                                                                    {u"Lua:OnDestroy", u"Broken"},
                                                                    {u"OnCollideFlag", u"6"},
                                                                    {u"ExtraSteer", u"1.5"},
                                                                    {u"Cost", u"12.5"}}));
    EXPECT_EQ(crate.hitPoints, 80.0f);
    EXPECT_EQ(crate.initialHitPoints, 80.0f);
    EXPECT_EQ(crate.explodeEffect.View(), u"FX\\Boom.xml");
    EXPECT_EQ(crate.scoreType, 2);
    EXPECT_EQ(crate.score, 150.0f);
    EXPECT_TRUE(crate.fallThrough);
    EXPECT_TRUE(crate.allowDoingDamage);
    EXPECT_EQ(crate.onCollideFunction.View(), u"Chain");
    EXPECT_EQ(crate.onDestroyFunction.View(), u"Broken");
    EXPECT_EQ(crate.onCollideFlag, 6);
    EXPECT_EQ(crate.extraSteer, 1.5f);
    EXPECT_EQ(crate.cost, 12.5f);
}

TEST(krDestroyableObject, HostileParametersGiveNoCrashAndNoFileOutsideTheMounts)
{
    MemoryFileSystem files;
    files.Put(u"Audio\\Crash1.WAV", "x");
    struct Case
    {
        const char16_t* key;
        const char16_t* value;
    };
    // Each case gives one hostile value: a non-finite number, a negative value, a bare wildcard,
    // or a path climbing out of the data folders.
    const Case cases[] = {{u"HP", u"nan"},
                          {u"HP", u"-1"},
                          {u"SND", u"..\\*"},
                          {u"SND", u"/etc/*"},
                          {u"SND", u"*"},
                          {u"OnCollideFlag", u"-1"},
                          {u"ExplodeEffect", u"..\\X"},
                          {u"Cost", u"inf"},
                          {u"ScoreType", u"x"}};
    for (const Case& c : cases)
    {
        DestroyableRig rig;
        krDestroyableObject& object = *rig.Place(ObjectParameters({{c.key, c.value}}));
        // A nan HP or an inf Cost must not be kept.
        EXPECT_TRUE(std::isfinite(object.hitPoints)) << krString(c.key).ToUtf8();
        EXPECT_TRUE(std::isfinite(object.cost));
        // An ExplodeEffect climbing out with .. is left empty.
        EXPECT_TRUE(object.explodeEffect.IsEmpty() || c.key != std::u16string(u"ExplodeEffect"));
        for (const krString& sound : object.destroySounds)
            EXPECT_TRUE(IsNameInsideMounts(sound));
        // Broken and reset whatever it read.
        DestroyableRig::Damage(object, 1e6f);
        DestroyableRig::Update(object);
        DestroyableRig::Reset(object);
    }
    DestroyableRig rig;
    // Inside the mounts the wildcard matches the one file Crash1.WAV, and a finite negative HP is
    // kept as read.
    EXPECT_EQ(rig.Place(ObjectParameters({{u"SND", u"Audio\\Crash*.WAV"}}))->destroySounds.size(), 1u);
    EXPECT_EQ(rig.Place(ObjectParameters({{u"HP", u"-1"}}))->hitPoints, -1.0f);
}

TEST(krDestroyableObject, DamageEqualToTheHitPointsBreaksItAndLaterDamageIsIgnored)
{
    DestroyableRig rig;
    krDestroyableObject& crate = *rig.Place(kCrate);
    // 40 of 100 leaves 60 and no break; the next 60 brings it to exactly 0, which breaks it, turns
    // collision off and starts the contact countdown.
    EXPECT_EQ(DestroyableRig::Damage(crate, 40.0f).destroyed, 0);
    EXPECT_EQ(crate.hitPoints, 60.0f);
    EXPECT_TRUE(crate.collisionGeometry.IsEnabled());
    EXPECT_EQ(DestroyableRig::Damage(crate, 60.0f).destroyed, 1);
    EXPECT_TRUE(crate.IsDestroyed());
    EXPECT_FALSE(crate.collisionGeometry.IsEnabled());
    EXPECT_EQ(crate.contactCountdown, krDestroyableObject::kContactSteps);
    // Once broken, further damage neither lowers the hit points nor records its source as the last
    // car.
    EXPECT_EQ(DestroyableRig::Damage(crate, 60.0f, 7).destroyed, 0);
    EXPECT_EQ(crate.hitPoints, 0.0f);
    EXPECT_EQ(crate.lastCarId, 0) << "ignored damage credits nobody";

    // The reset restores the initial 100 hit points and the collision.
    DestroyableRig::Reset(crate);
    EXPECT_EQ(crate.hitPoints, 100.0f);
    EXPECT_TRUE(crate.collisionGeometry.IsEnabled());
}

TEST(krDestroyableObject, TheFirstDamageRemovesTheAttachedEffectAndAResetMakesItAgain)
{
    DestroyableRig rig;
    krDestroyableObject& lamp = *rig.Place(
        ObjectParameters({{u"HP", u"10"}, {u"Entity", u"krEffectSystem"}, {u"FileName", u"FX\\Glow.xml"}}));
    // The attached effect is made once the level has loaded.
    lamp.OnLevelLoaded();
    ASSERT_NE(lamp.attachedEntity.Get(), nullptr);
    EXPECT_EQ(InScene<krEffectSystem>(rig.objects.scene).size(), 1u);
    // Any damage, even 1 of 10 that does not break it, removes the attached effect.
    DestroyableRig::Damage(lamp, 1.0f);
    EXPECT_EQ(lamp.hitPoints, 9.0f);
    EXPECT_EQ(lamp.attachedEntity.Get(), nullptr);
    DestroyableRig::Reset(lamp);
    EXPECT_NE(lamp.attachedEntity.Get(), nullptr);
}

TEST(krDestroyableObject, BreakingSetsThePiecesGoingAndPlaysItsEffectsAndSound)
{
    MemoryFileSystem files;
    files.Put(u"Audio\\Crash1.WAV", "x");
    files.Put(u"Audio\\Crash2.WAV", "x");
    // The test keeps a pointer to the one-shot device before handing it to the global engine so it
    // can read the sounds played; the devices are released at the end for the next test.
    auto device = std::make_unique<krOneShotAudio>();
    krOneShotAudio& audio = *device;
    krEngine::Global().Init(nullptr, std::move(device), nullptr);

    DestroyableRig rig;
    // Node 0, RUIN_base, is the one ruin piece and gets a dust effect; Lid and Side are the two
    // debris pieces.
    rig.Node(0).parameters.Set(krString(u"Entity"), krString(u"EffectSystem"));
    rig.Node(0).parameters.Set(krString(u"FileName"), krString(u"FX\\Dust.xml"));
    krPropertyTable parameters = kCrate;
    parameters.Set(krString(u"ExplodeEffect"), krString(u"FX\\Boom.xml"));
    parameters.Set(krString(u"SND"), krString(u"Audio\\Crash*.WAV"));
    parameters.Set(krString(u"Lua:OnDestroy"), krString(u"CrateBroken"));
    krDestroyableObject& crate = *rig.Place(parameters, 20.0f);
    ASSERT_EQ(crate.ruinPieces.size(), 1u);
    ASSERT_EQ(crate.debrisPieces.size(), 2u);
    EXPECT_EQ(crate.ruinPieces[0].effect.GetId(), 0) << "made and placed, not yet playing";
    auto carOwned = std::make_unique<EventCar>();
    auto* car = carOwned.get();
    // The car is added to the scene so that its id can be found as the breaker.
    const int32_t carId = rig.objects.scene.AddEntity(std::move(carOwned));

    // Damage of 100 from the car breaks the crate and credits the car.
    DestroyableRig::Damage(crate, 100.0f, carId);
    for (const krBoxBody& piece : crate.debrisPieces)
        EXPECT_NE(piece.physicsWorld, nullptr) << "activated";
    EXPECT_NE(crate.ruinPieces[0].effect.GetId(), 0);
    EXPECT_EQ(crate.destroyingCarId, carId);
    EXPECT_EQ(crate.lastCarId, carId);
    ASSERT_EQ(car->Events("CrateBroken").size(), 1u);
    const std::vector<krNewExplosion*> explosions = InScene<krNewExplosion>(rig.objects.scene);
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0]->ownerId, carId);
    // The explosion sits at the object's z of 20.
    EXPECT_EQ(explosions[0]->transform.m[2][3], 20.0f) << "at the object, in world axes";
    EXPECT_EQ(explosions[0]->GetFileName().View(), u"FX\\Boom.xml");
    ASSERT_EQ(audio.oneShots.size(), 1u);
    // A file matching the Crash wildcard is played once, at the object, with the distances 50 and
    // 500.
    EXPECT_EQ(audio.oneShots[0].file.substr(0, 11), u"Audio\\Crash");
    EXPECT_EQ(audio.oneShots[0].min, 50.0f);
    EXPECT_EQ(audio.oneShots[0].max, 500.0f);
    EXPECT_EQ(audio.oneShots[0].position.z, 20.0f);

    // Pieces are stepped while it lies broken; a reset gives fresh ones.
    const krVertex before = crate.debrisPieces[0].body.GetPosition();
    // With gravity on, each update of the broken object followed by a physics step lets the debris
    // fall below its start height.
    rig.game.physics.SetGravity({0.0f, -10.0f, 0.0f, 0.0f});
    for (int step = 0; step < 10; ++step)
    {
        DestroyableRig::Update(crate);
        rig.game.physics.Step(1.0f / 60.0f);
    }
    EXPECT_LT(crate.debrisPieces[0].transform.m[1][3], before.y);
    DestroyableRig::Reset(crate);
    // The reset takes the debris out of the physics world and takes the ruin effect back out of
    // play.
    EXPECT_EQ(crate.debrisPieces[0].physicsWorld, nullptr);
    EXPECT_EQ(crate.ruinPieces[0].effect.GetId(), 0);
    krEngine::Global().ReleaseDevices();
}

TEST(krDestroyableObject, AnAttackerThatIsNoCarBreaksItWithoutHooks)
{
    DestroyableRig rig;
    // A listener's id is not a car, so no car is recorded as the breaker.
    krDestroyableObject& crate = *rig.Place(ObjectParameters({{u"HP", u"1"}, {u"Lua:OnDestroy", u"X"}}));
    const int32_t id = rig.objects.scene.AddEntity(std::make_unique<Listener>());
    DestroyableRig::Damage(crate, 5.0f, id);
    EXPECT_EQ(crate.destroyingCarId, 0);
    EXPECT_EQ(crate.lastCarId, id) << "credited with what it passes on all the same";
    DestroyableRig::Reset(crate);
    // 9999 names no entity, so again no car breaks it.
    DestroyableRig::Damage(crate, 5.0f, 9999);
    EXPECT_EQ(crate.destroyingCarId, 0);
}

TEST(krDestroyableObject, AnObjectThatStartsWithoutHitPointsIsBrokenButItsDebrisStaysPut)
{
    DestroyableRig rig;
    // No HP means 0 hit points, which counts as broken from the start.
    krDestroyableObject& wreck = *rig.Place({});
    EXPECT_TRUE(wreck.IsDestroyed());
    // Already broken, it reports no new break.
    EXPECT_EQ(DestroyableRig::Damage(wreck, 10.0f).destroyed, 0);
    for (int step = 0; step < 3; ++step)
        DestroyableRig::Update(wreck);
    // Updates do not set going the debris of an object that damage never broke.
    for (const krBoxBody& piece : wreck.debrisPieces)
        EXPECT_EQ(piece.physicsWorld, nullptr) << "never set going";
}

TEST(krDestroyableObject, AThrownOutDriverScoresOnceUntilAReset)
{
    DestroyableRig rig;
    krDestroyableObject& sign = *rig.Place(ObjectParameters(
        {{u"HP", u"100"}, {u"Score", u"75"}, {u"ExtraSteer", u"2"}, {u"FallThrough", u"1"}}));
    EventCar car;
    auto driver = Ragdoll(&car);
    // The driver bone's first contact sends HUD_StuntScore with ScoreType and Score to the
    // driver's car, sets the steering time to ExtraSteer, and falls through because FallThrough is
    // set.
    EXPECT_FALSE(OfferTriangle(sign, driver->bone)) << "the scoring contact falls through";
    ASSERT_EQ(car.Events("HUD_StuntScore").size(), 1u);
    EXPECT_EQ(car.Events("HUD_StuntScore")[0].numbers, (std::vector<double>{-1.0, 75.0}))
        << "a missing ScoreType sends -1";
    EXPECT_EQ(driver->steeringTimeLeft, 2.0f);
    // stuntScored stays set until a reset, so later contacts collide and score nothing.
    EXPECT_TRUE(OfferTriangle(sign, driver->bone)) << "later contacts collide";
    EXPECT_EQ(car.Events("HUD_StuntScore").size(), 1u);
    EXPECT_EQ(driver->steeringTimeLeft, 2.0f);

    // The car itself, and a geometry of the category without a driver, score nothing.
    EXPECT_TRUE(OfferTriangle(sign, car.chassis));
    // After the reset, a ragdoll-bone sphere with no driver still falls through but leaves
    // stuntScored clear, so the real driver scores a second time.
    DestroyableRig::Reset(sign);
    krSphereGeometry stray(1.0f);
    stray.SetCategoryBits(krCollisionCategory::kRagdollBone);
    EXPECT_FALSE(OfferTriangle(sign, stray)) << "falls through without scoring";
    EXPECT_FALSE(sign.stuntScored);
    EXPECT_FALSE(OfferTriangle(sign, driver->bone));
    EXPECT_EQ(car.Events("HUD_StuntScore").size(), 2u);
}

// The contact record the pass offers the object about the other geometry.
krContact ContactWith(krDestroyableObject& object, krGeometry& own, krGeometry& other)
{
    krContact contact;
    contact.geometry = &own;
    contact.otherGeometry = &other;
    contact.receiver = &object;
    // The other receiver comes from the other geometry, so a geometry without one gives a contact
    // with no other party.
    contact.otherReceiver = other.receiver;
    contact.createJoint = true;
    return contact;
}

TEST(krDestroyableObject, TheCollideHookFiresOncePerLifeAfterACarBrokeIt)
{
    DestroyableRig rig;
    // OnCollideFlag 6 is matched against each touched object's OnReceiveCollideFlag.
    krDestroyableObject& barrel = *rig.Place(ObjectParameters({{u"HP", u"10"},
                                                               {u"Lua:OnCollide", u"Ignite"},
                                                               {u"OnCollideFlag", u"6"},
                                                               {u"AllowDoingDamage", u"0"}}));
    // Fuel's flag 4 shares the bit 4 with 6; cold's flag 1 shares none.
    krWorldObject& fuel = *rig.objects.Place(5.0f, ObjectParameters({{u"OnReceiveCollideFlag", u"4"}}));
    auto listener = std::make_unique<Listener>();
    Listener* lamp = listener.get();
    // The listener attached to fuel records the variables the hook sets on it.
    fuel.attachedEntity.Reset(std::move(listener));
    fuel.attachedEntity.Join(&rig.objects.scene);
    krWorldObject& cold = *rig.objects.Place(6.0f, ObjectParameters({{u"OnReceiveCollideFlag", u"1"}}));
    auto carOwned = std::make_unique<EventCar>();
    auto* car = carOwned.get();
    const int32_t carId = rig.objects.scene.AddEntity(std::move(carOwned));
    krSphereGeometry fuelShape(1.0f), coldShape(1.0f);
    fuelShape.receiver = &fuel;
    coldShape.receiver = &cold;

    krContact touch = ContactWith(barrel, barrel.collisionGeometry, fuelShape);
    krSendMessage<krContact>(barrel, touch);
    // Before the object breaks, no touch fires the hook.
    EXPECT_TRUE(car->events.empty()) << "not broken yet";
    DestroyableRig::Damage(barrel, 10.0f, carId);
    touch = ContactWith(barrel, barrel.debrisPieces[0].geometry, coldShape);
    krSendMessage<krContact>(barrel, touch);
    EXPECT_TRUE(car->Events("Ignite").empty()) << "no shared bit";
    // Three touches of fuel fire the hook only once, with the number 4, and set Lit to 1 on fuel's
    // attached entity.
    for (int i = 0; i < 3; ++i)
    {
        touch = ContactWith(barrel, barrel.debrisPieces[0].geometry, fuelShape);
        krSendMessage<krContact>(barrel, touch);
    }
    ASSERT_EQ(car->Events("Ignite").size(), 1u);
    EXPECT_EQ(car->Events("Ignite")[0].numbers, std::vector<double>{4.0});
    ASSERT_EQ(lamp->variables.size(), 1u);
    EXPECT_EQ(lamp->variables[0].first, int32_t(krString(u"Lit").Hash()));
    EXPECT_EQ(lamp->variables[0].second, u"1");

    // Broken by what is not a car, it never fires; a flag of 0 never does.
    DestroyableRig::Reset(barrel);
    // Broken by source 0, no car was the breaker, so the hook stays silent.
    DestroyableRig::Damage(barrel, 10.0f, 0);
    touch = ContactWith(barrel, barrel.debrisPieces[0].geometry, fuelShape);
    krSendMessage<krContact>(barrel, touch);
    EXPECT_EQ(car->Events("Ignite").size(), 1u);
    // A flag of 0 shares no bit with anything.
    barrel.onCollideFlag = 0;
    DestroyableRig::Reset(barrel);
    DestroyableRig::Damage(barrel, 10.0f, carId);
    touch = ContactWith(barrel, barrel.debrisPieces[0].geometry, fuelShape);
    krSendMessage<krContact>(barrel, touch);
    EXPECT_EQ(car->Events("Ignite").size(), 1u);
}

TEST(krDestroyableObject, DamageIsPassedOnForFourStepsAfterACarTouchedItsDebris)
{
    DestroyableRig rig;
    krDestroyableObject& crate = *rig.Place(ObjectParameters({{u"HP", u"10"}, {u"AllowDoingDamage", u"1"}}));
    auto* target = krAddToScene(rig.objects.scene, std::make_unique<Listener>());
    krSphereGeometry targetShape(1.0f);
    targetShape.receiver = target;
    auto carOwned = std::make_unique<EventCar>();
    auto* car = carOwned.get();
    const int32_t carId = rig.objects.scene.AddEntity(std::move(carOwned));

    // Whole, it passes damage on at every contact with anything but a car.
    krContact touch = ContactWith(crate, crate.collisionGeometry, targetShape);
    krSendMessage<krContact>(crate, touch);
    ASSERT_EQ(target->damages.size(), 1u);
    // The damage passed on is 1000 of kind 1 from source 0, since no car has touched it yet, and
    // it carries the contact.
    EXPECT_EQ(target->damages[0].amount, 1000.0f);
    EXPECT_EQ(target->damages[0].kind, 1);
    EXPECT_EQ(target->damages[0].source, 0);
    EXPECT_EQ(target->damages[0].contact.geometry, &crate.collisionGeometry);

    DestroyableRig::Damage(crate, 10.0f);
    // A car touching the debris is marked soleBody, takes no damage and becomes lastCarId, which
    // starts the countdown.
    krContact carTouch = ContactWith(crate, crate.debrisPieces[0].geometry, car->chassis);
    krSendMessage<krContact>(crate, carTouch);
    EXPECT_TRUE(carTouch.soleBody) << "the car is not pushed";
    EXPECT_TRUE(car->damages.empty());
    EXPECT_EQ(crate.lastCarId, carId);
    // With one update after each, the next four contacts each pass damage and the fifth does not:
    // 1 earlier + 4 = 5.
    const size_t passed[] = {2, 3, 4, 5, 5};
    for (size_t step = 0; step < 5; ++step)
    {
        touch = ContactWith(crate, crate.debrisPieces[0].geometry, targetShape);
        krSendMessage<krContact>(crate, touch);
        EXPECT_EQ(target->damages.size(), passed[step]) << step;
        DestroyableRig::Update(crate);
    }
    EXPECT_EQ(target->damages.back().source, carId) << "credited to the car";
}

TEST(krDestroyableObject, WithoutAllowDoingDamageItPassesNothingOnAndSkipsOtherDestroyables)
{
    DestroyableRig rig;
    krDestroyableObject& crate = *rig.Place(ObjectParameters({{u"HP", u"10"}}));
    krDestroyableObject& other = *rig.Place(ObjectParameters({{u"HP", u"10"}}), 3.0f);
    auto* target = krAddToScene(rig.objects.scene, std::make_unique<Listener>());
    krSphereGeometry targetShape(1.0f);
    targetShape.receiver = target;
    // Without AllowDoingDamage a contact passes nothing on.
    krContact touch = ContactWith(crate, crate.collisionGeometry, targetShape);
    krSendMessage<krContact>(crate, touch);
    EXPECT_TRUE(target->damages.empty());

    // A pair with another destroyable is dropped unless this object allows doing damage.
    krCollisionCullData cull{&crate.collisionGeometry, &other.collisionGeometry, true};
    other.collisionGeometry.receiver = &other;
    krSendMessage<krCollisionCull>(crate, cull);
    EXPECT_FALSE(cull.collide);
    crate.allowDoingDamage = true;
    cull.collide = true;
    krSendMessage<krCollisionCull>(crate, cull);
    EXPECT_TRUE(cull.collide);
}

TEST(krDestroyableObject, AICarsFarFromAnyPlayerCameraAreLeftOut)
{
    DestroyableRig rig;
    krDestroyableObject& crate = *rig.Place(kCrate);
    // One camera sits at the origin and one 5000 along x.
    rig.game.AddCamera({0.0f, 0.0f, 0.0f, 0.0f});
    rig.game.AddCamera({5000.0f, 0.0f, 0.0f, 0.0f});
    EventCar car;
    car.chassis.SetPosition({10.0f, 0.0f, 0.0f, 0.0f});
    const auto collides = [&]
    {
        krCollisionCullData cull{&crate.collisionGeometry, &car.chassis, true};
        krSendMessage<krCollisionCull>(crate, cull);
        return cull.collide;
    };
    // A player's car at x 10 collides.
    EXPECT_TRUE(collides()) << "a player's car";
    car.aiHandled = true;
    // Once AI handles the car, a single camera far from it is enough to drop the pair.
    EXPECT_FALSE(collides()) << "one far camera is enough";
    rig.game.cameras.pop_back();
    EXPECT_TRUE(collides());
    car.chassis.SetPosition({1001.0f, 0.0f, 0.0f, 0.0f});
    // At 1001 from the only camera the car is too far as well.
    EXPECT_FALSE(collides());
    // krVariables is global, so it is saved and restored around the forced game type.
    const krPropertyTable saved = krVariables;
    krVariables.Set(krString(u"ForcedGameType"), krString(u"2"));
    // A forced game type of 2 keeps the pair colliding, and it is read without being written into
    // the game options.
    EXPECT_TRUE(collides()) << "not in Stuntman";
    EXPECT_EQ(rig.game.options.gameType, 0) << "the forced type is not stored";
    krVariables = saved;
}

TEST(krDestroyableObject, PairsWithoutAnotherReceiverChangeNothing)
{
    DestroyableRig rig;
    krDestroyableObject& crate = *rig.Place(ObjectParameters({{u"HP", u"10"}, {u"AllowDoingDamage", u"1"}}));
    // The ground sphere has no receiver, so the contact, the cull and the triangle offer all leave
    // things as they were.
    krSphereGeometry ground(1.0f);
    krContact touch = ContactWith(crate, crate.collisionGeometry, ground);
    krSendMessage<krContact>(crate, touch);
    EXPECT_FALSE(touch.soleBody);
    krCollisionCullData cull{&crate.collisionGeometry, &ground, true};
    krSendMessage<krCollisionCull>(crate, cull);
    EXPECT_TRUE(cull.collide);
    EXPECT_TRUE(OfferTriangle(crate, ground));
}

} // namespace
