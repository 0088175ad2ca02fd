#pragma once
// The physics messages and their records. All go straight to one receiver with
// the connection pair (0, 0) and the size of their record; handlers that answer
// write into the record, and the sender reads it back after the call.
#include "engine/core/base/krClass.h"

#include <cstdint>

class krBody;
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
// several collision threads at once: handlers only read shared state or guard it.
struct krTriangleContactData
{
    krGeometry* geometry; // the addressee's
    krGeometry* otherGeometry;
    krMessageReceiver* receiver; // the addressee
    krMessageReceiver* otherReceiver;
    int32_t triangle; // index in the mesh
    bool collide;     // sent true; false keeps the triangle out of the test
};

KR_MESSAGE_CLASS(krGeometryAdd, krGeometryMessageData)
KR_MESSAGE_CLASS(krGeometryDel, krGeometryMessageData)
KR_MESSAGE_CLASS(krBodyInit, krBodyInitData)
KR_MESSAGE_CLASS(krTriangleContact, krTriangleContactData)
