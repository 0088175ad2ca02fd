/*
 * Turns one car's jumps, health changes, long boosts and damage dealt to other cars into HUD panel
 * values. At each update step, Update looks the car up by id in the owner scene. It then runs the
 * four trackers in a fixed order and ends with UpdatePanels. A tracker that finds an event calls
 * Raise, which stores the value and arms that panel's timer; UpdatePanels then switches the
 * panel's named index reference on and, once the timer runs out, off again. Health and damage
 * totals build up until half a second passes without change.
 */
#include "game/car/aids/krCarBonusSystem.h"

#include "engine/core/scene/krScene.h"
#include "engine/menu/krSlidingFunc.h"
#include "game/base/krGameMission.h"
#include "game/base/records/krGameOptions.h"
#include "game/car/aids/krCarBonusReceiver.h"
#include "game/car/krNewCar.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPanelShowTime = 2.0f;
// Seconds without change before a total is shown.
constexpr float kQuietTime = 0.5f;
constexpr float kJumpScorePerUnit = 0.075f;
constexpr float kLeastJumpScore = 5.0f;
constexpr float kLeastAirTime = 0.1f;
constexpr float kBonusPerScore = 0.002f;
constexpr float kMostJumpBonus = 0.5f;
constexpr float kLeastBoostStreak = 3.0f;
constexpr float kLeastBoostSpeed = 50.0f;
constexpr float kBoostHealingStart = 2.0f;
constexpr float kBoostHealingRate = 0.1f;
constexpr float kMostBoostHealing = 0.5f;

// Player 0's names, then player 1's.
constexpr const char16_t* kPanelNames[2][krCarBonusSystem::kPanelCount] = {
    {u"OtherCarDamagePanel", u"DestructorPanel", u"JumpPanel", u"SuperBoostPanel", u"CarDamagePanel",
     u"BonusComboPanel"},
    {u"OtherCarDamagePanel_p1", u"DestructorPanel_p1", u"JumpPanel_p1", u"SuperBoostPanel_p1",
     u"CarDamagePanel_p1", u"BonusComboPanel_p1"},
};

// A share of the maximum health in percent; none of a car without health.
float HealthPercent(float amount, float maximum)
{
    // A maximum of 0 or below would divide by zero, so it gives 0; 25 of 200 gives 12.5.
    return maximum > 0.0f ? amount / maximum * 100.0f : 0.0f;
}

// Adds a change to its total, or without one counts the quiet time: true when
// it has passed half a second, which restarts it. A total too small to show
// stays and keeps adding up.
bool AddUntilQuiet(float change, float dt, float& total, float& quiet)
{
    // Any nonzero change, gain or loss, restarts the quiet count, so a total is reported only
    // after changes have stopped.
    if (change != 0.0f)
    {
        total += change;
        quiet = 0.0f;
        return false;
    }
    // With steps of 0.2 s, the count reaches 0.6 on the third quiet step, which is the first to
    // return true.
    quiet += dt;
    if (quiet <= kQuietTime) return false;
    quiet = 0.0f;
    return true;
}

bool BoostHealingOn(const krGameMission& mission)
{
    const krGameOptions* options = mission.GetGameOptions();
    // A mission without options counts as healing off.
    return options && options->boostHealing;
}
} // namespace

std::unique_ptr<krCarBonusSystem> krCarBonusSystem::Create(krCarBonusReceiver* driver, krNewCar* car)
{
    // The constructor keeps only the car's id and player index, not the car itself.
    if (!driver || !car) return nullptr;
    return std::make_unique<krCarBonusSystem>(*driver, *car);
}

krCarBonusSystem::krCarBonusSystem(krCarBonusReceiver& owner, krNewCar& car)
    : driver(&owner), carId(car.GetEntityId()), playerIndex(car.Crew().PlayerIndex())
{
}

void krCarBonusSystem::OnSceneAdd()
{
    jump = {};
    // -1 makes TrackHealth take the first health it sees as its baseline, so the first step
    // reports no change.
    lastHealth = -1.0f;
    healthChange = 0.0f;
    healthQuietTime = 0.0f;
    boostStreakTime = 0.0f;
    damageDealt = 0.0f;
    damageQuietTime = 0.0f;
}

void krCarBonusSystem::OnSceneDel()
{
    // Both players' names are cleared whatever playerIndex is, since PanelName has names for 0 and
    // 1 only.
    for (int32_t index = 0; index < kPanelCount; ++index)
        for (int32_t player = 0; player < 2; ++player)
            krSlidingFunc::ClearReferenceByName(krString(PanelName(index, player)));
}

void krCarBonusSystem::Update(const krUpdateData& step)
{
    // The car is fetched again every step, so a removed car, or an entity of another class under
    // that id, skips the whole step; panel timers do not advance then either.
    krMessageReceiver* found = krScene::GetEntity(GetOwnerScene(), carId);
    if (!found || !found->IsKindOf(krNewCar::ClassId)) return;
    krNewCar& car = *static_cast<krNewCar*>(found);
    const float dt = step.stepTime;
    // The trackers run before UpdatePanels, so a panel raised in this step is switched on in the
    // same step.
    TrackJump(car, dt);
    TrackHealth(car, dt);
    TrackBoost(car, dt);
    TrackDamageDealt(car, dt);
    UpdatePanels(dt);
}

int32_t krCarBonusSystem::GetPanelValue(int32_t index) const
{
    if (index < 0 || index >= kPanelCount) return -1;
    return panels[size_t(index)].value;
}

const char16_t* krCarBonusSystem::PanelName(int32_t index, int32_t player)
{
    if (index < 0 || index >= kPanelCount || player < 0 || player > 1) return nullptr;
    return kPanelNames[player][index];
}

void krCarBonusSystem::TrackJump(krNewCar& car, float dt)
{
    krOrientationData where{};
    krSendMessage<krOrientation>(car, where);
    const krQuaternion& q = where.orientation;
    // 1 - 2x² - 2z² is the Y component of the car's rotated up axis; it is positive while the car
    // is not on its side or roof.
    const bool upright = 1.0f - 2.0f * q.x * q.x - 2.0f * q.z * q.z > 0.0f;
    const bool inAir = car.InAir() != 0;
    // A jump starts only when the car leaves the ground upright; the takeoff point is recorded.
    if (!jump.jumping)
    {
        if (upright && inAir)
        {
            jump.jumping = true;
            jump.airTime = 0.0f;
            jump.takeoffPosition = where.position;
        }
        return;
    }
    // Tipping over in the air cancels the jump without a score.
    if (!upright)
    {
        jump.jumping = false;
        return;
    }
    if (inAir)
    {
        jump.airTime += dt;
        return;
    }
    jump.jumping = false;
    jump.landingPosition = where.position;
    const float dx = jump.landingPosition.x - jump.takeoffPosition.x;
    const float dz = jump.landingPosition.z - jump.takeoffPosition.z;
    // Only horizontal distance counts; height gained or lost is ignored.
    jump.distance = std::sqrt(dx * dx + dz * dz);
    const float score = jump.distance * kJumpScorePerUnit;
    // A 100-unit jump scores 7.5, above the floor of 5, which needs more than about 66.7 units.
    // With over 0.1 s in the air it adds 7.5 × 0.002 = 0.015 to the meter and shows 7. The 0.5 cap
    // needs a score of 250.
    if (score > kLeastJumpScore && jump.airTime > kLeastAirTime)
    {
        driver->AddCarBonus(std::min(score * kBonusPerScore, kMostJumpBonus));
        Raise(kJumpPanel, int32_t(score));
    }
}

void krCarBonusSystem::TrackHealth(const krNewCar& car, float dt)
{
    const float health = car.Condition().Health();
    const float maximum = car.Settings()->HP;
    // Seeds the baseline on the first step after OnSceneAdd.
    if (lastHealth == -1.0f) lastHealth = health;
    // Positive when health fell since the last step.
    const float change = lastHealth - health;
    // A quiet total below 1 percent of the maximum, either way, keeps adding up. The panel shows
    // current health rounded up, not the change: 149.2 of 200 is 74.6, shown as 75.
    if (AddUntilQuiet(change, dt, healthChange, healthQuietTime) &&
        std::fabs(HealthPercent(healthChange, maximum)) >= 1.0f)
    {
        Raise(kCarDamagePanel, int32_t(std::ceil(HealthPercent(health, maximum))));
        healthChange = 0.0f;
    }
    lastHealth = health;
}

void krCarBonusSystem::TrackBoost(krNewCar& car, float dt)
{
    // Boosting again within the pause continues the same streak.
    if (car.IsBoosting())
    {
        boostStreakTime += dt;
        boostPauseTime = 0.0f;
        return;
    }
    // Short boosts leave nothing behind.
    if (boostStreakTime <= kLeastBoostStreak)
    {
        boostStreakTime = 0.0f;
        return;
    }
    // Half a second must pass after the boost ends before the streak is judged.
    boostPauseTime += dt;
    if (boostPauseTime <= kQuietTime) return;
    // The streak is spent either way; it is rewarded only if the car is still faster than 50.
    if (car.Body().GetLinearVelocity().Length() > kLeastBoostSpeed)
    {
        if (BoostHealingOn(car.Game()))
            car.GiveHealth(
                std::min((boostStreakTime - kBoostHealingStart) * kBoostHealingRate, kMostBoostHealing));
        Raise(kSuperBoostPanel, int32_t(boostStreakTime));
    }
    boostStreakTime = 0.0f;
}

void krCarBonusSystem::TrackDamageDealt(krNewCar& car, float dt)
{
    const float dealt = car.TakeDamageDealt();
    // Negative readings count as no change. The total is a health fraction, so 0.37 shows as 37;
    // totals under 0.01 keep adding.
    if (AddUntilQuiet(dealt > 0.0f ? dealt : 0.0f, dt, damageDealt, damageQuietTime) &&
        damageDealt * 100.0f >= 1.0f)
    {
        Raise(kOtherCarDamagePanel, int32_t(damageDealt * 100.0f));
        damageDealt = 0.0f;
    }
}

void krCarBonusSystem::UpdatePanels(float dt)
{
    // Only players 0 and 1 have panel names; other cars still track events but show nothing.
    if (playerIndex != 0 && playerIndex != 1) return;
    for (int32_t index = 0; index < kPanelCount; ++index)
    {
        Panel& panel = panels[size_t(index)];
        // show makes the index switch on only once per raise.
        if (panel.timer > 0.0f && panel.show)
        {
            krSlidingFunc::SetIndexByName(krString(PanelName(index, playerIndex)), 1);
            panel.show = false;
        }
        // Switches off in the step where the timer drops below zero. With 2 s and steps of 0.3 s,
        // that is the seventh step (0.2 - 0.3).
        if (panel.timer > 0.0f && panel.timer - dt < 0.0f)
            krSlidingFunc::SetIndexByName(krString(PanelName(index, playerIndex)), 0);
        // Once expired the timer keeps falling; only Raise makes it positive again.
        panel.timer -= dt;
    }
}

void krCarBonusSystem::Raise(int32_t index, int32_t value)
{
    // Raising a panel that is already showing overwrites its value and restarts its two seconds.
    Panel& panel = panels[size_t(index)];
    panel.value = value;
    panel.timer = kPanelShowTime;
    panel.show = true;
}
