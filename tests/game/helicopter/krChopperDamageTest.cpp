/*
 * Tests what krDamageMessage and krCollision do to a helicopter with 1000 maximum health:
 * difficulty and kind factors, bounds on extreme amounts, the kill and its listeners, crash damage
 * and the falling wreck. ChopperDamageRig builds the chopper into a net scene, points the game at
 * an empty stub world and swaps the global explosion maker for a lambda that records each effect
 * name and height. The destructor puts the maker back to null and restores the variables. Damage
 * fills a damage message, with 77 as the default source.
 */
#include "engine/core/config/krVariables.h"
#include "engine/core/scene/krScene.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "game/world/krWorldStepper.h"
#include "game/world/makers/krWorldEntityMakers.h"
#include "tests/game/helicopter/krChopperTestRig.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

// A world with nothing in it: its damage factors are what the helicopter asks.
class ChopperDamageWorld : public krWorldStepper
{
public:
    // BuildSceneFromLevel does nothing, so the world has no level content while still supplying
    // its damage factors.
    ChopperDamageWorld() : krWorldStepper(NoRunningGame(), nullptr, {}) {}
    void BuildSceneFromLevel() override {}
};

class ChopperDamageGame : public krNoRunningGame
{
public:
    // When this returns the chopper, the chopper is treated as the player's helicopter for
    // difficulty scaling.
    krMessageReceiver* GetPlayerCar(int32_t) const override { return playerCar; }
    krWorldStepper* GetWorld() const override { return world; }
    krMessageReceiver* playerCar = nullptr;
    krWorldStepper* world = nullptr;
};

// What the explosion maker made, where.
class ChopperTestExplosion : public krMessageReceiver
{
    KR_CLASS(ChopperTestExplosion, krMessageReceiver)
public:
    // Declares no handlers; it exists only so that the maker has something to return.
    static void DeclareMessages(krMessageDeclarer<ChopperTestExplosion>&) {}
};

// Hears deaths; one re-registers itself each time it hears one.
class ChopperTestListener : public krMessageReceiver
{
    KR_CLASS(ChopperTestListener, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ChopperTestListener>& messages)
    {
        messages.Handle<krEntityKilled, &ChopperTestListener::OnKilled>();
    }
    // When `rejoin` is set, it registers itself again while the kill is being announced; the kill
    // test checks that this does not bring a second notification.
    void OnKilled(const krEntityKilledData& kill)
    {
        heard.push_back(kill);
        if (!rejoin) return;
        krEntityIdData again{GetEntityId()};
        krSendMessage<krAddEntityListener>(*rejoin, again);
    }
    std::vector<krEntityKilledData> heard;
    krMessageReceiver* rejoin = nullptr;
};

struct ChopperDamageRig : ChopperRig
{
    ChopperDamageRig()
    {
        game.world = &world;
        saved = krVariables;
        PutChopper("Heli", "<P/>", chopperfile::TestPieces());
        auto record = Record(u"Heli");
        record.maxHp = 1000.0f;
        std::unique_ptr<krChopper> made = krChopper::Create(&game, record);
        chopper = made.get();
        // The scene owns the chopper from here; `chopper` stays a borrowed pointer. `scene` is
        // declared after `world` and `game`, so it is destroyed before them.
        scene.AddEntity(std::move(made));
        // The maker is global and the lambda captures this rig, hence the reset to null in the
        // destructor.
        WorldEntityMakers().explosion = [this](krRunningGame&, const krVertex& at, int32_t, int32_t,
                                               const krString& effect) -> std::unique_ptr<krMessageReceiver>
        {
            explosions.emplace_back(effect.View());
            explosionHeights.push_back(at.y);
            return std::make_unique<ChopperTestExplosion>();
        };
    }
    ~ChopperDamageRig()
    {
        WorldEntityMakers().explosion = nullptr;
        krVariables = saved;
    }
    void Damage(float amount, int32_t kind, int32_t source = 77)
    {
        krDamageMessageData damage;
        damage.source = source;
        damage.amount = amount;
        damage.kind = kind;
        krSendMessage<krDamageMessage>(*chopper, damage);
    }

    krPropertyTable saved;
    ChopperDamageWorld world;
    ChopperDamageGame game;
    krNetScene scene;
    krChopper* chopper = nullptr;
    std::vector<std::u16string> explosions;
    std::vector<float> explosionHeights;
};

// Damage 100 of kind 3: at difficulty 0 the player loses 80 and others 125, at 2 the reverse, at 1
// the player loses 100, and with no variable a non-player loses 100.
TEST(krChopperDamage, TheDifficultyScalesThePlayersHelicopterOneWayAndOthersTheOther)
{
    struct Case
    {
        const char16_t* difficulty; // null: no variable
        bool player;
        float loss;
    };
    for (const Case c : {Case{u"0", true, 80.0f}, Case{u"0", false, 125.0f}, Case{u"2", true, 125.0f},
                         Case{u"2", false, 80.0f}, Case{u"1", true, 100.0f}, Case{nullptr, false, 100.0f}})
    {
        ChopperDamageRig rig;
        if (c.difficulty) krVariables.Set(krString(u"Game_Difficulty"), krString(c.difficulty));
        if (c.player) rig.game.playerCar = rig.chopper;
        rig.Damage(100.0f, 3);
        EXPECT_EQ(rig.chopper->health, 1000.0f - c.loss) << (c.difficulty ? 'x' : '-') << c.player;
    }
}

// From 1000 health in a world: kinds 1 and 6 lose 12.5 of 100, kinds 0, 4, -1 and 8 lose nothing,
// and kind 3 loses 100. A NaN amount changes nothing and leaves the damage clock at 3. A negative
// amount heals nothing, while 1e30 stops at 0. Without a world, neither kind 3 nor kind 1 removes
// health, even with an amount of 1e30. All of the other cases restart the clock.
TEST(krChopperDamage, TheTypesFactorsAndHostileAmountsAreBounded)
{
    struct Case
    {
        int32_t kind;
        float amount;
        float health;        // afterwards, from 1000
        bool damageClock;    // timeSinceDamage restarted
        bool inWorld = true; // the game has a world, whose factors apply
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case c :
         {Case{1, 100.0f, 987.5f, true}, Case{6, 100.0f, 987.5f, true}, Case{0, 100.0f, 1000.0f, true},
          Case{4, 100.0f, 1000.0f, true}, Case{-1, 100.0f, 1000.0f, true}, Case{8, 100.0f, 1000.0f, true},
          Case{3, nan, 1000.0f, false}, Case{3, -1e30f, 1000.0f, true}, Case{3, 1e30f, 0.0f, true},
          Case{3, 100.0f, 900.0f, true}, Case{3, 100.0f, 1000.0f, true, false},
          Case{1, 1e30f, 1000.0f, true, false}})
    {
        ChopperDamageRig rig;
        if (!c.inWorld) rig.game.world = nullptr;
        rig.chopper->timeSinceDamage = 3.0f;
        rig.Damage(c.amount, c.kind);
        EXPECT_EQ(rig.chopper->health, c.health) << c.kind << " " << c.amount << " " << c.inWorld;
        EXPECT_EQ(rig.chopper->timeSinceDamage, c.damageClock ? 0.0f : 3.0f) << c.kind << " " << c.amount;
    }
}

TEST(krChopperDamage, TheKillExplodesTellsTheListenersOfThatMomentAndSwitchesTheHullOff)
{
    ChopperDamageRig rig;
    // `twice` is registered twice, `rejoining` once, and an id that belongs to neither listener
    // once more; the kill must still reach both listeners.
    auto* twice = krAddToScene(rig.scene, std::make_unique<ChopperTestListener>());
    auto rejoiningOwned = std::make_unique<ChopperTestListener>();
    rejoiningOwned->rejoin = rig.chopper;
    auto* rejoining = krAddToScene(rig.scene, std::move(rejoiningOwned));
    for (const int32_t id :
         {twice->GetEntityId(), rejoining->GetEntityId(), twice->GetEntityId(), 0x7FFF0000})
    {
        krEntityIdData listener{id};
        krSendMessage<krAddEntityListener>(*rig.chopper, listener);
    }
    // Exactly 30 of kind 3 from source 55 takes 30 health to 0, which is the kill; there is no
    // player, so no difficulty scaling applies.
    rig.chopper->health = 30.0f;
    rig.Damage(30.0f, 3, 55);
    EXPECT_EQ(rig.chopper->health, 0.0f);
    EXPECT_FALSE(rig.chopper->hull.IsEnabled());
    EXPECT_EQ(rig.explosions, std::vector<std::u16string>{u"FX\\Explosion.xml"});
    // Two notifications for two registrations, but only one for the listener that re-registered
    // during the announcement, so the list is read as it stood when the kill happened.
    ASSERT_EQ(twice->heard.size(), 2u);
    EXPECT_EQ(twice->heard[0].killer, 55);
    EXPECT_EQ(twice->heard[0].killed, rig.chopper->GetEntityId());
    EXPECT_EQ(rejoining->heard.size(), 1u);
    // Dead: further damage is dropped.
    rig.chopper->timeSinceDamage = 2.0f;
    rig.Damage(10.0f, 5);
    EXPECT_EQ(rig.chopper->timeSinceDamage, 2.0f);
    EXPECT_EQ(rig.explosions.size(), 1u);
}

// A rocket hit, kind 5, makes one explosion; an amount above the 1000 health also kills and adds
// the death explosion.
TEST(krChopperDamage, ARocketExplodesOnceAndTwiceWhenItKills)
{
    for (const float amount : {10.0f, 5000.0f})
    {
        ChopperDamageRig rig;
        rig.Damage(amount, 5);
        EXPECT_EQ(rig.explosions.size(), amount > 1000.0f ? 2u : 1u) << amount;
    }
}

// Only the hull touching category bit 0x1 costs health: the sensor sphere against the level and
// the hull against the 0x10 probe do nothing. At a local speed of 1200 a crash costs 100 and
// restarts timeSinceRespawn. At 0.5 seconds since then, a second crash is refused, while the
// earlier 0.6 was accepted.
TEST(krChopperDamage, CrashesAgainstTheLevelCostBySpeedAtMostEveryHalfSecond)
{
    ChopperDamageRig rig;
    krChopper& chopper = *rig.chopper;
    krBoxGeometry level({1.0f, 1.0f, 1.0f, 0.0f});
    level.SetCategoryBits(0x1);
    krSphereGeometry probe(1.0f);
    probe.SetCategoryBits(0x10);
    chopper.localVelocity = {0.0f, 0.0f, -1200.0f, 0.0f};
    chopper.timeSinceRespawn = 0.6f;
    const auto collide = [&](krGeometry& own, krGeometry& other)
    {
        krCollisionData collision{&own, &other, true};
        krSendMessage<krCollision>(chopper, collision);
    };
    collide(chopper.sensorSphere, level);
    collide(chopper.hull, probe);
    EXPECT_EQ(chopper.health, 1000.0f);
    collide(chopper.hull, level);
    EXPECT_EQ(chopper.health, 900.0f);
    EXPECT_EQ(chopper.timeSinceRespawn, 0.0f);
    chopper.timeSinceRespawn = 0.5f;
    collide(chopper.hull, level);
    EXPECT_EQ(chopper.health, 900.0f);
}

TEST(krChopperDamage, AWreckAtSixtyHertzExplodesSixteenTimesAndIsDoneWhenItsEightSecondsRunOut)
{
    ChopperDamageRig rig;
    krChopper& chopper = *rig.chopper;
    // High enough that the wreck's full eight seconds run out before it can reach the height
    // cutoff.
    chopper.position.y = 10000.0f;
    rig.Damage(5000.0f, 3);
    // Drops the kill explosion so that only the wreck's own explosions are counted.
    rig.explosions.clear();
    int doneOn = 0;
    // Capped at 600 frames, the loop stops on the first frame that reports the wreck done.
    for (int frame = 1; frame <= 600 && doneOn == 0; ++frame)
    {
        chopper.UpdateDestruction(1.0f / 60.0f);
        if (chopper.wreckDone) doneOn = frame;
    }
    EXPECT_EQ(rig.explosions.size(), 16u);
    // In single precision 480 sixtieths run the timer just below 0.
    EXPECT_EQ(doneOn, 480);
    // The wreck falls 4790 units over the 480 frames.
    EXPECT_EQ(chopper.position.y, 10000.0f - 4790.0f);

    // Low down it is done once below 20, the explosions going on.
    ChopperDamageRig low;
    low.chopper->position.y = 45.0f;
    low.Damage(5000.0f, 3);
    for (int frame = 1; frame <= 3; ++frame)
    {
        low.chopper->UpdateDestruction(1.0f / 60.0f);
        EXPECT_EQ(low.chopper->wreckDone, frame == 3) << frame;
    }
}

} // namespace
