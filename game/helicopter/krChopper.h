#pragma once
// A helicopter: a plain scene entity (not a physics body) whose pose lives in
// its own members, with a body model, a looping engine sound, a hull box and
// five sensor shapes that follow the pose, and a type (krChopperDefinition)
// that gives its files, its flight tuning and its camera records. A mission's
// creation node builds it from its spawn record; the scene's entry puts the
// shapes into the physics world and starts the engine sound, the exit undoes
// both. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krRayGeometry.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/camera/krCameraMessages.h"
#include "game/car/state/input/krPlayerKeys.h"
#include "game/helicopter/krChopperInput.h"
#include "game/helicopter/krChopperSpawnInfo.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class krAudio;
class krMesh;
class krPropertyTable;
class krEntityCamera;
class krRunningGame;
class krSound;
struct krChopperDefinition;
struct krContact;

// The virtual screen the aiming cursor lives on: "VirtualRTx" by "VirtualRTy"
// (800 by 600 when unset).
krVertex ChopperVirtualScreen(const krPropertyTable& settings);

class krChopper : public krMessageReceiver
{
    KR_CLASS(krChopper, krMessageReceiver)
public:
    // The sub-mesh tags of the rotors, which the flight turns.
    static constexpr int32_t kMainRotorTag = 3;
    static constexpr int32_t kTailRotorTag = 4;

    static void DeclareMessages(krMessageDeclarer<krChopper>& messages);

    // A complete helicopter of the record's type, alive at the record's place
    // with maxHp, not in a scene. Without any type (no "Choppers\" entry) it
    // is built on a bare type of its own; creators ask Create instead.
    krChopper(krRunningGame* gameLayer, const krChopperSpawnInfo& record);
    ~krChopper() override;
    krChopper(const krChopper&) = delete;
    krChopper& operator=(const krChopper&) = delete;

    // Null, with "Cannot find Choppers\<type>", when no helicopter type
    // exists: the mission goes on without it.
    static std::unique_ptr<krChopper> Create(krRunningGame* gameLayer, const krChopperSpawnInfo& record);

    void OnGameReset();
    void OnRespawn(const krRespawnMessageData& respawn);
    void OnCamOrientation(krCamOrientationData& answer);
    void OnCamModeOverride(krCamModeOverrideData& answer);
    // Record indices outside the type's list leave the payload as it was.
    void OnCamMode(krCamMode& answer);
    void OnCamEdit(krCamEditData& answer);
    void OnCamSave();
    void OnSceneAdd();
    void OnSceneDel();
    void OnContact();
    void OnAddEntityListener(const krEntityIdData& listener);
    void OnDelEntityListener(const krEntityIdData& listener);

    // Nothing while dead; else the local player's controls, sent to itself
    // as krChopperInput when they differ from input.
    void OnHumanInput();
    // Dropped while "INTPause" is set; else kept in input, with one shot of
    // weapon groups 2 and 4 where asked and ammunition is left.
    void OnChopperInput(const krChopperInputData& next);
    // Dropped while dead and for amounts that are no number; else scaled by
    // "Game_Difficulty" and the helicopter's row of the damage factors (0
    // for a type outside it), never above maxHealth; kills at 0 or below.
    void OnDamageMessage(const krDamageMessageData& damage);
    // The hull against the level: crash damage by the speed, at most every
    // half second, applied on the main thread.
    void OnCollision(const krCollisionData& collision);
    // While dead: the wreck sinks with an explosion every half second until
    // its timer runs out or it is low enough; then wreckDone.
    void UpdateDestruction(float dt);
    // One frame: the rotors turn, the wreck's sequence runs, then the living
    // or the dead flight.
    void OnUpdate(const krUpdateData& update);
    void OnAITarget(const krAITargetData& target);
    // The controls towards aiTargetId, sent to itself as krChopperInput.
    void RunAIPilot();
    void OnOrientation(krOrientationData& answer);
    void OnTargetMessage(krTargetMessageData& answer);
    void OnGetGeometry(krGetGeometryData& answer);
    // Sets the visible flag when the hull's box is in the viewer's view; never
    // clears it.
    void OnVisTest(krVisTest& test);
    // The body as the display orientation turns it, until the wreck is done.
    void OnRender(const krRenderContext& render);

    // Fades velocity by clamp(dt, 0, 1), moves by rotation times
    // localVelocity plus velocity, places and collides the hull, then pushes
    // up below the floor (50) and down above the ceiling (the level's top plus
    // 500, at most 1000; no ceiling without a world), into both velocities.
    void MotionStep(float dt, const krMatrix33& rotation);
    // R(orientation) times localVelocity, plus velocity; w 0.
    krVertex WorldVelocity() const;

    // The shapes in the order the physics world gets them.
    std::array<krGeometry*, 6> Geometries();

    krRunningGame* gameLayer = nullptr;
    // Its game, or one that answers as no game does.
    krRunningGame& Game() const { return gameLayer ? *gameLayer : NoRunningGame(); }
    // The first local player's bindings, found at the first input.
    krLocalPlayerKeys playerKeys_;
    std::unique_ptr<krMesh> bodyMesh;
    // Null without an audio device.
    krSound* engineSound = nullptr;
    // The device that loaded it, which takes it back.
    krAudio* engineSoundAudio_ = nullptr;
    // May hold an id twice; each is told once per entry.
    std::vector<int32_t> listeners;
    float aiRocketTimer = 0.0f;
    int32_t aiRocketCount = 0;
    // 0: no AI pilot.
    int32_t aiTargetId = 0;
    int32_t aiAttack = 0;
    float aimCursor[2] = {};
    krVertex aimDirection;
    // Owned by the helicopter list.
    krChopperDefinition* definition = nullptr;
    // Nothing adds a turret yet.
    std::vector<krMessageReceiver*> turrets;
    krBoxGeometry hull{{1.0f, 1.0f, 1.0f, 0.0f}};
    krSphereGeometry sensorSphere{1.0f};
    krRayGeometry sightRay{1.0f};
    krRayGeometry probeRayA{1.0f};
    std::vector<krString> bulletHitSounds;
    float timeSinceDamage = 0.0f;
    // Candidates for an automatic target by key, entity id first; nothing
    // adds one yet.
    std::map<int32_t, std::array<int32_t, 4>> targetCandidates;
    int32_t currentTarget = 0;
    krVertex aimPoint;
    krVertex position;
    krQuaternion orientation;
    // In the helicopter's axes: x to the left, y up, z backwards.
    krVertex localVelocity;
    // In world axes, besides localVelocity.
    krVertex velocity;
    float boost = 0.0f;
    float timeSinceRespawn = 0.0f;
    // Exactly 0: dead.
    float health = 0.0f;
    float maxHealth = 0.0f;
    bool wreckDone = false;
    float thrustInput = 0.0f;
    float strafeInput = 0.0f;
    float climbInput = 0.0f;
    float smoothTurn = 0.0f;
    float smoothThrust = 0.0f;
    float smoothStrafe = 0.0f;
    // orientation with the flight's tilt: what is drawn, collided and told.
    krQuaternion displayOrientation;
    float deathTime = 0.0f;
    krChopperInputData input;
    // [1] feeds weapon group 2, [2] group 4.
    std::array<int32_t, 3> ammo{};
    krRayGeometry probeRayB{1.0f};
    float nextExplosionTime = 8.0f;
    float destructionTimer = 8.0f;
    krRayGeometry probeRayC{1.0f};

private:
    void LoadModel();
    void LoadEngineSound();
    // The hull box from the "CHOPPER" sub-meshes; tags the rotors on the way.
    void FitHull();
    void SetUpGeometries();
    void SendToWorldOwner(int32_t messageId, krGeometry* geometry);
    void SpinRotors();
    void FlyAlive(float dt);
    void FlyDead(float dt);
    // aimDirection through aimCursor from the player's camera; kept without one.
    void Aim(const krEntityCamera* camera);
    // The target, the aim point and the gun, to every turret.
    void OrderTurrets(const krEntityCamera* camera);
    // displayOrientation: orientation pitched by the thrust, rolled by the
    // strafe and the turn.
    void Tilt(float thrust, float strafe);
    // Health 0, an explosion, the listeners of now told, the hull off.
    void Kill(int32_t killer);
    // An explosion effect where the hull is, added to the scene.
    void Explode();
    void Crash();
    // One shot of the group from its best turret; true when it fired.
    bool FireGroup(int32_t group);
    // The world vector (0, amount, 0) into velocity and, in the helicopter's
    // axes, into localVelocity.
    void PushVertically(float amount);
    // The height the ceiling stands above; none without a world.
    std::optional<float> LevelTop() const;
};
