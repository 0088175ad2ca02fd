#pragma once
// The rigid box a world object makes for one node of its mesh, so that the
// node can fly off as a physics body (debris of destroyable objects). It owns
// its box geometry and body, keeps its world box and transform up to date,
// carries an optional attached effect that follows it, damps its velocities
// and puts itself to rest after a slow second. A plain record kept by value
// in its owner's list: a copy is a fresh inactive record, so an owner sizes
// its list before it activates any of them.
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krKeptEntity.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/records/krCollisionCategories.h"

#include <cstdint>

class krMessageReceiver;
class krPhysicsWorld;
class krScene;
class krWorldObjectBase;
struct krWorldMeshNode;

class krBoxBody
{
public:
    // Category 4 (world-object bodies); collides with the level's static
    // objects (1) and other such bodies (4).
    static constexpr uint32_t kCategory = krCollisionCategory::kBody;
    static constexpr uint32_t kCollides = krCollisionCategory::kWorld | krCollisionCategory::kBody;

    krBoxBody();
    // The source is ignored: whoever copies records copies the fields itself.
    krBoxBody(const krBoxBody& source);
    krBoxBody& operator=(const krBoxBody&) = delete;
    // An attached entity ends through its scene (or with the body when it never
    // entered one); then the body and the geometry go.
    ~krBoxBody();

    // Sets the body up in the physics world at the owner's transform times the
    // node's and starts it; the attached entity (if set) joins the scene.
    // node (and attachedEntity, when wanted) are set before.
    void Activate(krPhysicsWorld& physicsWorld, krScene* scene, krWorldObjectBase* owner);
    // One update of dt seconds: the sanity test, damping, bounds, the
    // attached entity and rest.
    void Step(float dt);

    // A coordinate the step accepts: strictly inside +-10000, or below 2^98 in
    // magnitude and neither infinite nor NaN.
    static bool IsValidCoordinate(float value);

    krPhysicsWorld* physicsWorld = nullptr;
    krScene* scene = nullptr;
    krVertex boundsCentre;
    krVertex boundsHalfSize;
    krBoxGeometry geometry{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    krOffsetBody body;
    krWorldObjectBase* owner = nullptr;
    const krWorldMeshNode* node = nullptr;
    krMatrix34 transform = krMatrix34::Identity;
    float restTimer = 0.0f;
    // 0 at activation; the owner's contact handler sets it to 0 again.
    // Nothing advances it.
    float contactTimer = 0.0f;
    // Joins the scene with the body; followed while the scene holds it.
    krKeptEntity<krMessageReceiver> attachedEntity;
};
