#pragma once
// The car of the game: the player's car, an AI car and a remote car are all
// this one class. The constructor builds a complete car from its folder under
// "Vehicles" in one call (settings, chassis model bound to them, model nodes,
// wheel bodies, sounds, engine sound); the creator then adds it to the world
// scene. Everything after that reaches the car as messages.
//
// A car whose files cannot make a drivable car (no settings read, no skin, no
// wheel, no fake gear, a wheel without radius) is still built, reads nothing
// of the lists it lacks, says so in one console line and reports IsValid()
// false; its creator drops it.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krKeptEntity.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/devices/audio/krVolumeGroup.h"
#include "engine/net/krReplicatedReceiver.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krRayGeometry.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/krGameMember.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/base/views/krCarBodyView.h"
#include "game/base/views/krCarWheelSurfaces.h"
#include "game/base/views/krContactCar.h"
#include "game/camera/krCameraMessages.h"
#include "game/car/state/aids/krCarAids.h"
#include "game/car/state/crew/krCarCrew.h"
#include "game/car/state/damage/krCarCondition.h"
#include "game/car/state/damage/krDamageObjectState.h"
#include "game/car/state/input/krCarInputs.h"
#include "game/car/state/input/krPlayerKeys.h"
#include "game/car/state/looks/krCarLooks.h"
#include "game/car/state/net/krCarNetState.h"
#include "game/car/state/net/krCarPeerCodecs.h"
#include "game/car/state/net/krCarWireRecords.h"
#include "game/car/state/race/krCarRaceState.h"
#include "game/car/state/sounds/krCarSounds.h"
#include "game/cardata/krCarSettings.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class krAdvancedMesh;
class krCarOccupant;
class krEffectSystem;
class krGeometry;
class krMesh;
class krPhysicsWorld;
class krShader;
class krSound;
class krTexture;
class krTriMeshGeometry;
struct krNetNode;
struct krSubMesh;

// Seconds a respawned car passes through other cars.
inline constexpr float kRespawnGhostTime = 2.0f;

// Where a wheel's stored contact is when none is pending.
inline constexpr float kNoWheelContact = 1000000.0f;

// The per-step state of one wheel, one per wheel of the settings.
struct krCarWheel
{
    krCarWheel() = default;
    krCarWheel(krCarWheel&&) = default;
    krCarWheel& operator=(krCarWheel&&) = default;

    // Declared so that they go ray, body, sphere.
    std::unique_ptr<krSphereGeometry> sphere;
    std::unique_ptr<krBody> body;
    std::unique_ptr<krRayGeometry> ray;
    float spin = 0.0f;
    float compression = 0.0f;
    uint8_t touched = 0;
    float contactTime = 0.0f;
    // Seconds a wheel that came off keeps flying.
    float lifeTime = 0.0f;
    // The nearest ray contact of the collision pass, offered again before the
    // step; kNoWheelContact when none is pending.
    float contactDepth = kNoWheelContact;
    krGeometry* contactTarget = nullptr;
    std::array<uint8_t, 1024> contactData{};
    int32_t contactSize = 0;
    krVertex contactPosition;
    krVertex contactFrictionDir;
    krVertex contactNormal;
    // The ground's grip, set by what the wheel drives on.
    float surfaceMu = 1.0f;
    float surfaceMu2 = 1.0f;
    float surfaceBonus = 0.0f;
    float surfaceBonusSpeed = 0.0f;
    // The bumpiness of the world object the wheel last touched.
    float surfaceBumpiness = 0.0f;
};

// The sub-mesh of the chassis model and its low-detail counterpart.
using krCarLodPair = std::pair<krSubMesh*, krSubMesh*>;

// The car's top-level message classes; its table names them.
KR_MESSAGE_CLASS(krStuntFinished, uint8_t)
KR_MESSAGE_CLASS(krDestroyCar, krCarDestroyRecord)
// Registered; nothing sends or handles it.
KR_MESSAGE_CLASS(krAddHealth, void)
KR_MESSAGE_CLASS(krRespawnCar, float)

// The car's mesh, wheels, geometry and driving state: reached only by the car's own
// code and by tests' set-ups (krCarInternals); others read what the car shows.
struct krNewCarFields
{
    // What the car owns.
    std::vector<krMessageReceiver*> turrets;
    std::unique_ptr<krCarSettings> settings;
    // The chassis model; in the car's scene while the car is.
    krKeptEntity<krAdvancedMesh> model;
    // The chassis mesh, which the model owns.
    krMesh* chassisMesh = nullptr;
    std::unique_ptr<krMesh> lodMesh;
    std::vector<krCarLodPair> lodPairs;
    krSubMesh* lodCharacter = nullptr;
    std::vector<std::vector<krSubMesh*>> weaponShowLists;
    std::vector<krSubMesh*> boostNodes;
    std::vector<krCarWheel> wheels;
    std::vector<krDamageObjectState> damageObjects;

    // Before the geometry attached to it: members go in reverse order, so that
    // geometry is destroyed before the body.
    krBody chassisBody;
    krBoxGeometry chassisBox{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    uint8_t hasTrunk = 0;
    std::unique_ptr<krTriMeshGeometry> trunkGeometry;
    // The effect "FX\CarCollision.XML" on the model; its scene deletes it.
    krEffectSystem* collisionEffect = nullptr;
    // One matrix per model node, rebuilt by every post-update.
    std::vector<krMatrix34> nodeMatrices;
    // The world the car entered, null outside one.
    krPhysicsWorld* world = nullptr;

    // The car's state by concern, each in its own record.

    // Driving.
    float speed = 0.0f;
    // Along the car's forward axis (the body's -Z).
    float forwardSpeed = 0.0f;
    float engineRpm = 0.0f;
    // How far the drive force passed the settings' largest, as a fraction of it.
    float driveForceExcess = 0.0f;
    float aliveTime = 0.0f;
    krVertex prevLocalVelocity;
    // The body's lean from steering and from accelerating and braking.
    float rollLean = 0.0f;
    float pitchLean = 0.0f;
    // No wheel / every wheel touched in the last physics step.
    uint8_t inAir = 0;
    uint8_t allGrounded = 0;
    float groundedBlend = 0.0f;
    krVertex takeoffPosition;
    krQuaternion takeoffOrientation;
    krVertex offroadDisplacement;
    float offroadTime = 0.0f;
    krVertex impactOffset;
    float actionTime = 0.0f;
    float effectTimers[7] = {};
    // Seconds left of the weapon entry fired last.
    float weaponTime = 0.0f;
    float bumpTime = 0.0f;
    float rumbleCooldown = 0.0f;
    // Set when the chassis touches a destroyable; fixed parts then collide wider.
    uint8_t partCollideFlag = 0;
    // Counts down after touching a car; the stuck test counts only below 0.
    float carContactTime = 0.0f;
    uint8_t playerWithinReach = 0;
    // Set while the stored wheel contacts are offered again.
    uint8_t wheelContactPass = 0;
    // The world stepper's speed multiplier of the last update.
    int32_t stepMultiplier = 1;
    int32_t weapon = -1;
    int32_t lastWeapon = -1;
    float lastWeaponShowTime = 0.0f;
    int32_t actionState[8] = {};
    float killMoveTime = 10000.0f;
    int32_t stepCounter = 0;
    uint8_t groundContact = 0;

    // The camera answer last given in full, given again while the input is locked.
    krCamOrientationData camOrientation;
    // The settings' final drive ratio before the player's gearing; 0 until
    // the gearing first applies.
    float baseDiffRatio = 0.0f;
};

class krNewCar : public krMessageReceiver,
                 public krCarWheelSurfaces,
                 public krContactCar,
                 public krCarBodyView,
                 public krGameMember,
                 public krReplicatedReceiver<krNewCar>,
                 private krNewCarFields
{
    KR_CLASS(krNewCar, krMessageReceiver)
public:
    // World objects' surfaces (driving/krCarSurfaces.cpp).
    bool ApplyWheelSurface(const krGeometry* geometry, const krWheelSurface& surface,
                           int32_t smokeIndex) override;
    void ApplyWheelSlowdown(float slowdown, float slowdownThreshold) override;
    // What world objects ask of the car (driving/krCarWorldObjects.cpp).
    void RaiseCarEvent(const char* name, std::initializer_list<double> numbers) override;
    bool LockDriverInput() override;
    bool AllowsActionObjectRespawn() const override;
    void RequestActionRespawn() override;
    bool IsAiHandled() const override;
    // What renderers ask of the car (driving/krCarPlacement.cpp).
    krVertex GetBodyPosition() const override;
    float GetModelHalfHeight() const override;

    // The message classes of the car's records.
    struct krCarInput;
    struct krServerCarInput;
    struct krCarData;

    // game: the game the car is made for, which every question of the car
    // goes to; name: the folder below "Vehicles"; skin: taken modulo the skins
    // of the settings; settingsFile: the top-level settings file ("PC.XML" when
    // it does not exist); partVariations: one chosen variation per model part.
    krNewCar(krRunningGame& game, const krString& name, int32_t skin, const krString& settingsFile,
             const std::vector<int32_t>& partVariations);
    ~krNewCar() override;
    krNewCar(const krNewCar&) = delete;
    krNewCar& operator=(const krNewCar&) = delete;

    bool IsValid() const { return valid_; }
    krRunningGame& Game() const override { return game_; }
    // The game type of the car's game.
    int32_t GameType() const;

    // The car's 36 messages in the order of its table. A reserved place belongs
    // to an operation still to come: the car does not answer it yet.
    static void DeclareMessages(krMessageDeclarer<krNewCar>& messages)
    {
        messages
            .Handle<krRespawnCar,
                    &krNewCar::TakeReplicated<krRespawnCar, &krNewCar::OnRespawnCar, krRespawnCarCodec>>();
        messages.Handle<krRespawnMessage,
                        &krNewCar::TakeReplicated<krRespawnMessage, &krNewCar::OnRespawnMessage,
                                                  krCarRespawnCodec, &krNewCar::RefuseHostRecord>>();
        messages.Handle<krGameReset, &krNewCar::OnGameReset>();
        messages.Handle<krSceneAdd, &krNewCar::OnSceneAdd>();
        messages.Handle<krSceneDel, &krNewCar::OnSceneDel>();
        messages.Handle<krUpdate, &krNewCar::Update>();
        messages.Handle<krPreStepUpdate, &krNewCar::OnPreStepUpdate>();
        messages.Handle<krPostUpdate, &krNewCar::OnPostUpdate>();
        messages.Handle<krVisTest, &krNewCar::VisTest>();
        messages.Handle<krPreRender, &krNewCar::OnPreRender>();
        messages.Handle<krRender, &krNewCar::OnRender>();
        messages.Handle<krCollisionCull, &krNewCar::OnCollisionCull>();
        messages.Handle<krCollision, &krNewCar::OnCollision>();
        messages.Handle<krContact, &krNewCar::OnContact>();
        messages.Handle<krPhysicsForce, &krNewCar::OnPhysicsForce>();
        messages.Handle<krDamageMessage, &krNewCar::OnDamage>();
        messages.Handle<krCamOrientation, &krNewCar::OnCamOrientation>();
        messages.Handle<krCamModeOverride, &krNewCar::OnCamModeOverride>();
        messages.Handle<krCamMode, &krNewCar::OnCamMode>();
        messages.Handle<krCamEdit, &krNewCar::OnCamEdit>();
        messages.Handle<krCamSave, &krNewCar::OnCamSave>();
        messages.Handle<krOrientation, &krNewCar::OnOrientation>();
        messages.Handle<krTargetMessage, &krNewCar::OnTargetMessage>();
        messages.Handle<krAddCheckpoint, &krNewCar::OnAddCheckpoint>();
        messages.Handle<krDelCheckpoint, &krNewCar::OnDelCheckpoint>();
        messages.Handle<krAddEntityListener, &krNewCar::OnAddEntityListener>();
        messages.Handle<krDelEntityListener, &krNewCar::OnDelEntityListener>();
        messages.Handle<krGetHUDData, &krNewCar::OnGetHUDData>();
        messages.Handle<krGetGeometry, &krNewCar::OnGetGeometry>();
        messages.Handle<krCarInput,
                        &krNewCar::TakeReplicated<krCarInput, &krNewCar::OnCarInput, krCarControlsCodec>>();
        messages.Handle<
            krServerCarInput,
            &krNewCar::TakeReplicated<krServerCarInput, &krNewCar::OnServerCarInput, krCarControlsCodec>>();
        messages
            .Handle<krCarData, &krNewCar::TakeReplicated<krCarData, &krNewCar::OnCarData, krCarStateCodec>>();
        messages.Handle<krActionMessage, &krNewCar::OnActionMessage>();
        messages.Handle<krStuntFinished,
                        &krNewCar::TakeReplicated<krStuntFinished, &krNewCar::OnStuntFinished,
                                                  krStuntFinishedCodec, &krNewCar::RefuseHostRecord>>();
        messages.Handle<krDestroyCar,
                        &krNewCar::TakeReplicated<krDestroyCar, &krNewCar::OnDestroyCar, krCarDestroyCodec,
                                                  &krNewCar::RefuseHostRecord>>();
    }

    // The gearbox of the car's settings (krCarGearbox.h).
    float GetEngineRpm(float speed, int32_t gear) const;
    float GetTorque(float rpm) const;
    int32_t GetBestGear(float speed) const;
    float GetDriveForce(float torque, int32_t gear, float factor) const;

    // Entering and leaving the scene: the physics world and the collision set-up
    // (driving/krCarCollisionSetUp.cpp).
    virtual void OnSceneAdd();
    virtual void OnSceneDel();
    // One fixed step (driving/krCarUpdate.cpp), the forces of it (driving/krCarForces.cpp).
    virtual void Update(const krUpdateData& step);
    // Around the physics step and before drawing (driving/krCarPhysicsSync.cpp).
    virtual void OnPreStepUpdate(const krStepData& step);
    virtual void OnPostUpdate(const krStepData& step);
    virtual void OnPreRender(const krRenderPhaseData& render);
    // The collision pass's questions (driving/krCarContacts.cpp); they may come from the
    // collision workers.
    virtual void OnCollisionCull(krCollisionCullData& cull);
    virtual void OnCollision(krCollisionData& collision);
    virtual void OnContact(krContact& contact);

    // Placement and the transform the body is drawn with (driving/krCarPlacement.cpp).
    // PlaceAt lifts the car by its ground clearance along the transform's own up
    // axis; the body keeps its velocities.
    void PlaceAt(const krMatrix34& transform);
    // The steering towards a unit world direction, 1 at 36 degrees to the
    // right of the body's Z axis; not clamped.
    float SteerTowards(const krVertex& direction) const;
    krMatrix34& GetDisplayTransform(krMatrix34& out) const;
    // Brake full on, everything else off.
    void ResetDriverStatus();
    // A ghost is hidden three frames of six.
    bool IsGhostBlinkHidden() const;

    // Health (damage/krCarHealth.cpp). GiveHealth heals by a fraction of the maximum
    // through the car's own krRespawnCar, sent where the session simulates it.
    void GiveHealth(float fraction);
    // The player's gearing: 1.1 times the car's own final drive ratio.
    void ApplyPlayerGearing();
    // Adds the amount, capped at the maximum. From another machine only the
    // authority takes it, and only a finite amount of 0 or more.
    virtual void OnRespawnCar(float amount, const krSender& sender);

    // Answers to queries (driving/krCarQueries.cpp).
    virtual void OnOrientation(krOrientationData& answer);
    virtual void OnTargetMessage(krTargetMessageData& answer);
    virtual void OnGetHUDData(krHUDMarkerData& answer);
    virtual void OnGetGeometry(krGetGeometryData& answer);

    // How the car looks to each viewer and what its model shows
    // (looks/krCarVisibility.cpp, looks/krCarDamageStage.cpp, looks/krCarLights.cpp).
    virtual void VisTest(krVisTest& test);
    void UpdateDamageStage();
    void UpdateLights(float dt);
    void UpdateSparks(float dt);
    // Sends the model the variable of the slot when its value changed.
    void SetEffectVarSlot(int32_t slot, float value);
    // The car drawn for one viewer and pass, with the developer's drawings
    // around it (looks/krCarRender.cpp, looks/krCarDebugOverlay.cpp).
    virtual void OnRender(const krRenderContext& render);
    // What the model shows this viewer: the visibility test's flags on its
    // nodes, the weapons' show objects hidden, the dents scaled by the damage.
    void PrepareModelForViewer(const krRenderContext& render);
    // The camera's questions (looks/krCarCameraAnswers.cpp).
    virtual void OnCamOrientation(krCamOrientationData& answer);
    virtual void OnCamMode(krCamMode& answer);
    // The sound gearbox and the car's sounds (sounds/krCarSounds.cpp), and what
    // follows a kill move (aids/krCarKillMoveEffects.cpp). kmh: the chassis speed.
    void UpdateSoundRpm(float& rpm, float kmh, float throttle);
    void UpdateCarSounds(float dt, const krVertex& position, const krVertex& velocity);
    void UpdateKillMoveEffects(float dt);

    // Game-type rules, cameras, checkpoints, listeners and stunts
    // (race/krCarGameRules.cpp).
    virtual void OnCamEdit(krCamEditData& edit);
    virtual void OnCamSave();
    virtual void OnCamModeOverride(krCamModeOverrideData& wanted);
    virtual void OnAddCheckpoint(const krAddCheckpointData& checkpoint);
    virtual void OnDelCheckpoint(const krEntityIdData& checkpoint);
    virtual void OnAddEntityListener(const krEntityIdData& listener);
    virtual void OnDelEntityListener(const krEntityIdData& listener);
    // From another machine only on a client, at its size.
    virtual void OnStuntFinished(uint8_t payload, const krSender& sender);
    // Releases the car to its scene, which deletes it.
    virtual void OnGameReset();
    // The checkpoint time runs down while checkpoints are to be passed.
    void CountDownCheckpointTime(float dt);
    // The driver figure in the seat when it was thrown out; null otherwise.
    krCarOccupant* LaunchedOccupant(int32_t seat) const;

    // Damage objects (damage/krCarDamageObjects.cpp): boxes into and out of the
    // world, the step's break, restore and destroy, following the body, the
    // drawn node of each, and the collision pass's questions about them.
    void SetUpDamageObjects();
    void RemoveDamageObjects();
    void UpdateDamageObjects();
    void FollowDamageObjects(const krMatrix34& body, float dt);
    // Each step's physics of the damage objects (damage/krCarDamageObjectPhysics.cpp): speed is the
    // chassis speed; invDt 1 / dt.
    void MoveDamageObjects(float dt, float invDt, float speed);
    // True when the hanging object is to be torn off.
    bool SwingDamageObject(krDamageObjectState& part, const krDamageObjectSettings& s, float dt, float speed);
    void SettleFreeDamagePart(krDamageObjectState& part, float dt, float invDt);
    // shown: the model's frame as drawn (the body with its lean).
    krMatrix34 DamageObjectNode(size_t index, const krMatrix34& shown) const;
    // True when a damage object's rule decided the pair.
    bool CullDamageObjectPair(krCollisionCullData& cull) const;
    bool FilterDamageObjectCollision(krCollisionData& collision);
    void NoteDamageObjectContact(krContact& contact);

    // What a human driver's input step asks of the car besides its controls
    // (input/krCarInput.cpp): a driver of the step's seat thrown out of a car
    // without a trunk is handed the step.
    void PassInputToLaunchedOccupant(const krHumanInputData& step);
    // Weapon entry index of the settings; nothing for one it lacks.
    void FireWeapon(int32_t index);
    // Uses the car's item of that index as the player's item key does
    // (input/krCarItems.cpp).
    void UseItem(int32_t item);
    // Steers along the car net's road from the node nearest the last ground
    // contact for the seconds given.
    void StartRoadBoost(float duration);
    // Controls that arrive as messages, and the state the authority sends
    // (input/krCarReceivedInput.cpp). A peer's controls count on the authority only
    // from the car's own player; a peer's state only where this machine does
    // not simulate the car.
    virtual void OnCarInput(const krCarControls& record, const krSender& sender);
    virtual void OnServerCarInput(const krCarControls& record, const krSender& sender);
    virtual void OnCarData(const krCarState& received, const krSender& sender);
    // Who hands the car its controls, which decides where else they go:
    // a driver's stay on this machine; a race driver's, when they changed, go
    // to the other machines as the session passes controls on; a local
    // player's go as the player's session takes them.
    enum class krControlsFrom
    {
        Driver,
        RaceDriver,
        Player,
    };
    // The one way controls reach the car, whoever drives it: the respawn
    // request is taken out of them and the input counts as received
    // (input/krCarReceivedInput.cpp). A player's are first blocked while the
    // car cannot be driven, and come with player 0's horn and the developer's
    // checkpoint key.
    void TakeControls(const krCarControls& record, krControlsFrom from = krControlsFrom::Driver);

    // How the other rungs change the car: the drivers and the nodes that make
    // and seat them, the rush mode and the race. They read the car's records
    // and write them only through these calls.
    // The driver now in the car; 0 for none.
    void SetDriver(int32_t driverId) { crew.driverId = driverId; }
    // A human player takes the wheel: its set-up record when it has one, and
    // the index of the second player of a shared car (-1 for none).
    void BindPlayer(int32_t driverId, int32_t playerIndex, const std::array<int32_t, 16>* setupRecord,
                    int32_t sharedPlayerIndex);
    void SeatOccupant(int32_t seat, krMessageReceiver* occupant) { crew.seats[seat] = occupant; }
    void SetOccupantName(size_t seat, const krString& name) { crew.occupantNames[seat] = name; }
    void TakePlayerDetails(const krCarPlayerDetails& details);
    void MarkLocalPlayerCar(bool local) { crew.localPlayerCar = local ? 1 : 0; }
    void SetHeadlights(uint8_t on) { looks.headlightsOn = on; }
    // The body joins the physics steps.
    void EnableChassis() { chassisBody.Enable(); }
    void GainBonus(float amount) { aids.GainBonus(amount); }
    void GainBoost(float amount) { aids.GainBoost(amount); }
    // The unique action spends the full bonus meter.
    void SpendBonusMeter() { aids.bonusMeter = 0.0f; }
    // A destroyable the car broke tops up both meters a little and flashes the boost's.
    void RewardBrokenDestroyable()
    {
        aids.GainBoost(0.01f);
        aids.boostGainPulse = 1.0f;
        aids.GainBonus(0.01f);
    }
    void SetLastCheckpoint(const krCheckpointPath& path) { race.lastCheckpoint = path; }
    void SetRaceGap(float gap) { race.gap = gap; }
    void SetRoute(std::vector<const krNetNode*> route) { race.route = std::move(route); }
    // On a direct server: the connection whose controls drive the car.
    void SetOwnerConnection(int32_t connection1, int32_t connection2)
    {
        netState.ownerConnection[0] = connection1;
        netState.ownerConnection[1] = connection2;
    }
    // The race is over for the car: the handbrake held, no more damage.
    void FinishRace();
    // The health fractions the car took from others since the last call.
    float TakeDamageDealt() { return std::exchange(condition.damageDealt, 0.0f); }
    // The kill move (aids/krCarKillMove.cpp): its start, and its rules for each
    // contact the car is offered.
    void StartKillMove();
    void KillMoveContact(krContact& contact);
    // The driving aids of one step that need the whole car (aids/krCarBoost.cpp,
    // aids/krCarSideRam.cpp, aids/krCarHitReactions.cpp, aids/krCarWrongWay.cpp); the
    // smoothed controls are the aids' own (state/aids/krCarSmoothing.cpp).
    void UpdateBoost(float dt);
    void UpdateSideRam(float dt);
    void UpdateSpin(float dt);
    void UpdateDelay(float dt);
    void UpdateWrongWay(float dt, const krVertex& position, const krQuaternion& orientation);

    // Damage (damage/krCarDamage.cpp): the step's contact forces into damage to the
    // car and to what it hit; damage messages through the game's rules into
    // health, the amount applied and the health fraction lost written back.
    virtual void OnPhysicsForce(const krPhysicsForceData& report);
    virtual void OnDamage(krDamageMessageData& damage);
    // Damage from the car itself, unforced.
    void DamageSelf(float amount);

    // Death and respawn (damage/krCarDeath.cpp, race/krCarRespawn.cpp,
    // race/krCarRespawnPlacement.cpp): the update's death check calls OnDeath with
    // the car's own id; CheckRespawn, HandleDestroyRequest and
    // CheckStuntFinished run every step. Respawn puts the car (or only its
    // thrown-out driver) at the record's place; from another machine the
    // record counts only on a client, finite and with a rotation.
    void OnDeath(int32_t killerId);
    // The car of a player whose machine left the session: out of the race for
    // good, as a wreck is. Without health its update's death check takes it
    // apart, nothing puts it back and a finish line no longer waits for it;
    // the health reaches the other machines with the car's state. The other
    // cars pass through it from then on. A car that
    // finished stays as it is (false).
    bool LeaveRace();
    // Whether the sender is the car's own player: its lobby user, or the
    // direct connection its controls come by.
    bool IsOwnPlayer(const krSender& sender) const;
    void CheckRespawn(float dt);
    virtual void OnRespawnMessage(const krRespawnMessageData& record, const krSender& sender);
    virtual void Respawn(const krRespawnMessageData& record);
    // Asks for a respawn as soon as possible.
    void RequestRespawn();
    // A driver's request, which a client passes on to the authority.
    void AskForRespawn();
    void HandleDestroyRequest(float dt);
    void CheckStuntFinished();
    // The wreck and the hit reactions (damage/krCarWreck.cpp). A wreck from another
    // machine counts only on a client.
    virtual void OnDestroyCar(const krCarDestroyRecord& flags, const krSender& sender);
    // A record of the host's decision that did not decode or came from a
    // machine the session does not know: one console line.
    void RefuseHostRecord(const krString& message, const krSender& sender, int32_t size);
    virtual void OnActionMessage(const krActionMessageData& action);
    // Shared by the death and the wreck: the wheels fly off, the people
    // inside are thrown out near a player's camera.
    void LoseWheels();
    void ThrowOutOccupantsNearCamera();
    // How far the chassis stands above the ground it is put on.
    float GroundClearance() const;

    // The chassis box stretched along the step's travel.
    void UpdateSweepBox(float dt);
    // The chassis state to the other machines, from the authority only.
    void SendState();
    // The car wrecked itself by a crash (the wreck test of the update).
    void ReportCrash();
    // The force model of one step (driving/krCarForces.cpp).
    void ApplyForces(const krUpdateData& step);

    // Calls the global script function with the car and up to three numbers;
    // a missing function or an error only prints the error.
    void CallScriptEvent(const char* name) { CallScriptEventWith(name, {}); }
    void CallScriptEventNumber(const char* name, double a) { CallScriptEventWith(name, {a}); }
    void CallScriptEventTwoNumbers(const char* name, double a, double b)
    {
        CallScriptEventWith(name, {a, b});
    }
    void CallScriptEventThreeNumbers(const char* name, double a, double b, double c)
    {
        CallScriptEventWith(name, {a, b, c});
    }
    void CallScriptEventWith(const char* name, std::initializer_list<double> numbers);

    // Where the model's origin lies in the chassis body's frame.
    const krVertex& ModelOffset() const { return settings->MassCentre; }
    // Boosting: a boost time running, or the boost held with boost left.
    bool IsBoosting() const
    {
        return aids.boostTime > 0.0f || (inputs.controls.Boost != 0 && aids.boostAmount > 0.0f);
    }

    // The chassis body; the car alone moves it.
    const krBody& Body() const { return chassisBody; }
    // Read-only views of the concerns that own their state; the car alone
    // changes them, through its handlers and the calls above.
    const krCarInputs& Inputs() const { return inputs; }
    const krCarAids& Aids() const { return aids; }
    const krCarCondition& Condition() const { return condition; }
    const krCarRaceState& Race() const { return race; }
    const krCarNetState& NetState() const { return netState; }
    const krCarCrew& Crew() const { return crew; }
    const krCarLooks& Looks() const { return looks; }
    const krCarSounds& Sounds() const { return sounds; }

    // Read-only views of the car's mesh, wheels, geometry and driving state.
    const krCarSettings* Settings() const { return settings.get(); }
    const krKeptEntity<krAdvancedMesh>& Model() const { return model; }
    const std::vector<krCarWheel>& Wheels() const { return wheels; }
    const std::vector<krDamageObjectState>& DamageObjects() const { return damageObjects; }
    const krBoxGeometry& ChassisBox() const { return chassisBox; }
    uint8_t HasTrunk() const { return hasTrunk; }
    const krTriMeshGeometry* TrunkGeometry() const { return trunkGeometry.get(); }
    // The world the car entered, which it does not own; null outside one.
    krPhysicsWorld* World() const { return world; }
    float Speed() const { return speed; }
    float ForwardSpeed() const { return forwardSpeed; }
    float AliveTime() const { return aliveTime; }
    uint8_t InAir() const { return inAir; }
    uint8_t AllGrounded() const { return allGrounded; }
    const krVertex& TakeoffPosition() const { return takeoffPosition; }
    const krVertex& ImpactOffset() const { return impactOffset; }
    float BumpTime() const { return bumpTime; }
    float CarContactTime() const { return carContactTime; }
    uint8_t PlayerWithinReach() const { return playerWithinReach; }
    int32_t Weapon() const { return weapon; }

private:
    friend struct krCarInternals;
    // A damage object moves with the car's body in the car's world.
    friend struct krDamageObjectState;

    // The concerns that own their state; built in this order, torn down in the reverse.
    krCarInputs inputs;
    krCarAids aids;
    krCarCondition condition;
    krCarRaceState race;
    krCarNetState netState;
    krCarCrew crew;
    krCarLooks looks;
    krCarSounds sounds;

    // Damage's pieces (damage/krCarDamage.cpp).
    void RumblePads();
    void StressDamageObject(const krGeometry* ownGeometry, const krGeometry* otherGeometry, float firstForce,
                            float secondForce);
    void PlayCrashSound(float amount);
    // Respawn's pieces.
    void TellKillListeners(int32_t killerId);
    void RespawnByGameType();
    // Resets the driver's plan and clocks for the car's new place.
    void TellDriverRespawned(const krRespawnMessageData& record);
    std::optional<krRespawnMessageData> PlaceOnRoute();
    std::optional<krRespawnMessageData> PlaceOnCarNet();
    std::optional<krRespawnMessageData> PlaceOnRacingPath();

    // The road-following boost's steering and the boost sound (aids/krCarBoost.cpp).
    void FollowRoad();
    void UpdateBoostSound(bool boosting);
    // A kill move's hit on the other car, on the main thread (aids/krCarKillMove.cpp).
    void KillHit(krNewCar& victim);

    // The steps of the update that belong to later work keep their place here.
    void RunLaterSteps(const krUpdateData& step, const krMatrix34& frame);
    void UpdateJumps(const krMatrix34& frame, float dt);
    void ReportOffroad(const krVertex& velocity, const krMatrix34& frame, float dt);
    void TestCrash(const krVertex& velocity);
    void ApplyCorrection(float dt);
    void SendControls();
    // The steps of taking controls (input/krCarReceivedInput.cpp): stored as
    // the car's; passed on to the other machines (the sender's connection
    // excepted) after being stored; a local player's; false when the record
    // is the one last sent and need not go again.
    void StoreControls(const krCarControls& record);
    void PassOnControls(const krCarControls& record, const krSender& from);
    void FinishPlayerStep(krCarControls& controls);
    void TakePlayerControls(const krCarControls& record);
    bool RecordSentControls(const krCarControls& record);
    void RunTimers(float dt);
    void UpdateHorn();
    void CommandTurrets(const krMatrix34& frame, const krVertex& velocity);
    void LaunchDriver(const krMatrix34& frame);
    // The wheel ray's contact (collision pass: stored; offered again: the tyre).
    void OnWheelContact(krContact& contact, size_t wheel, const krVertex& localNormal);
    void SetWheelSurface(krContact& contact, size_t wheel, float speed);
    void SetWheelSlip(krContact& contact, size_t wheel, float speed, const krVertex& forward);
    void SetChassisSurface(krContact& contact, const krVertex& localNormal);
    void AddDent(const krContact& contact);
    // False when the contact is to be dropped: the object's geometry went.
    bool DamageDestroyable(krContact& contact);
    void PlaceCollisionEffect(const krContact& contact);
    void MakeTrunk();
    void CollectTurrets();
    krMatrix34 DisplayedBody(const krMatrix34& body) const;
    void PlaceWheels(const krMatrix34& body, float dt, float wobble, float speed);
    void SpinBody(krMatrix34& body);
    void FillNodeMatrices(const krMatrix34& body, const krMatrix34& displayed, float wobble, float speed);
    void SwitchBoostLight();

    void LoadModel(const krString& name, const std::vector<int32_t>& partVariations);
    void LoadLooks();
    void MakeWheels();
    void MakeSounds();
    void MakeFakeGearTable();
    // The node set-up of the chassis model (looks/krCarModelNodes.cpp).
    void ClassifySubMeshes();
    void PairLodMeshes();
    void CollectWeaponShowLists();
    // The first reason the car cannot drive, printed; false then.
    bool CheckUsable(bool settingsRead);

    krRunningGame& game_;
    // Player 0's horn key (input/krCarInput.cpp).
    krLocalPlayerKeys playerKeys_;
    bool valid_ = false;
    bool toldFlatChassis_ = false;
};

KR_MESSAGE_CLASS(krNewCar::krCarInput, krCarControls)
KR_MESSAGE_CLASS(krNewCar::krServerCarInput, krCarControls)
KR_MESSAGE_CLASS(krNewCar::krCarData, krCarState)

// The rows of the delivery gate for the car's records; once.
void DeclareCarDeliveryRules();
