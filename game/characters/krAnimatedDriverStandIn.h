#pragma once
// Stand-in for the driver figure until characters are built: a figure of a
// character bound to a car, whose update, launch, weapon animation and the
// driver's input it takes only tell their watchers; its extra jump marks it
// jumping and launches it from its seat; seating it again clears the launch and
// a reposition or hit reaction is only kept. Its ragdoll is one bone of the
// ragdoll category, put into a world by whoever throws it; world objects give
// it steering time and mark its splash. Delete when krAnimatedDriver lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/geometry/krShapeGeometries.h"
#include "game/base/krCollisionCategories.h"
#include "game/base/krPlayMessages.h"
#include "game/base/krThrownDriver.h"
#include "game/camera/krCameraMessages.h"
#include "game/car/krCarOccupant.h"

#include <functional>
#include <memory>

class krGameLayer;
class krRunningGame;

class krAnimatedDriver : public krMessageReceiver, public krCarOccupant, public krThrownDriver
{
    KR_CLASS(krAnimatedDriver, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krAnimatedDriver>& messages)
    {
        messages.Handle<krHumanInput, &krAnimatedDriver::OnHumanInput>();
    }

    krAnimatedDriver(const krString& name, krMessageReceiver* car) : characterName(name), boundCar(car)
    {
        bone.SetCategoryBits(krCollisionCategory::kRagdollBone);
        bone.SetCollideBits(kBoneCollides);
        bone.receiver = this;
    }
    // The bone leaves any world it is in as it goes.
    ~krAnimatedDriver() override
    {
        if (bone.world) bone.RemoveFromWorld(bone.world);
    }

    void AddSteeringTime(float seconds) override { steeringTimeLeft += seconds; }
    bool MarkSplashed() override
    {
        if (splashed) return false;
        splashed = 1;
        return true;
    }
    krMessageReceiver* GetDriversCar() const override { return boundCar; }

    void PostUpdate(const krStepData& step);
    // Marks the figure launched there.
    void Launch(const krMatrix34& transform) override;
    krMatrix34 GetTransform() const override { return transform; }
    krVertex GetVelocity() const override { return velocity; }
    bool IsLaunched() const override { return launched; }
    krMatrix34 GetSeatTransform() const override { return seatTransform; }
    krCamMode& GetCameraSettings() override { return cameraSettings; }
    // Writes the settings to cameraFileName.
    void SaveCamera() override;
    void ExtraJump() override;
    void PlayWeaponAnimation(int32_t index) override;
    uint64_t GetSteamId() const override { return steamId; }
    krString GetCharacterName() const override { return characterName; }
    float GetStillTime() const override { return stillTime; }
    // Clears the launch.
    void ReturnToSeat() override;
    void Reposition(const krVertex& position, const krMatrix33& rotation) override;
    void PlayHitReaction() override { ++hitReactions; }
    void OnHumanInput(krHumanInputData* input);

    krString characterName;
    krMessageReceiver* boundCar;
    bool launched = false;
    bool jumping = false;
    // The Steam user of the figure's player; 0 for none.
    uint64_t steamId = 0;
    // Where its seat puts it; set by whoever seats it.
    krMatrix34 seatTransform = krMatrix34::Identity;
    // Where the figure is and how it moves; its launch places it.
    krMatrix34 transform = krMatrix34::Identity;
    krVertex velocity;
    krCamMode cameraSettings;
    // Empty: SaveCamera writes nothing.
    krString cameraFileName;
    // The car's seat it sits in, 0 the driver's.
    int32_t seat = 0;
    // Set by whoever moves the thrown figure.
    float stillTime = 0.0f;
    int32_t seatings = 0;
    // Where the last reposition put the figure.
    krMatrix34 standing = krMatrix34::Identity;
    int32_t hitReactions = 0;
    // The ragdoll's one bone: it meets the level's static objects.
    static constexpr uint32_t kBoneCollides = krCollisionCategory::kWorld;
    krSphereGeometry bone{0.5f};
    // Seconds of steering left in the air.
    float steeringTimeLeft = 0.0f;
    // Set at its first splash into water.
    uint8_t splashed = 0;
};

// A new driver figure of the character, bound to the car (null: none).
inline std::unique_ptr<krAnimatedDriver> LoadCharacter(krGameLayer*, const krString& name,
                                                       krMessageReceiver* car)
{
    return std::make_unique<krAnimatedDriver>(name, car);
}

// A new figure of the character for the game's session, in the car's seat
// (0 to 3).
inline std::unique_ptr<krAnimatedDriver> LoadCharacter(krRunningGame*, const krString& name,
                                                       krMessageReceiver* car, int32_t seat)
{
    auto figure = std::make_unique<krAnimatedDriver>(name, car);
    figure->seat = seat;
    return figure;
}

// Hear every figure's updates, launches, weapon animations and the input it
// takes; empty watchers (the default) hear nothing.
using krDriverPostUpdateWatcher = std::function<void(const krAnimatedDriver& driver, const krStepData& step)>;
using krDriverLaunchWatcher =
    std::function<void(const krAnimatedDriver& driver, const krMatrix34& transform)>;
using krDriverWeaponWatcher = std::function<void(const krAnimatedDriver& driver, int32_t index)>;
using krDriverInputWatcher =
    std::function<void(const krAnimatedDriver& driver, const krHumanInputData& input)>;
void SetDriverPostUpdateWatcher(krDriverPostUpdateWatcher watcher);
void SetDriverLaunchWatcher(krDriverLaunchWatcher watcher);
void SetDriverWeaponWatcher(krDriverWeaponWatcher watcher);
void SetDriverInputWatcher(krDriverInputWatcher watcher);
