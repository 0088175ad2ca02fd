// The bonus system beside a player's car: jumps, its own health, long boosts
// and damage dealt, each shown on its HUD panel for two seconds.
#include "game/car/aids/krCarBonusSystem.h"
#include "engine/menu/krSlidingFunc.h"
#include "engine/menu/krSlidingReferences.h"
#include "game/car/aids/krCarBonusReceiver.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
// Length of each update Run sends; twenty make a second.
constexpr float kBonusStep = 0.05f;

class BonusMeter : public krCarBonusReceiver
{
public:
    // Keeps every amount added; GetCarBonus always reports 0.
    void AddCarBonus(float amount) override { added.push_back(amount); }
    float GetCarBonus() override { return 0.0f; }
    std::vector<float> added;
};

class CarBonus : public ::testing::Test
{
protected:
    CarBonus()
    {
        // Maximum and current health are both 1000, so 988 reads as 99 on the damage panel.
        krCarInternals::Fields(car).settings->HP = 1000.0f;
        krCarInternals::Condition(car).health = 1000.0f;
        krCarInternals::Crew(car).playerIndex = 0;
        bonus = krAddToScene(*rig.scene, krCarBonusSystem::Create(&meter, &car));
        // Panel references are looked up by name through static krSlidingFunc calls, so ones left
        // by an earlier test are cleared here and again on teardown.
        Clear();
    }
    ~CarBonus() override { Clear(); }

    // Clears both player slots of every panel.
    static void Clear()
    {
        for (int32_t index = 0; index < krCarBonusSystem::kPanelCount; ++index)
            for (int32_t player = 0; player < 2; ++player)
                krSlidingFunc::ClearReferenceByName(krString(krCarBonusSystem::PanelName(index, player)));
    }
    // The bonus system's steps, seconds long in all.
    void Run(float seconds)
    {
        // Rounds to the nearest whole count: Run(0.5f) sends 10 updates, Run(kBonusStep) one. n
        // goes out as each update's counter.
        for (int32_t n = 0; n < int32_t(seconds / kBonusStep + 0.5f); ++n)
        {
            krUpdateData update{{kBonusStep, 1.0f / kBonusStep, 1}, n};
            krSendMessage<krUpdate>(*bonus, update);
        }
    }
    static std::optional<int32_t> Shown(const char16_t* name)
    {
        // nullopt means never shown or cleared; otherwise the sliding index, 1 while shown and 0
        // once hidden.
        const krSlidingReference* reference = SlidingReferences().Find(krString(name));
        return reference ? std::optional<int32_t>(reference->index) : std::nullopt;
    }
    // Take-off at (0, 5, 0), one step to register leaving the ground, airTime seconds aloft, then
    // a landing length away. (0.6, 0.8) is a unit direction, so the flat distance is exactly
    // length.
    void Jump(float length, float airTime)
    {
        krCarInternals::Body(car).SetPosition({0.0f, 5.0f, 0.0f, 0.0f});
        krCarInternals::Fields(car).inAir = 1;
        Run(kBonusStep);
        Run(airTime);
        krCarInternals::Body(car).SetPosition({length * 0.6f, 5.0f, length * 0.8f, 0.0f});
        krCarInternals::Fields(car).inAir = 0;
        Run(kBonusStep);
    }

    DrivingRig rig;
    krNewCar& car = rig.AddSceneCar({0.0f, 5.0f, 0.0f, 0.0f});
    BonusMeter meter;
    krCarBonusSystem* bonus = nullptr;
};
} // namespace

TEST_F(CarBonus, ALongJumpFillsTheMeterAndShowsItsScore)
{
    Jump(100.0f, 0.5f);
    ASSERT_EQ(meter.added.size(), 1u);
    // 100 units and half a second of air give 0.015 to the meter and 7 to the panel.
    EXPECT_NEAR(meter.added[0], 0.015f, 1e-6f);
    EXPECT_EQ(bonus->GetPanelValue(krCarBonusSystem::kJumpPanel), 7);
    EXPECT_EQ(Shown(u"JumpPanel"), 1);
    EXPECT_NEAR(bonus->jump.distance, 100.0f, 1e-3f);
    // The panel stays up two seconds: still shown 1.9 s after landing and hidden after 2.1 s.
    Run(1.9f);
    EXPECT_EQ(Shown(u"JumpPanel"), 1);
    Run(0.2f);
    EXPECT_EQ(Shown(u"JumpPanel"), 0);
    // A panel keeps its value once hidden.
    EXPECT_EQ(bonus->GetPanelValue(krCarBonusSystem::kJumpPanel), 7);
}

// The HUD's panel, drawn through a sliding link, glides to the key its index
// names: key 1 while the bonus system shows it, key 0 once it hides it.
TEST_F(CarBonus, AShownPanelSlidesToItsKeyAndBack)
{
    krPropertyTable link;
    // The panel rests at x0 -200 and slides to x1 20, y1 50, at Min 100 units a second.
    for (const auto& [name, value] : {std::pair{u"Name", u"JumpPanel"},
                                      {u"Interpolator", u"Lerp"},
                                      {u"Index", u"-1"},
                                      {u"x0", u"-200"},
                                      {u"x1", u"20"},
                                      {u"y1", u"50"},
                                      {u"Min", u"100"}})
        link.Set(krString(name), krString(value));
    krSlidingFunc sliding;
    krMenuPosData place;
    place.properties = link;
    place.x = -200.0f;
    // Starts drawn at x0, the hidden key.
    sliding.OnPos(place);
    krGameMenuUpdateData frame;
    frame.properties = &link;
    frame.dt = 0.5f;
    const auto slide = [&](int frames)
    {
        for (int n = 0; n < frames; ++n)
            sliding.Update(frame);
        krMenuPosData drawn;
        drawn.properties = link;
        sliding.OnPos(drawn);
        return std::pair{drawn.x, drawn.y};
    };
    Jump(100.0f, 0.5f);
    // y reaches 50 in the first frame while x still glides.
    EXPECT_EQ(slide(1), std::pair(-150.0f, 50.0f)) << "50 units a frame at 100 a second";
    // Four more frames: -150 to 20 is 170, which 50 a frame covers in four, stopping at the key.
    EXPECT_EQ(slide(4), std::pair(20.0f, 50.0f));
    Run(2.1f);
    // Hidden after 2.1 s, index 0: five frames carry x back 220 units to -200, and y returns to 0.
    EXPECT_EQ(slide(5), std::pair(-200.0f, 0.0f));
}

TEST_F(CarBonus, ShortFlatOrFlippedJumpsGiveNothing)
{
    // 66.6 units is too short to count.
    Jump(66.6f, 0.5f);
    // Landing right after take-off.
    krCarInternals::Body(car).SetPosition({0.0f, 5.0f, 0.0f, 0.0f});
    krCarInternals::Fields(car).inAir = 1;
    Run(kBonusStep);
    krCarInternals::Body(car).SetPosition({300.0f, 5.0f, 0.0f, 0.0f});
    krCarInternals::Fields(car).inAir = 0;
    Run(kBonusStep);
    // Turned past the horizontal in the air.
    krCarInternals::Fields(car).inAir = 1;
    Run(kBonusStep);
    // A half turn about x puts the car upside down.
    krCarInternals::Body(car).SetQuaternion({1.0f, 0.0f, 0.0f, 0.0f});
    Run(0.5f);
    krCarInternals::Body(car).SetQuaternion(krQuaternion::Identity);
    krCarInternals::Body(car).SetPosition({600.0f, 5.0f, 0.0f, 0.0f});
    krCarInternals::Fields(car).inAir = 0;
    Run(kBonusStep);
    EXPECT_TRUE(meter.added.empty());
    EXPECT_EQ(bonus->GetPanelValue(krCarBonusSystem::kJumpPanel), 0);
    EXPECT_EQ(Shown(u"JumpPanel"), std::nullopt);
}

TEST_F(CarBonus, SmallHealthChangesAddUpUntilTheCarIsQuiet)
{
    // The first second records the starting health.
    Run(1.0f);
    EXPECT_EQ(Shown(u"CarDamagePanel"), std::nullopt) << "the first steps show no change";
    // A loss of 6, then another 6; neither shows while the health keeps changing.
    krCarInternals::Condition(car).health = 994.0f;
    Run(1.0f);
    EXPECT_EQ(Shown(u"CarDamagePanel"), std::nullopt);
    krCarInternals::Condition(car).health = 988.0f;
    Run(0.5f);
    EXPECT_EQ(Shown(u"CarDamagePanel"), std::nullopt);
    Run(0.1f);
    // The summed change appears between 0.5 and 0.6 s after the last change.
    EXPECT_EQ(Shown(u"CarDamagePanel"), 1);
    // 988 of 1000 is 98.8, shown as 99.
    EXPECT_EQ(bonus->GetPanelValue(krCarBonusSystem::kCarDamagePanel), 99);
    // The summed change is reset once shown.
    EXPECT_EQ(bonus->healthChange, 0.0f);
    // Healing shows too.
    krCarInternals::Condition(car).health = 1000.0f;
    Run(0.6f);
    // Healing back to full shows 100.
    EXPECT_EQ(bonus->GetPanelValue(krCarBonusSystem::kCarDamagePanel), 100);
}

TEST_F(CarBonus, ALongBoostAtSpeedHealsAndShowsItsLength)
{
    rig.game.options.boostHealing = true;
    krCarInternals::Condition(car).health = 500.0f;
    krCarInternals::Body(car).SetLinearVelocity({60.0f, 0.0f, 0.0f, 0.0f});
    krCarInternals::Aids(car).boostTime = 1.0f;
    // 4.5 s of boost at speed 60.
    Run(4.5f);
    krCarInternals::Aids(car).boostTime = 0.0f;
    // A pause of less than half a second keeps the streak.
    Run(0.4f);
    EXPECT_EQ(Shown(u"SuperBoostPanel"), std::nullopt);
    Run(0.2f);
    // The streak of 4.5 s shows as 4.
    EXPECT_EQ(bonus->GetPanelValue(krCarBonusSystem::kSuperBoostPanel), 4);
    EXPECT_EQ(Shown(u"SuperBoostPanel"), 1);
    // With boostHealing on, health rises from 500 to 750.
    EXPECT_FLOAT_EQ(car.Condition().Health(), 750.0f);
    EXPECT_EQ(bonus->boostStreakTime, 0.0f);
}

TEST_F(CarBonus, ShortOrSlowBoostsGiveNothing)
{
    krCarInternals::Body(car).SetLinearVelocity({60.0f, 0.0f, 0.0f, 0.0f});
    // The held key counts while boost is left.
    krCarInternals::Inputs(car).controls.Boost = 1;
    krCarInternals::Aids(car).boostAmount = 1.0f;
    // 2.9 s of boosting, then a full second's pause, which ends that streak.
    Run(2.9f);
    krCarInternals::Inputs(car).controls.Boost = 0;
    Run(1.0f);
    krCarInternals::Inputs(car).controls.Boost = 1;
    Run(4.5f);
    krCarInternals::Inputs(car).controls.Boost = 0;
    // The 4.5 s streak ends with the speed dropped to 50, and it counts for nothing.
    krCarInternals::Body(car).SetLinearVelocity({50.0f, 0.0f, 0.0f, 0.0f});
    Run(1.0f);
    EXPECT_EQ(bonus->GetPanelValue(krCarBonusSystem::kSuperBoostPanel), 0);
    EXPECT_EQ(bonus->boostStreakTime, 0.0f);
    EXPECT_EQ(car.Condition().Health(), 1000.0f);
}

TEST_F(CarBonus, DamageDealtShowsAsAPercentageOnceQuiet)
{
    krCarInternals::Condition(car).damageDealt = 0.004f;
    Run(1.0f);
    EXPECT_EQ(bonus->GetPanelValue(krCarBonusSystem::kOtherCarDamagePanel), 0);
    // 0.004 shows as 0 percent, and the system zeroes the car's damage dealt.
    EXPECT_EQ(car.Condition().DamageDealt(), 0.0f);
    krCarInternals::Condition(car).damageDealt = 0.25f;
    Run(0.6f);
    // 0.25 shows as 25.
    EXPECT_EQ(bonus->GetPanelValue(krCarBonusSystem::kOtherCarDamagePanel), 25);
    EXPECT_EQ(Shown(u"OtherCarDamagePanel"), 1);
}

TEST_F(CarBonus, PanelsAreNamedForPlayersZeroAndOneOnly)
{
    for (int32_t player : {0, 1, 2})
    {
        SCOPED_TRACE(player);
        Clear();
        bonus->playerIndex = player;
        krCarInternals::Condition(car).damageDealt = 0.5f;
        Run(0.6f);
        // Player 0 uses the plain name, player 1 the _p1 name, player 2 neither.
        EXPECT_EQ(Shown(u"OtherCarDamagePanel"), player == 0 ? std::optional<int32_t>(1) : std::nullopt);
        EXPECT_EQ(Shown(u"OtherCarDamagePanel_p1"), player == 1 ? std::optional<int32_t>(1) : std::nullopt);
    }
    // Indices outside the panel range return -1.
    EXPECT_EQ(bonus->GetPanelValue(6), -1);
    EXPECT_EQ(bonus->GetPanelValue(-1), -1);
    EXPECT_EQ(bonus->GetPanelValue(krCarBonusSystem::kDestructorPanel), 0);
    EXPECT_EQ(bonus->GetPanelValue(krCarBonusSystem::kBonusComboPanel), 0);
}

TEST_F(CarBonus, LeavingTheSceneTakesEveryPanelOffTheHUD)
{
    // Indices set by hand, with no bonus earned.
    krSlidingFunc::SetIndexByName(krString(u"JumpPanel"), 1);
    krSlidingFunc::SetIndexByName(krString(u"BonusComboPanel_p1"), 0);
    bonus->jump.jumping = true;
    bonus->lastHealth = 5.0f;
    // Deleting the system takes down both names, whatever their index.
    rig.scene->DeleteEntity(bonus, true);
    EXPECT_EQ(Shown(u"JumpPanel"), std::nullopt);
    EXPECT_EQ(Shown(u"BonusComboPanel_p1"), std::nullopt);
}

TEST_F(CarBonus, ADriverWithoutACarGetsNone)
{
    // A missing meter or a missing car gives no system.
    EXPECT_EQ(krCarBonusSystem::Create(&meter, nullptr), nullptr);
    EXPECT_EQ(krCarBonusSystem::Create(nullptr, &car), nullptr);
    // Entering a scene starts the trackers afresh.
    auto fresh = krCarBonusSystem::Create(&meter, &car);
    fresh->lastHealth = 5.0f;
    fresh->jump.jumping = true;
    // Borrowed: fresh keeps the object and detaches it below before it is destroyed.
    rig.scene->AddBorrowedEntity(*fresh);
    // Entering resets lastHealth to -1 and clears the jump.
    EXPECT_EQ(fresh->lastHealth, -1.0f);
    EXPECT_FALSE(fresh->jump.jumping);
    rig.scene->DetachEntity(fresh.get(), true);
}
