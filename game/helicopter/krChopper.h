#pragma once
// A helicopter: a plain scene entity (not a physics body) whose pose lives in
// its own members, with a body model, a looping engine sound, a hull box and
// five sensor shapes that follow the pose, and a type (krChopperDefinition)
// that gives its files, its flight tuning and its camera records. A mission's
// creation node builds it from its spawn record; the scene's entry puts the
// shapes into the physics world and starts the engine sound, the exit undoes
// both. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/physics/geometry/krRayGeometry.h"
#include "engine/physics/geometry/krShapeGeometries.h"
#include "game/base/krEntityMessages.h"
#include "game/base/krPlayMessages.h"
#include "game/camera/krCameraMessages.h"
#include "game/helicopter/krChopperInput.h"
#include "game/helicopter/krChopperSpawnInfo.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class krMesh;
class krRunningGame;
class krSound;
struct krChopperDefinition;
struct krContact;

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
    void OnRespawn(krRespawnMessageData* respawn);
    void OnCamOrientation(krCamOrientationData* answer);
    void OnCamModeOverride(krCamModeOverrideData* answer);
    // Record indices outside the type's list leave the payload as it was.
    void OnCamMode(krCamMode* answer);
    void OnCamEdit(krCamEditData* answer);
    void OnCamSave();
    void OnSceneAdd();
    void OnSceneDel();
    void OnContact();
    void OnAddEntityListener(krEntityIdData* listener);
    void OnDelEntityListener(krEntityIdData* listener);

    // The shapes in the order the physics world gets them.
    std::array<krGeometry*, 6> Geometries();

    krRunningGame* gameLayer = nullptr;
    std::unique_ptr<krMesh> bodyMesh;
    // Null without an audio device.
    krSound* engineSound = nullptr;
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
};
