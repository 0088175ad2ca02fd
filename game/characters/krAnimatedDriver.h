#pragma once
// The person in a car seat: a skinned skeleton that sits in the seat and, once
// launched, becomes a ragdoll of bodies and joints built from the character
// definition. The constructor loads the character's folder ("Characters\..."):
// its optional archive "KRD\<folder>.KRX" (mounted only while the body files
// load), "Body.KRM" and "Body.KRSK", the seat's sit and boost animations,
// "Fly.KRA", "Hit.KRA", "Pickup0.KRA" to "Pickup6.KRA", the level's camera file
// (else "Default.CAM") and the level's definition (else
// "Characters\Default.XML"). The scene it is added to owns it.
//
// The driver finds its car by entity id in its scene, so a car that left
// first is never touched. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krAnimationInstance.h"
#include "game/base/krEntityMessages.h"
#include "game/base/krThrownDriver.h"
#include "game/camera/krCameraMessages.h"
#include "game/car/krCarOccupant.h"
#include "game/characters/krCharacterDefinition.h"
#include "game/characters/krDriverMessages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class krAnimation;
class krNewCar;
class krRunningGame;
class krSkeleton;
struct krBone;

// The scale of a character when the variables give none.
inline constexpr float kDefaultCharacterScale = 1.3091233f;
// Launch forces are divided by the engine's slow-motion factor, never by less.
inline constexpr float kMinForceDivisor = 0.01f;

class krAnimatedDriver : public krMessageReceiver, public krCarOccupant, public krThrownDriver
{
    KR_CLASS(krAnimatedDriver, krMessageReceiver)
public:
    static constexpr int32_t kPickupAnimations = 7;
    static constexpr int32_t kSpareAnimations = 3;

    static void DeclareMessages(krMessageDeclarer<krAnimatedDriver>& messages);

    // Loads the character for the car's seat (0 to 3; another seat is taken as
    // 0 with a console line). layer is the running game whose physics world
    // the ragdoll flies in and whose mission names the level; car may be null
    // for a driver without one. Not in a scene: the caller adds it.
    krAnimatedDriver(krRunningGame* layer, const krString& folder, krNewCar* car, int32_t seat);
    ~krAnimatedDriver() override;
    krAnimatedDriver(const krAnimatedDriver&) = delete;
    krAnimatedDriver& operator=(const krAnimatedDriver&) = delete;

    // The seat's place scaled by the character scale; the identity while
    // launched.
    krMatrix34 GetSeatTransform() const override;
    // Nothing while launched; otherwise ejects here, or sends the launch to
    // the host first in a network game.
    void Launch(const krMatrix34& transform) override;
    // A new flight from an unscaled transform, seating the character first.
    void Relaunch(const krMatrix34& transform);
    // Back in the seat: the ragdoll's bodies and joints go.
    void Reset();
    void PlayPickupAnimation(int32_t index);
    void PlayHitAnimation();
    void PlaySpareAnimation(int32_t index);

    // What the car asks of its occupants.
    bool IsLaunched() const override { return launched; }
    krMatrix34 GetTransform() const override { return flightFrame; }
    krVertex GetVelocity() const override;
    krCamMode& GetCameraSettings() override { return cameraSettings; }
    void SaveCamera() override;
    void ExtraJump() override;
    void PlayWeaponAnimation(int32_t index) override { PlayPickupAnimation(index); }
    uint64_t GetSteamId() const override;
    krString GetCharacterName() const override;
    float GetStillTime() const override { return 0.0f; }
    void ReturnToSeat() override { Reset(); }
    void Reposition(const krVertex& position, const krMatrix33& rotation) override
    {
        Relaunch(krMatrix34::FromRotation(rotation, position));
    }
    void PlayHitReaction() override { PlayHitAnimation(); }
    // What world objects ask of a thrown driver.
    void AddSteeringTime(float seconds) override { steerForceTime += seconds; }
    bool MarkSplashed() override;
    krMessageReceiver* GetDriversCar() const override;

    // The car of the seat, looked up by its id; null once it is gone.
    krNewCar* Car() const;

    void OnGameReset();
    void OnPostUpdate(const krStepData& step);
    void OnCamMode(krCamMode* answer);
    void OnCamEdit(krCamEditData* answer);
    // From a peer only with exactly one finite record, sent by the host or
    // by the peer of the car's seat.
    void OnLaunchMessage(krMatrix34* transform, int32_t size, int32_t connection1, int32_t connection2);
    // The messages whose work comes with the flight and the drawing.
    void Ignore() {}

    krRunningGame* layer;
    krString characterFolder;
    std::vector<krCamMode> cameraModes;
    std::unique_ptr<krSkeleton> skeleton;
    float flightTime = 0.0f;
    int32_t carId = 0;
    std::unique_ptr<krAnimation> sitAnimation;
    std::unique_ptr<krAnimation> flyAnimation;
    std::unique_ptr<krAnimation> hitAnimation;
    std::unique_ptr<krAnimation> boostAnimation;
    float boostBlend = 0.0f;
    // The values and the bones and joints the definition gives.
    krCharacterDefinition definition;
    float syncTimer = 0.0f;
    float characterScale = kDefaultCharacterScale;
    std::vector<krAnimationInstance> animationLayers;
    int32_t seatIndex = 0;
    float impactTimer = 0.0f;
    krVertex steerInput;
    krVertex sentSteerInput;
    float leftPedalAngle = 0.0f;
    float rightPedalAngle = 0.0f;
    float totalFlightTime = 0.0f;
    bool hidden = false;
    float steerPose = 0.0f;
    krBone* leftAnkle = nullptr;
    krBone* rightAnkle = nullptr;
    bool localPlayer = false;
    float steerForceTime = 0.0f;
    int32_t playerIndex = 0;
    bool launched = false;
    krQuaternion flightOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    krMatrix34 flightFrame = krMatrix34::Identity;
    krString cameraFileName;
    krCamMode cameraSettings;
    float oneShotTime = 0.0f;
    krAnimation* oneShotAnimation = nullptr;
    std::array<std::unique_ptr<krAnimation>, kSpareAnimations> spareAnimations;
    std::array<std::unique_ptr<krAnimation>, kPickupAnimations> pickupAnimations;
    bool splashed = false;

private:
    void Load(const krNewCar* car);
    void ReadDefinition(const krString& shortName);
    void Eject(const krMatrix34& transform);
    void CreateBodies(const krMatrix34& placement, const krVertex& velocity);
    void CreateJoints(const krMatrix34& placement);
    void PlaceBodiesOnFlyPose(const krMatrix34& placement);
    void SlowDown();
    void DeletePhysics();
    void PlayOneShot(krAnimation* animation);
};

// The text of the level name after its first backslash up to its last dot;
// empty without either.
krString LevelShortName(const krString& levelName);
// "CharacterScale", or "TrunkCharacterScale" for a car with a trunk; the
// default when unset, not a finite number or not above 0 (with a line).
float CharacterScaleFor(bool trunk);
