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
#include "engine/net/krReplicatedReceiver.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/base/views/krThrownDriver.h"
#include "game/camera/krCameraMessages.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/state/input/krPlayerKeys.h"
#include "game/characters/krCharacterDefinition.h"
#include "game/characters/krCharacterScale.h"
#include "game/characters/krDriverMessages.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class krAnimation;
class krNewCar;
class krRunningGame;
class krSkeleton;
struct krBone;

// Launch forces are divided by the engine's slow-motion factor, never by less.
inline constexpr float kMinForceDivisor = 0.01f;
// A flying ragdoll whose bodies average less than this speed (units per
// second) counts as still.
inline constexpr float kStillSpeed = 1.0f;

class krAnimatedDriver : public krMessageReceiver,
                         public krCarOccupant,
                         public krThrownDriver,
                         public krReplicatedReceiver<krAnimatedDriver>
{
    KR_CLASS(krAnimatedDriver, krMessageReceiver)
public:
    static constexpr int32_t kPickupAnimations = 7;
    static constexpr int32_t kSpareAnimations = 3;

    static void DeclareMessages(krMessageDeclarer<krAnimatedDriver>& messages);

    // Loads the character for the car's seat (0 to 3; another seat is taken as
    // 0 with a console line). game is the game whose physics world the ragdoll
    // flies in and whose mission names the level; car may be null for a driver
    // without one. Not in a scene: the caller adds it.
    krAnimatedDriver(krRunningGame& game, const krString& folder, krNewCar* car, int32_t seat);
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
    // The bodies' average velocity; zero without bodies.
    krVertex GetVelocity() const override;
    krCamMode& GetCameraSettings() override { return cameraSettings; }
    void SaveCamera() override;
    void ExtraJump() override;
    void PlayWeaponAnimation(int32_t index) override { PlayPickupAnimation(index); }
    uint64_t GetSteamId() const override;
    krString GetCharacterName() const override;
    // Seconds of flight the bodies have averaged below kStillSpeed; 0 when
    // seated or moving.
    float GetStillTime() const override { return stillTime; }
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
    // The skeleton's matrices of the bones with bodies follow the bodies.
    void PoseSkeletonFromBodies();
    void OnHumanInput(const krHumanInputData& input);
    void OnVisTest(krVisTest& test);
    // The seated pose of the frame; the feet go on the pedals after it.
    void OnPreRender(const krRenderPhaseData& phase);
    void OnRender(const krRenderContext& render);
    // Read on collision workers: only the per-step copy of the flight time.
    void OnCollisionCull(krCollisionCullData& cull);
    // On a collision worker: effects, script calls and damage go to the main
    // thread.
    void OnContact(krContact& contact);
    // The ragdoll's records between the peers, decoded, with their sender:
    // from a peer they count only when sent by the host or the peer that
    // owns the car.
    void OnSyncMessage(const krSyncRecords& records, const krSender& sender);
    void OnSteerMessage(const krVertex& steer, const krSender& sender);
    // Ignored while seated or with no jump left.
    void OnExtraJump(uint8_t jump, const krSender& sender);
    // Requests outside the modes leave the answer as it came.
    void OnCamMode(krCamMode& answer);
    void OnCamEdit(krCamEditData& answer);
    // From a peer only with exactly one finite record, sent by the host or
    // by the peer of the car's seat.
    void OnLaunchMessage(const krMatrix34& transform, const krSender& sender);
    // The replication service of the driver's game.
    const krReplication& Replication() const;
    // The messages whose work comes with the flight and the drawing.
    void Ignore() {}

    krRunningGame& game;
    // Its player's bindings, found at the first input.
    krLocalPlayerKeys playerKeys_;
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
    float stillTime = 0.0f;
    // The ankles' rest frames at their joints, which the feet turn in.
    krMatrix34 leftAnkleFrame = krMatrix34::Identity;
    krMatrix34 rightAnkleFrame = krMatrix34::Identity;
    // totalFlightTime as the last step left it, for the collision workers.
    std::atomic<float> cullFlightTime{0.0f};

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
    void SwitchOff();
    void UpdateFlight(float dt);
    void TurnHeading(const krVertex& position, const krVertex& velocity, float speed);
    void ApplySteering(float dt);
    void BroadcastBodyStates();
    std::vector<krBodyState> ReadBodyStates() const;
    void UpdateSeat(float dt);
    static void MovePedalFoot(float& angle, float pedal, float dt);
    void PoseFeetOnPedals();
    // This peer simulates the ragdoll: its car is a local player's, or the
    // host's without a remote player in it.
    bool SimulatedHere() const;
    // A peer's message counts: from the host, or from the player of the car.
    bool FromTrustedPeer(const krSender& sender) const;
    // A message from that sender counts: this machine's own, its host's
    // (which a client hears with no pair), or a trusted peer's.
    bool Heard(const krSender& sender) const;
    // Steering and jumps go through the host in a Steam client, else to this
    // driver at once; a direct session's client drops them.
    void SendInput(int32_t messageId, std::span<const uint8_t> payload);
    void SpawnEffect(const krString& name, const krVertex& position);
    void DrawDebugLines(const krMatrix34& world) const;
};

// The text of the level name after its first backslash up to its last dot;
// empty without either.
krString LevelShortName(const krString& levelName);
