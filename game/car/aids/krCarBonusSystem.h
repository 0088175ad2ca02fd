#pragma once
// A human player's bonus watcher: an entity beside the player's car that
// rewards long jumps, long boosts, damage dealt to other cars and changes of
// the car's own health. Each kind of event has a HUD panel, shown for two
// seconds through the menu functions' index references by its name (plain for
// player 0, "_p1" for player 1, none for other players); the HUD's bonus
// message element reads a panel's value. Jumps also fill the driver's bonus
// meter, and a long boost heals the car when the game heals boosting.
//
// The human driver creates it with itself and its car and adds it to its
// scene; it looks the car up there by id at every step, so a car that went
// leaves it idle.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"

#include <array>
#include <cstdint>
#include <memory>

class krCarBonusReceiver;
class krNewCar;

class krCarBonusSystem : public krMessageReceiver
{
    KR_CLASS(krCarBonusSystem, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krCarBonusSystem>& messages)
    {
        messages.Handle<krSceneAdd, &krCarBonusSystem::OnSceneAdd>();
        messages.Handle<krSceneDel, &krCarBonusSystem::OnSceneDel>();
        messages.Handle<krUpdate, &krCarBonusSystem::Update>();
    }

    enum PanelIndex : int32_t
    {
        kOtherCarDamagePanel,
        kDestructorPanel, // never raised
        kJumpPanel,
        kSuperBoostPanel,
        kCarDamagePanel,
        kBonusComboPanel, // never raised
        kPanelCount
    };

    struct Panel
    {
        // The number the HUD shows.
        int32_t value = 0;
        // Seconds left to show.
        float timer = 0.0f;
        // Raised and not shown yet.
        bool show = false;
    };

    struct JumpState
    {
        bool jumping = false;
        float airTime = 0.0f;
        // Horizontal length of the last landed jump.
        float distance = 0.0f;
        krVertex takeoffPosition;
        krVertex landingPosition;
    };

    // None for a driver without a car.
    static std::unique_ptr<krCarBonusSystem> Create(krCarBonusReceiver* driver, krNewCar* car);
    krCarBonusSystem(krCarBonusReceiver& driver, krNewCar& car);

    // Resets the trackers.
    virtual void OnSceneAdd();
    // Takes every panel off the HUD.
    virtual void OnSceneDel();
    virtual void Update(const krUpdateData& step);

    // -1 for an index outside the panels.
    int32_t GetPanelValue(int32_t index) const;
    // The HUD name of the panel for player 0 or 1; null for any other.
    static const char16_t* PanelName(int32_t index, int32_t player);

    krCarBonusReceiver* driver;
    int32_t carId;
    std::array<Panel, kPanelCount> panels{};
    JumpState jump;
    // The car's health at the previous step; -1 before the first.
    float lastHealth = -1.0f;
    // Health lost since the last health panel (negative: gained).
    float healthChange = 0.0f;
    float healthQuietTime = 0.0f;
    float boostStreakTime = 0.0f;
    float boostPauseTime = 0.0f;
    // Health fractions dealt to other cars since the last damage panel.
    float damageDealt = 0.0f;
    float damageQuietTime = 0.0f;
    // The player of the car's first seat.
    int32_t playerIndex;

private:
    void TrackJump(krNewCar& car, float dt);
    void TrackHealth(const krNewCar& car, float dt);
    void TrackBoost(krNewCar& car, float dt);
    void TrackDamageDealt(krNewCar& car, float dt);
    void UpdatePanels(float dt);
    void Raise(int32_t index, int32_t value);
};
