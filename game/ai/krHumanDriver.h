#pragma once
// The driver of a car a local player controls. Each input step the driver
// reads the player's steering, throttle and brake into the car's controls and
// hands them over as the player's (a disabled driver's car keeps what it drove
// with); a vehicle that is no car gets the step (krHumanInput).
// The driver binds the player's slot, camera and car to each other, hands the
// car its player indices, settings and bonus system, switches the camera modes
// from the function keys and the player's change-camera key and tells the HUD
// script, sets the camera's look-back flag, drives the steering wheel's spring
// from the car's jolts, throttle and speed, reports the kill-move meter every
// step, and draws the car's trail ("CarPath") and racing path ("ShowNewPath").
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "game/ai/krDriver.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/records/krCarPath.h"
#include "game/car/krCarMessageClasses.h"
#include "game/car/state/input/krDrivingOptions.h"
#include "game/car/state/input/krPlayerKeys.h"

#include <cstdint>
#include <memory>
#include <vector>

class krCarBonusSystem;
class krForceEffect;
class krNewCar;

class krHumanDriver : public krDriver
{
    KR_CLASS(krHumanDriver, krDriver)
public:
    static void DeclareMessages(krMessageDeclarer<krHumanDriver>& messages)
    {
        messages.Handle<krSceneAdd, &krHumanDriver::OnSceneAdd>();
        messages.Handle<krSceneDel, &krHumanDriver::OnSceneDel>();
        messages.Handle<krCarInput, &krHumanDriver::OnCarInput>();
        messages.Handle<krUserInput, &krHumanDriver::OnUserInput>();
        messages.Handle<krUpdate, &krHumanDriver::OnUpdate>();
        messages.Handle<krRender, &krHumanDriver::OnRender>();
        messages.Handle<krDelTarget, &krHumanDriver::OnDelTarget>();
        messages.Handle<krAddTarget, &krHumanDriver::OnAddTarget>();
        messages.Handle<krMPActionMessage, &krHumanDriver::OnMPAction>();
        messages.Handle<krRespawnMessage, &krHumanDriver::OnRespawn>();
    }

    // The trail is drawn in this pass, the racing path in the next.
    static constexpr int32_t kTrailPass = 30;
    static constexpr int32_t kRacePathPass = 27;

    // With a joystick, the effect files "Misc\*.FFE" are copied below
    // "WritePath" and the steering spring is made from the copy.
    // The player's slot, input and settings are the game's.
    explicit krHumanDriver(krRunningGame& game, int32_t playerIndex = 0, int32_t seatIndex = 0);
    ~krHumanDriver() override;

    // Binds the player's slot, camera and the driver's car (in its scene) to
    // each other. A player without a slot, or without a camera, binds only the
    // car.
    void BindPlayerSlot();

    virtual void OnSceneAdd() {}
    virtual void OnSceneDel();
    // A remote player's controls reach the car itself; nothing to do here.
    virtual void OnCarInput() {}
    virtual void OnUserInput(krUserInputData& input);
    virtual void OnUpdate(const krUpdateData& step);
    virtual void OnRender(const krRenderContext& render);
    virtual void OnDelTarget() {}
    virtual void OnAddTarget() {}
    virtual void OnMPAction() {}
    virtual void OnRespawn();

    // The car's bonus system while the driver's scene holds it; the scene owns
    // it, the driver releases it, both find it by its id.
    krCarBonusSystem* GetBonusSystem() const;

    std::unique_ptr<krForceEffect> springEffect;
    float feedbackTimer = 0.0f;
    int32_t playerIndex;
    int32_t seatIndex;

    // The car's trail as this driver drew it: one strip, never cleared.
    std::vector<krVertex> carPathTrail;

private:
    krRunningGame& game_;
    int32_t bonusSystemId_ = 0;
    // The player's camera keys and the number of camera modes, as typed values.
    krLocalPlayerKeys playerKeys_;
    krDrivingOptionsReader drivingOptions_;

    // The player's keys into the car's controls (krHumanDriverControls.cpp).
    void DriveCar(krNewCar& car, const krHumanInputData& step);
    void CopyEffectFiles();
    void SetCameraModeAndTell(int32_t mode);
    void UpdateSpring(float dt);
    void DrawTrail(const krVertex& position);
    void DrawRacingPath(const krCarPath& path);
};
