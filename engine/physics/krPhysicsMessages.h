#pragma once
// The physics messages and their records. All go straight to one receiver with
// the connection pair (0, 0) and the size of their record; handlers that answer
// write into the record, and the sender reads it back after the call.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <ode/ode.h>

class krBody;
class krContactJoint;
class krGeometry;

// krGeometryAdd, krGeometryDel: to the game root, which puts the geometry into
// the physics world of its current game layer, or takes it out.
struct krGeometryMessageData
{
    krGeometry* geometry;
};

// krBodyInit: to the game root, which creates the body in the physics world of
// its current game layer before the call returns.
struct krBodyInitData
{
    krBody* body;
};

// krTriangleContact: to the receivers of both sides of a pair, per triangle of a
// mesh that a test is about to use. Runs under the narrow-phase lock, possibly on
// several collision threads at once: handlers only read shared state or guard it,
// and start no collision test.
struct krTriangleContactData
{
    krGeometry* geometry; // the addressee's
    krGeometry* otherGeometry;
    krMessageReceiver* receiver; // the addressee
    krMessageReceiver* otherReceiver;
    int32_t triangle; // index in the mesh
    bool collide;     // sent true; false keeps the triangle out of the test
};

// krCollisionCull: to the receiver field of both geometries of a candidate pair,
// before any test. Runs without a lock, possibly on several collision threads at
// once: handlers only read shared state, and add, remove or destroy nothing.
struct krCollisionCullData
{
    krGeometry* geometry; // the addressee's
    krGeometry* otherGeometry;
    bool collide; // sent true; false drops the pair, and the other side is not asked
};

// krCollision: to the receiver field of both geometries of a pair that touches,
// under the world's contact lock (one pair at a time, on any collision thread).
struct krCollisionData
{
    krGeometry* geometry; // the addressee's
    krGeometry* otherGeometry;
    bool accept; // sent true; false refuses the pair: no contacts, no joints
};

// krContact: one contact point offered to the receiver of each side in turn,
// under the world's contact lock; the record is the message class itself.
// Handlers edit it in place; what the world reads back is told per field. Game
// code keeps such records too (a default one has zero vectors, both friction
// values 100 and everything else 0) and hands them to AddTriangleContact.
struct krContact
{
    using Payload = krContact;
    KR_CLASS_IDENTITY(krContact)

    dContact* contact = nullptr; // the library's record being offered
    int32_t contactSize = 0;     // its size in bytes
    krGeometry* geometry = nullptr;
    krGeometry* otherGeometry = nullptr;
    // This side's body in the joint, read back after both offers: a handler may
    // put another body here, or none.
    krBody* body = nullptr;
    krBody* otherBody = nullptr;
    krMessageReceiver* receiver = nullptr; // the addressee
    krMessageReceiver* otherReceiver = nullptr;
    // Read back when handled: the point, the normal (pointing into this side;
    // w rides along) and the depth.
    krVertex position;
    krVertex normal;
    float depth = 0.0f;
    // Sent true. When handled, false refuses the joint for this point, and a
    // false keepOffering with it ends the pair's remaining points.
    bool createJoint = false;
    bool keepOffering = false;
    // 1: this side's body is left out of the joint (the other one is woken);
    // ignored when both sides give 1.
    int32_t excludeBody = 0;
    // Keeps only this side's body in the joint and wakes it.
    bool soleBody = false;
    // Surface values, mixed from both sides.
    krVertex frictionDirection; // zero: none
    float mu = 100.0f;
    float mu2 = 100.0f;
    float slip1 = 0.0f;
    float slip2 = 0.0f;
    float softErp = 0.0f;
    float softCfm = 0.0f;
    float bounce = 0.0f;
    float bounceVelocity = 0.0f;
    int32_t approximateFriction = 0; // the library's friction pyramid in both directions
    int32_t averageSoftCfm = 0;      // softCfm is averaged instead of the larger taken
};

// krPhysicsForce: after the step, to each receiver that asked for the forces of
// a touching pair, once per contact joint of the pair. Main thread.
struct krPhysicsForceData
{
    krContactJoint* joint;
    float stepSize; // seconds
    // What the joint applied to its first and second body during the step.
    krVertex force1;
    krVertex torque1;
    krVertex force2;
    krVertex torque2;
    // The bodies' velocities when the joint was made; zero for a missing body.
    krVertex velocity1;
    krVertex velocity2;
};

KR_MESSAGE_CLASS(krCollisionCull, krCollisionCullData)
KR_MESSAGE_CLASS(krCollision, krCollisionData)
KR_MESSAGE_CLASS(krPhysicsForce, krPhysicsForceData)
// Registered for the step; nobody sends or handles it.
KR_MESSAGE_CLASS(krBodyStep, void)
KR_MESSAGE_CLASS(krGeometryAdd, krGeometryMessageData)
KR_MESSAGE_CLASS(krGeometryDel, krGeometryMessageData)
KR_MESSAGE_CLASS(krBodyInit, krBodyInitData)
KR_MESSAGE_CLASS(krTriangleContact, krTriangleContactData)
