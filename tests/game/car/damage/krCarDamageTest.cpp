// The car's damage: damage messages through the game's rules, with the crash
// sounds, and the contact forces of the physics step turned into damage for
// the car and for what it hit.
#include "engine/app/lua/krLuaHost.h"
#include "engine/devices/audio/krNullSound.h"
#include "engine/physics/world/krJoint.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krScriptGame.h"
#include "game/car/math/krCarMath.h"
#include "game/car/script/krCarScriptTypes.h"
#include "game/forcefields/krForceField.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krHeldKeysInput.h"
#include "tests/support/krTestOccupant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <lua5.1/lua.hpp>
#include <string>
#include <vector>

namespace
{
// The last three rows of kDamageCases send a forced NaN, an infinity and a negative amount; each
// comes back with amount 0 and health untouched.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Every ForceReport carries this step size, and contact damage and rumble strength scale with it:
// kDealtBase below is 0.00025 × 1/60 × 1e6 ≈ 4.1667, and a 1e6 push gives a rumble measure of only
// 0.83.
constexpr float kForceStep = 1.0f / 60.0f;

// Takes damage messages and keeps them, answering nothing.
class DamageTaker : public krMessageReceiver
{
    KR_CLASS(DamageTaker, krMessageReceiver)
public:
    // krDamageMessage is the one message named here, and OnDamage is the only code that fills
    // taken.
    static void DeclareMessages(krMessageDeclarer<DamageTaker>& messages)
    {
        messages.Handle<krDamageMessage, &DamageTaker::OnDamage>();
    }
    // Copies of every damage message the taker got, in arrival order, so they can be read after
    // the sender's data is gone; CarContactForces clears it between rows.
    std::vector<krDamageMessageData> taken;

private:
    void OnDamage(krDamageMessageData* damage) { taken.push_back(*damage); }
};

// A sound that keeps how it was played.
class PlayedSound : public krNullSound
{
public:
    // Records the loop count of each play (0 in every expectation here) and marks the sound
    // playing; nothing clears the flag, so after one play the sound reports IsPlaying for the rest
    // of the test, which is how the crash-sound test sees that a playing tier is not started
    // again.
    void Play(int32_t loops) override
    {
        plays.push_back(loops);
        playing = true;
    }
    bool IsPlaying() const override { return playing; }
    // Keeps only the first argument, the sound's position; the crash-sound test compares its y
    // with the car body's 4.
    void SetPosition(const krVertex& at, const krVertex&) override { position = at; }

    std::vector<int32_t> plays;
    bool playing = false;
    krVertex position;
};

// Records every Vibrate call as a (pad, strength) pair so the rumble test can compare the exact
// list.
class RumbleInput : public HeldKeysInput
{
public:
    void Vibrate(int32_t pad, float strength) override { rumbles.emplace_back(pad, strength); }
    std::vector<std::pair<int32_t, float>> rumbles;
};

class CarDamage : public ::testing::Test
{
protected:
    // Points the global scriptHost at this fixture's Lua host before binding, then defines
    // HUD_Damaged and HUD_DamageCar in Lua so each call appends text to events; %g prints 5/3 as
    // 1.66667. Multiplier 1 and the race type keep the expected amounts unscaled unless a test
    // changes them.
    CarDamage()
    {
        scriptHost = &host;
        RegisterCarScriptType(host);
        BindScriptGame(host.GetState(), rig.running);
        host.RunUtf8(
            0,
            "events = {}\n"
            "function HUD_Damaged(c, d, h) table.insert(events, string.format('Damaged %g %g', d, h)) end\n"
            "function HUD_DamageCar(c, a) table.insert(events, string.format('DamageCar %g', a)) end");
        rig.game.options.damageMultiplier = 1.0f;
        rig.game.options.gameType = krGameTypeRace;
        Ready(car);
    }
    // Clears scriptHost so the global does not keep pointing at host, which is destroyed with the
    // fixture's members.
    ~CarDamage() override { scriptHost = nullptr; }

    // Maximum HP and current health both at 1000 make fractions easy to read: a loss of 200 is
    // 0.2. Also used on cars a test adds later.
    static void Ready(krNewCar& ready)
    {
        krCarInternals::Fields(ready).settings->HP = 1000.0f;
        krCarInternals::Condition(ready).health = 1000.0f;
    }
    // Runs a chunk that joins events with ';' and empties the table, then reads its one result and
    // pops it so the Lua stack is left as found; each call returns only what the script heard
    // since the last call, or "" when nothing.
    std::string Events()
    {
        host.RunUtf8(1, "local text = table.concat(events, ';') events = {} return text");
        std::string text = lua_tostring(host.GetState(), -1);
        lua_pop(host.GetState(), 1);
        return text;
    }
    // Sends the message to the car and returns the local data afterwards: the car's handler writes
    // the amount it kept and the healthFraction into it, and the tests read those as the result.
    // forced sets unconditional to 1.
    krDamageMessageData Damage(float amount, bool forced = false)
    {
        krDamageMessageData damage;
        damage.source = 77;
        damage.amount = amount;
        damage.kind = 1;
        damage.unconditional = forced ? 1 : 0;
        krSendMessage<krDamageMessage>(car, damage);
        return damage;
    }

    krLuaHost host{size_t(8) << 20};
    DrivingRig rig;
    // Declared after rig, so it is initialized once the rig exists; the car starts at height 5.
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
};

// One row per situation: the fields up to wrecked are written onto the car and game before the
// message, the last three are what it must show after.
struct DamageCase
{
    const char* name;
    float amount;
    bool forced;
    float health;
    int32_t gameType;
    bool client;
    bool ai;
    bool killMove;
    bool invulnerable;
    bool wrecked;
    // What the message and the car show after.
    float amountAfter;
    float fraction;
    float healthAfter;
};

const DamageCase kDamageCases[] = {
    {"900 unforced", 900, false, 1000, 1, false, false, false, false, false, 600, 0.2f, 800},
    {"900 forced", 900, true, 1000, 1, false, false, false, false, false, 900, 0.3f, 700},
    {"2.4 ignored", 2.4f, false, 1000, 1, false, false, false, false, false, 2.4f, 0, 1000},
    {"2.5 taken", 2.5f, false, 1000, 1, false, false, false, false, false, 2.5f, 0.00083333f, 999.16667f},
    {"last 50 in a race", 300, false, 50, 1, false, false, false, false, false, 150, 0.1f, 0},
    {"last 50 in speed", 300, false, 50, 6, false, false, false, false, false, 150, 0.1f, 1},
    {"last 50 on a client", 300, false, 50, 1, true, false, false, false, false, 150, 0.1f, 1},
    {"an AI car", 600, false, 1000, 1, false, true, false, false, false, 150, 0.05f, 950},
    {"an AI car in battle", 600, false, 1000, 4, false, true, false, false, false, 600, 0.2f, 800},
    {"an AI car in big battle", 600, false, 1000, 3, false, true, false, false, false, 600, 0.2f, 800},
    {"during a kill move", 900, false, 1000, 1, false, false, true, false, false, 900, 0, 1000},
    {"forced during a kill move", 900, true, 1000, 1, false, false, true, false, false, 900, 0.3f, 700},
    {"invulnerable", 900, true, 1000, 1, false, false, false, true, false, 0, 0, 1000},
    {"wrecked", 900, false, 1000, 1, false, false, false, false, true, 0, 0, 1000},
    {"wrecked and forced", 900, true, 1000, 1, false, false, false, false, true, 900, 0.3f, 700},
    {"dead", 900, true, 0, 1, false, false, false, false, false, 0, 0, 0},
    {"not a number", kNaN, true, 1000, 1, false, false, false, false, false, 0, 0, 1000},
    {"infinite", kInfinity, true, 1000, 1, false, false, false, false, false, 0, 0, 1000},
    {"negative", -50, true, 1000, 1, false, false, false, false, false, 0, 0, 1000},
};
} // namespace

// Each row writes every field the rules read, so rows run in turn on one car without carrying
// state over. A killMoveTime of 0 counts as during a kill move and 10000 as not: the unforced row
// then keeps its amount but takes no health. The invulnerable, wrecked-and-unforced, dead, NaN,
// infinite and negative rows come back with amount 0.
TEST_F(CarDamage, DamageGoesThroughTheGamesRules)
{
    for (const DamageCase& c : kDamageCases)
    {
        SCOPED_TRACE(c.name);
        krCarInternals::Condition(car).health = c.health;
        rig.game.options.gameType = c.gameType;
        rig.game.client = c.client;
        krCarInternals::Inputs(car).aiHandling = c.ai;
        krCarInternals::Fields(car).killMoveTime = c.killMove ? 0.0f : 10000.0f;
        krCarInternals::Condition(car).invulnerable = c.invulnerable;
        krCarInternals::Condition(car).destroyed = c.wrecked;
        const krDamageMessageData after = Damage(c.amount, c.forced);
        EXPECT_NEAR(after.amount, c.amountAfter, 1e-3f);
        EXPECT_NEAR(after.healthFraction, c.fraction, 1e-6f);
        EXPECT_NEAR(car.Condition().Health(), c.healthAfter, 1e-3f);
    }
    // Across all the rows, exactly three leave a console line matched by "damage".
    EXPECT_EQ(rig.console.Count(u"damage"), 3);
}

TEST_F(CarDamage, TheGamesMultiplierScalesAndTheScriptHearsIt)
{
    // With multiplier 2, an unforced 900 comes back as 1200, twice the 600 cap, and costs 1200 / 3
    // = 400: fraction 0.4, health 600, and the script hears the loss and what is left.
    rig.game.options.damageMultiplier = 2.0f;
    const krDamageMessageData after = Damage(900.0f);
    EXPECT_FLOAT_EQ(after.amount, 1200.0f);
    EXPECT_FLOAT_EQ(after.healthFraction, 0.4f);
    EXPECT_FLOAT_EQ(car.Condition().Health(), 600.0f);
    EXPECT_EQ(Events(), "Damaged 400 600");
    // Nothing applied, nothing heard.
    Damage(1.0f);
    // 1 is under the 2.5 that counts at HP 1000, even doubled, so the script hears nothing.
    EXPECT_EQ(Events(), "");
}

TEST_F(CarDamage, ACarWithoutMaximumHealthLosesNoFraction)
{
    // With HP 0 there is no base for a fraction, so it stays exactly 0, while health still drops
    // by 30 / 3 = 10.
    krCarInternals::Fields(car).settings->HP = 0.0f;
    const krDamageMessageData after = Damage(30.0f);
    EXPECT_EQ(after.healthFraction, 0.0f);
    EXPECT_FLOAT_EQ(car.Condition().Health(), 990.0f);
}

TEST_F(CarDamage, ACrashSoundOfTheDamagesTierPlaysOnceAtTheCar)
{
    // The car's own tiers are moved out here and moved back on the last line, so the car holds no
    // pointers into the local sounds once the test returns.
    std::vector<std::vector<krSound*>> kept = std::move(krCarInternals::Sounds(car).crashSounds);
    std::vector<PlayedSound> sounds(6);
    krCarInternals::Sounds(car).crashSounds.assign(6, {});
    for (size_t tier = 0; tier < 6; ++tier)
        krCarInternals::Sounds(car).crashSounds[tier] = {&sounds[tier]};
    // Each played sound must report this position's y, 4.
    krCarInternals::Body(car).SetPosition({3.0f, 4.0f, 5.0f, 0.0f});
    // Damage from 1 up counts.
    krCarInternals::Fields(car).settings->HP = 400.0f;
    // Each amount just inside its tier.
    const float amounts[] = {1.5f, 2.5f, 4.5f, 8.5f, 33.0f, 65.0f};
    for (float amount : amounts)
        Damage(amount);
    // Every tier's sound has exactly one play, with loop count 0, placed at the car's height.
    for (size_t tier = 0; tier < 6; ++tier)
    {
        SCOPED_TRACE(tier);
        EXPECT_EQ(sounds[tier].plays, std::vector<int32_t>{0});
        EXPECT_EQ(sounds[tier].position.y, 4.0f);
    }
    // A tier's sound that still plays is not started again; ignored damage plays nothing.
    Damage(65.0f);
    Damage(0.9f);
    // The second 65 found tier 5's sound still playing, since a PlayedSound never stops, and 0.9
    // is under the 1 that counts at HP 400.
    EXPECT_EQ(sounds[5].plays.size(), 1u);
    EXPECT_EQ(sounds[0].plays.size(), 1u);
    // A car whose settings have fewer tiers plays none for the missing ones.
    krCarInternals::Sounds(car).crashSounds.resize(2);
    // 100 at HP 400 belongs to a tier past the two left; the call only has to complete.
    Damage(100.0f);
    krCarInternals::Sounds(car).crashSounds = std::move(kept);
}

namespace
{
// A contact force report between two geometries, as the physics step sends it.
class ForceReport
{
public:
    // Joins the two geometries in one contact joint and points data at it; the step size is fixed
    // at 1/60 and the velocities are left for the caller.
    ForceReport(krGeometry* first, krGeometry* second)
    {
        joint.geometry1 = first;
        joint.geometry2 = second;
        data.joint = &joint;
        data.stepSize = kForceStep;
    }
    // Returns the report's own data by reference, and that data points at this object's joint, so
    // the ForceReport must outlive the send.
    krPhysicsForceData& Forces(const krVertex& force1, const krVertex& force2)
    {
        data.force1 = force1;
        data.force2 = force2;
        return data;
    }

    krContactJoint joint;
    krPhysicsForceData data{};
};

// Default force on both sides; kStill is the zero vector and kMoving a speed of 10 along X.
const krVertex kMegaX{1e6f, 0.0f, 0.0f, 0.0f};
const krVertex kStill;
const krVertex kMoving{10.0f, 0.0f, 0.0f, 0.0f};
// 0.00025 x h x 1e6: the dealt damage before the speed multiplier.
constexpr float kDealtBase = 0.00025f * kForceStep * 1e6f;

class CarContactForces : public CarDamage
{
protected:
    // The wall's receiver is taker, so damage the car deals to it lands in taken; category bit 0x1
    // is an ordinary one that deals damage, and the damage-object test changes it.
    CarContactForces()
    {
        wall.receiver = &taker;
        wall.SetCategoryBits(0x1);
    }
    // The first geometry's velocity and force are the own ones, the second's the other, matching
    // how ForceReport fills joint and data; the report goes to car.
    void Report(krGeometry* own, krGeometry* other, const krVertex& ownVelocity,
                const krVertex& otherVelocity, const krVertex& ownForce = kMegaX,
                const krVertex& otherForce = kMegaX)
    {
        ForceReport report(own, other);
        report.data.velocity1 = ownVelocity;
        report.data.velocity2 = otherVelocity;
        krSendMessage<krPhysicsForce>(car, report.Forces(ownForce, otherForce));
    }

    DamageTaker taker;
    krBoxGeometry wall{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
};
} // namespace

// The rows fit a multiplier of 2 × own speed / other speed, the ratio held between 1/32 and 8: 10
// against 0 gives 16, 0 against 10 gives 2/32, equal speeds or both standing 2, 15 against 10
// gives 3. With base ≈ 4.1667, hitting a standing car sends about 66.7.
TEST_F(CarContactForces, TheSlowerSideDealsLessAndTheFasterMore)
{
    struct Case
    {
        const char* name;
        krVertex own;
        krVertex other;
        float multiplier;
    };
    const Case cases[] = {
        {"hit while standing", kStill, kMoving, 2.0f / 32.0f},
        {"hitting a standing one", kMoving, kStill, 16.0f},
        {"both at one speed", kMoving, kMoving, 2.0f},
        {"both standing", kStill, kStill, 2.0f},
        {"a little faster", {15.0f, 0, 0, 0}, kMoving, 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        taker.taken.clear();
        Report(&krCarInternals::Fields(car).chassisBox, &wall, c.own, c.other);
        // ASSERT stops the row before taken[0] is read when no message came.
        ASSERT_EQ(taker.taken.size(), 1u);
        const krDamageMessageData& sent = taker.taken[0];
        EXPECT_NEAR(sent.amount, kDealtBase * c.multiplier, 1e-4f);
        // The car names itself as the source and sends kind 1, unconditional 0 and reserved -1,
        // with contact.mu 100.
        EXPECT_EQ(sent.source, car.GetEntityId());
        EXPECT_EQ(sent.kind, 1);
        EXPECT_EQ(sent.unconditional, 0);
        EXPECT_EQ(sent.reserved, -1);
        EXPECT_EQ(sent.contact.mu, 100.0f);
    }
    // The second geometry of the joint may be the car's: its force and speed
    // are then the car's.
    taker.taken.clear();
    // The wall is now the first geometry. The amount is 2 × base × 16: the wall's force 2e6, sent
    // as force1, sets the size, and the car's speed 10, sent as velocity2, against the wall's 0
    // gives the 16.
    ForceReport swapped(&wall, &krCarInternals::Fields(car).chassisBox);
    swapped.data.velocity1 = kStill;
    swapped.data.velocity2 = kMoving;
    krSendMessage<krPhysicsForce>(car, swapped.Forces(Scaled(kMegaX, 2.0f), kMegaX));
    ASSERT_EQ(taker.taken.size(), 1u);
    EXPECT_NEAR(taker.taken[0].amount, 2.0f * kDealtBase * 16.0f, 1e-3f);
}

TEST_F(CarContactForces, AKillMoveDealsFiveTimesAndBattlesHalveTheAI)
{
    // With killMoveTime 0 the usual 2 × base becomes 10 × base; at 1.5 it is the usual 2 again. An
    // AI car in the monster-truck game deals half, base, but in a race the full 2.
    krCarInternals::Fields(car).killMoveTime = 0.0f;
    Report(&krCarInternals::Fields(car).chassisBox, &wall, kMoving, kMoving);
    krCarInternals::Fields(car).killMoveTime = 1.5f;
    Report(&krCarInternals::Fields(car).chassisBox, &wall, kMoving, kMoving);
    krCarInternals::Inputs(car).aiHandling = 1;
    rig.game.options.gameType = krGameTypeMonsterTrucks;
    Report(&krCarInternals::Fields(car).chassisBox, &wall, kMoving, kMoving);
    rig.game.options.gameType = krGameTypeRace;
    Report(&krCarInternals::Fields(car).chassisBox, &wall, kMoving, kMoving);
    ASSERT_EQ(taker.taken.size(), 4u);
    EXPECT_NEAR(taker.taken[0].amount, kDealtBase * 10.0f, 1e-3f);
    EXPECT_NEAR(taker.taken[1].amount, kDealtBase * 2.0f, 1e-4f);
    EXPECT_NEAR(taker.taken[2].amount, kDealtBase, 1e-4f);
    EXPECT_NEAR(taker.taken[3].amount, kDealtBase * 2.0f, 1e-4f);
}

TEST_F(CarContactForces, TheCarDamagesItselfExceptAgainstCarsAndForceFields)
{
    // 0.0003 x h x 1e6 = 5, which the rules make 5 / 3.
    Report(&krCarInternals::Fields(car).chassisBox, &wall, kStill, kStill);
    EXPECT_NEAR(car.Condition().Health(), 1000.0f - 5.0f / 3.0f, 1e-3f);
    EXPECT_EQ(Events(), "Damaged 1.66667 998.333");

    // A force field as the wall's receiver, and then another car as the other side, both leave the
    // car's own health where the first hit put it.
    krForceField field;
    wall.receiver = &field;
    Report(&krCarInternals::Fields(car).chassisBox, &wall, kStill, kStill);
    krNewCar& other = rig.AddCar({20.0f, 5.0f, 0.0f, 0.0f});
    Ready(other);
    Report(&krCarInternals::Fields(car).chassisBox, &krCarInternals::Fields(other).chassisBox, kStill,
           kStill);
    EXPECT_NEAR(car.Condition().Health(), 1000.0f - 5.0f / 3.0f, 1e-3f);
    // A geometry of no one counts as the world.
    Report(&krCarInternals::Fields(car).chassisBox, nullptr, kStill, kStill);
    // The null other side counts as the world, so a second 5 / 3 is taken.
    EXPECT_NEAR(car.Condition().Health(), 1000.0f - 10.0f / 3.0f, 1e-3f);
}

TEST_F(CarContactForces, DamageObjectsAndWheelRaysTakeNoDamageFromACar)
{
    // Each of these masks keeps the wall from getting a message, the last one even with the usual
    // 0x1 set too; the car still takes 5 / 3 each time, 5 over the three.
    for (uint32_t category : {0x80000u, 0x40000u, 0x80001u})
    {
        SCOPED_TRACE(category);
        wall.SetCategoryBits(category);
        Report(&krCarInternals::Fields(car).chassisBox, &wall, kMoving, kStill);
    }
    EXPECT_TRUE(taker.taken.empty());
    // The car still took its own share each time.
    EXPECT_NEAR(car.Condition().Health(), 1000.0f - 5.0f, 1e-3f);

    // Contacts of the car's own wheel rays do nothing at all.
    wall.SetCategoryBits(0x1);
    const float health = car.Condition().Health();
    // A wheel ray as either the first or the second geometry gives neither a message nor a health
    // change.
    Report(car.Wheels()[0].ray.get(), &wall, kMoving, kStill);
    Report(&wall, car.Wheels()[1].ray.get(), kMoving, kStill);
    EXPECT_TRUE(taker.taken.empty());
    EXPECT_EQ(car.Condition().Health(), health);
    // Nor does a report without a geometry of the car.
    Report(&wall, &wall, kMoving, kStill);
    EXPECT_TRUE(taker.taken.empty());
    EXPECT_EQ(car.Condition().Health(), health);
}

TEST_F(CarContactForces, TheChassisIsPushedByTheImpactInItsOwnFrame)
{
    // Turned a quarter about Y: the world's X is the car's Z.
    krCarInternals::Body(car).SetQuaternion(QuaternionFromAxisAngle(krVertex::UnitY, 1.5707964f));
    // The push is 1e6 along world X; after the quarter turn about Y the offset lies on the car's
    // own Z with size 0.1 and its X stays 0. Its sign is not checked.
    Report(&krCarInternals::Fields(car).chassisBox, &wall, kStill, kStill);
    EXPECT_NEAR(car.ImpactOffset().x, 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(car.ImpactOffset().z), 0.1f, 1e-6f);
    // A damage object's contact does not push the body.
    krCarInternals::Fields(car).impactOffset = krVertex::Zero;
    // The offset is cleared first so the next report starts from none; with the car as its
    // receiver, this box takes the place of one of the car's damage objects rather than the
    // chassis.
    krBoxGeometry part{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    part.receiver = &car;
    Report(&part, &wall, kStill, kStill);
    EXPECT_EQ(car.ImpactOffset().LengthSquared(), 0.0f);
}

TEST_F(CarContactForces, AHardHitRumblesThePadsOfSeatsStillInTheCar)
{
    // The engine's global input is this local object until the last line resets it to none, after
    // the seats that point at local occupants are cleared.
    RumbleInput input;
    krEngine::Global().Init(nullptr, nullptr, &input);
    krTestOccupant seated(&car);
    krTestOccupant thrown(&car);
    thrown.launched = true;
    // Pad numbers for the crew; the expected rumbles go to pads 0 and 2, both at strength 0.8, and
    // none to pad 1.
    krCarInternals::Crew(car).playerIndex = 0;
    krCarInternals::Crew(car).playerIndices[0] = 1;
    krCarInternals::Crew(car).playerIndices[1] = 2;
    krCarInternals::Crew(car).seats[0] = &seated;
    krCarInternals::Crew(car).seats[1] = &thrown;
    // h x 5e-5 x |F| must pass 2: 1e6 at 1/60 is only 0.83.
    const krVertex hard{3e6f, 0.0f, 0.0f, 0.0f};
    // 3e6 at 1/60 gives 1/60 × 5e-5 × 3e6 = 2.5, past 2, yet with the cooldown still at its
    // starting value nothing rumbles.
    Report(&krCarInternals::Fields(car).chassisBox, &wall, kStill, kStill, hard);
    EXPECT_TRUE(input.rumbles.empty()) << "no rumble before the first update";
    // At 0.1 the cooldown allows a rumble; the 1e6 report below, at 0.83, is still too soft for
    // one.
    krCarInternals::Fields(car).rumbleCooldown = 0.1f;
    Report(&krCarInternals::Fields(car).chassisBox, &wall, kStill, kStill, kMegaX);
    EXPECT_TRUE(input.rumbles.empty());
    Report(&krCarInternals::Fields(car).chassisBox, &wall, kStill, kStill, hard);
    EXPECT_EQ(input.rumbles, (std::vector<std::pair<int32_t, float>>{{0, 0.8f}, {2, 0.8f}}));
    // A rumble sets the cooldown to -0.5, and at that value the next hard hit adds no rumble.
    EXPECT_EQ(krCarInternals::Fields(car).rumbleCooldown, -0.5f);
    Report(&krCarInternals::Fields(car).chassisBox, &wall, kStill, kStill, hard);
    EXPECT_EQ(input.rumbles.size(), 2u);
    krCarInternals::Crew(car).seats[0] = krCarInternals::Crew(car).seats[1] = nullptr;
    krEngine::Global().Init(nullptr, nullptr, nullptr);
}

TEST_F(CarContactForces, AHitCarRewardsTheHitter)
{
    krNewCar& other = rig.AddCar({20.0f, 5.0f, 0.0f, 0.0f});
    Ready(other);
    krCarInternals::Aids(car).boostAmount = 0.5f;
    // 4 x base: twice as fast as the other, whose force is 60 x 1e6: 1000
    // damage, capped at 200 by the other car.
    const krVertex crushing{6e7f, 0.0f, 0.0f, 0.0f};
    Report(&krCarInternals::Fields(car).chassisBox, &krCarInternals::Fields(other).chassisBox,
           {20.0f, 0, 0, 0}, kMoving, kMegaX, crushing);
    EXPECT_FLOAT_EQ(other.Condition().Health(), 800.0f);
    EXPECT_EQ(Events(), "Damaged 200 800;DamageCar 600");
    // The boost starts at 0.5 and this hit fills it to 1 with a gain pulse of 1; DamageDealt is
    // 200 / 1000 = 0.2, the health the other lost against its HP. BumpTime stays 0 here, while the
    // next part, with an AI car ahead, sets it to 1.
    EXPECT_FLOAT_EQ(car.Aids().BoostAmount(), 1.0f);
    EXPECT_EQ(car.Aids().BoostGainPulse(), 1.0f);
    EXPECT_FLOAT_EQ(car.Condition().DamageDealt(), 0.2f);
    EXPECT_EQ(other.BumpTime(), 0.0f);

    // An AI car ahead in the race bumps the other; battles give no boost.
    krCarInternals::Inputs(car).aiHandling = 1;
    krCarInternals::Race(car).raceProgress = 2.0f;
    krCarInternals::Aids(car).boostAmount = 0.0f;
    krCarInternals::Aids(car).boostGainPulse = 0.0f;
    rig.game.options.gameType = krGameTypeBattle;
    Report(&krCarInternals::Fields(car).chassisBox, &krCarInternals::Fields(other).chassisBox, kMoving,
           kMoving, kMegaX, crushing);
    EXPECT_EQ(other.BumpTime(), 1.0f);
    EXPECT_EQ(car.Aids().BoostAmount(), 0.0f);
    EXPECT_EQ(car.Aids().BoostGainPulse(), 0.0f);
    // 500 halved, a third of it taken.
    EXPECT_FLOAT_EQ(car.Condition().DamageDealt(), 0.2f + 250.0f / 3.0f / 1000.0f);
    // Damage the other ignores is still reported as sent (kept as designed).
    Events();
    krCarInternals::Fields(other).killMoveTime = 0.0f;
    rig.game.options.gameType = krGameTypeRace;
    Report(&krCarInternals::Fields(car).chassisBox, &krCarInternals::Fields(other).chassisBox, kMoving,
           kMoving, kMegaX, kMegaX);
    // 2 × base with 1e6 is 8.33333, reported through DamageCar even though the other car's health
    // and the hitter's DamageDealt stay as they were.
    EXPECT_EQ(Events(), "DamageCar 8.33333");
    EXPECT_FLOAT_EQ(car.Condition().DamageDealt(), 0.2f + 250.0f / 3.0f / 1000.0f);
}

TEST_F(CarContactForces, AHangingDamageObjectHitHardEnoughIsTornOffNextStep)
{
    // The lambda sets this car's first damage object: break at 5e5, destroy at 2e6, a torque limit
    // of 10, both HP thresholds 0 and a hinge about X.
    krNewCar& built = rig.AddSceneCar({40.0f, 0.7f, 0.0f, 0.0f},
                                      [](krNewCar& c)
                                      {
                                          krDamageObjectSettings& bumper =
                                              krCarInternals::Fields(c).settings->DamageObjects[0];
                                          bumper.BreakForce = 5e5f;
                                          bumper.DestroyForce = 2e6f;
                                          bumper.TorqueLimit = 10.0f;
                                          bumper.BreakHP = 0.0f;
                                          bumper.RestoreHP = 0.0f;
                                          bumper.Hinges[0].Axis = {1.0f, 0.0f, 0.0f, 0.0f};
                                      });
    krCarInternals::Fields(built).aliveTime = 2.0f;
    Ready(built);
    krDamageObjectState& part = krCarInternals::Fields(built).damageObjects[0];
    // Sends the same force on both sides, with the part's geometry first and the wall second.
    const auto hit = [&](const krVertex& force)
    {
        ForceReport report(part.geometry.get(), &wall);
        krSendMessage<krPhysicsForce>(built, report.Forces(force, force));
    };
    const krVertex hard{3e6f, 0.0f, 0.0f, 0.0f};
    const krVertex middle{1e6f, 0.0f, 0.0f, 0.0f};
    // Intact: a hit past the break force is left to the health rules.
    hit(hard);
    EXPECT_EQ(part.jointLoad, 0.0f);
    part.Break(built, 0);
    ASSERT_TRUE(part.IsHanging());
    // Hanging, 1e6 is under the destroy force 2e6, so no load is stored; 3e6 is over it and stores
    // the torque limit 10 as the joint's load.
    hit(middle);
    EXPECT_EQ(part.jointLoad, 0.0f);
    hit(hard);
    EXPECT_EQ(part.jointLoad, 10.0f);
    // The stored load is acted on here, not at the hit: the part flies only after this call.
    built.UpdateDamageObjects();
    EXPECT_TRUE(part.IsFlying());
    // Once flying, a hard hit stores no load again.
    part.jointLoad = 0.0f;
    hit(hard);
    EXPECT_EQ(part.jointLoad, 0.0f);
}
