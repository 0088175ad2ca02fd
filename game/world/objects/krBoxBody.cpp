/*
 * Runs one mesh node as a physics box. Activate needs node set and builds the geometry and body at
 * the owner's transform times the node's. It then calls Step once, so the bounds and transform are
 * filled before the first frame. Each later Step checks the body for runaway coordinates and damps
 * its velocities. It copies the bounds and transform out, drives the attached entity, and disables
 * the body after it has been slow for more than a second.
 */
#include "game/world/objects/krBoxBody.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/world/objects/krWorldMesh.h"
#include "game/world/objects/krWorldObjectBase.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
// Coordinates strictly inside plus or minus this range pass without the exponent test.
constexpr float kSaneRange = 10000.0f;
// 2^98 and above, infinities and NaN: a biased exponent above 224.
constexpr uint32_t kLargestSaneExponent = 224;
// Slower than 10 units a second counts as slow.
constexpr float kSlowSpeedSquared = 100.0f;
constexpr float kRestSeconds = 1.0f;
constexpr float kContactRestSeconds = 10.0f;
constexpr float kNoInertiaSquared = 1e-5f;

float AtLeastOne(float value)
{
    return std::max(value, 1.0f);
}
} // namespace

krBoxBody::krBoxBody() = default;

// Delegating to the default constructor leaves node null, so Activate on a fresh copy returns at
// once until its owner sets the fields.
krBoxBody::krBoxBody(const krBoxBody&) : krBoxBody() {}

krBoxBody::~krBoxBody() = default;

bool krBoxBody::IsValidCoordinate(float value)
{
    if (value > -kSaneRange && value < kSaneRange) return true;
    // For example, 20000 has biased exponent 141 and passes, while infinity and NaN have 255 and
    // fail.
    return ((std::bit_cast<uint32_t>(value) >> 23) & 0xFFu) <= kLargestSaneExponent;
}

void krBoxBody::Activate(krPhysicsWorld& world, krScene* entityScene, krWorldObjectBase* objectOwner)
{
    if (!node) return;
    physicsWorld = &world;
    scene = entityScene;
    owner = objectOwner;
    body.Create(&world);
    geometry.receiver = owner;
    geometry.SetCategoryBits(kCategory);
    geometry.SetCollideBits(kCollides);
    const krVertex& half = node->boxHalfSize;
    // Each half extent is raised to at least 1, so a node with half size 0.2 gets a geometry two
    // units wide.
    geometry.SetHalfExtents({AtLeastOne(half.x), AtLeastOne(half.y), AtLeastOne(half.z), 0.0f});
    body.SetGeometry(&geometry);
    const krMatrix34& local = node->localTransform;
    // The offset is the box centre relative to the node's own origin, so the body sits on the mesh
    // box rather than at the pivot.
    body.offset = {node->boxCentre.x - local.m[0][3], node->boxCentre.y - local.m[1][3],
                   node->boxCentre.z - local.m[2][3], 0.0f};
    const float mass = node->parameters.Get(u"Mass").GetFloat(1.0f);
    // The physics refuses what is not a positive finite mass.
    body.SetMass(std::isfinite(mass) && mass > 0.0f ? mass : 1.0f);
    // The unclamped half size's length.
    const float lengthSquared = half.x * half.x + half.y * half.y + half.z * half.z;
    // The inertia radius is about the half-size diagonal: for half (3, 4, 0) it is roughly 5. A
    // near-zero size gives 0.
    body.SetSphereInertia(lengthSquared > kNoInertiaSquared ? 1.0f / krFastInverseSqrt(lengthSquared) : 0.0f);
    const krMatrix34 place = owner && owner->transform ? *owner->transform * local : local;
    body.SetTransform(place);
    body.Enable();
    geometry.Enable();
    world.AddGeometry(&geometry);
    // With dt 0, damping and rest accumulation are no-ops, so this call only fills the bounds and
    // transform. The timers are reset just after it.
    Step(0.0f);
    restTimer = 0.0f;
    contactTimer = 0.0f;
    attachedEntity.Join(scene);
}

void krBoxBody::Step(float dt)
{
    const krVertex position = body.GetPosition();
    const krQuaternion orientation = body.GetQuaternion();
    // The orientation's w part is not tested.
    for (float value : {position.x, position.y, position.z, orientation.x, orientation.y, orientation.z})
        if (!IsValidCoordinate(value))
        {
            // A body that fails the test is disabled, and its bounds and transform keep their last
            // values.
            body.Disable();
            geometry.Disable();
            return;
        }
    // A step time that is not a number damps nothing.
    const float damping = dt > 0.0f ? std::min(dt, 1.0f) : 0.0f;
    // Both velocities are scaled by 1 minus the clamped dt: dt 0.25 keeps 75% of them, and dt of 1
    // or more stops the body.
    const krVertex linear = body.GetLinearVelocity() * (1.0f - damping);
    body.SetLinearVelocity(linear);
    body.SetAngularVelocity(body.GetAngularVelocity() * (1.0f - damping));
    const krBox box = geometry.GetBoundingBox();
    boundsCentre = box.center;
    boundsHalfSize = box.halfExtents;
    transform = geometry.GetTransform();
    // An entity its scene has let go of is not followed any more.
    attachedEntity.ForgetIfGone();
    if (attachedEntity)
    {
        krUpdateOrientationData placement{};
        placement.transform = transform;
        placement.velocity = linear;
        // The attached entity gets the damped linear velocity, the same one just given to the
        // body.
        attachedEntity->HandleMessage(krUpdateOrientation::ClassId, &placement, int32_t(sizeof(placement)), 0,
                                      0);
    }
    const float speedSquared = linear.x * linear.x + linear.y * linear.y + linear.z * linear.z;
    // Either the body is slower than 10 units a second or its contact timer has passed 10 seconds.
    if (speedSquared < kSlowSpeedSquared || contactTimer > kContactRestSeconds)
    {
        restTimer += dt;
        // With dt 0.5 on each slow step, the timer reads 0.5, then 1.0 (still at rest), and at 1.5
        // the body is disabled and stops colliding.
        if (restTimer <= kRestSeconds) return;
        body.Disable();
        geometry.SetCollideBits(0);
        return;
    }
    // Any fast step restarts the rest count and restores collision.
    restTimer = 0.0f;
    geometry.SetCollideBits(kCollides);
}
