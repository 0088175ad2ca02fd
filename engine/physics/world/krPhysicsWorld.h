#pragma once
// The physics world of a level: the library world, the joint group of each
// step's contact joints, the collision space, a pool of contact-joint wrappers,
// the bodies created in it and a queue of geometry operations.
//
// Geometry enters and leaves the space only through the world. While a collision
// pass runs, or before the space exists, adds, removes and destroys are queued
// per library geometry and applied when the pass ends, in the order add, remove,
// destroy. The world owns neither geometries nor bodies: their owners take them
// out before the world goes.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/physics/world/krCollisionSpace.h"
#include "platform/os/SpinLock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <ode/ode.h>
#include <vector>

class krBody;
class krContactJoint;
class krGeometry;
class krTriMeshData;

// One recent valid state of a body, kept by the world step.
struct krBodyHistoryEntry
{
    krVertex position;
    krQuaternion orientation;
};

struct krBodyRecord
{
    krBody* body = nullptr;
    std::vector<krBodyHistoryEntry> history;
    int32_t nextSlot = 0;
    float restTime = 0.0f;
};

struct krPendingGeometryOp
{
    static constexpr uint32_t Add = 1;
    static constexpr uint32_t Remove = 2;
    static constexpr uint32_t Destroy = 4;

    uint32_t ops = 0;
    // The library geometry, so the entry outlives its wrapper.
    dGeomID geom = nullptr;
    // The static mark the geometry had when its add was asked for.
    bool addStatic = false;
    // With both add and remove asked for, whether the add came last.
    bool addLast = false;
};

class krPhysicsWorld
{
public:
    static constexpr int32_t ContactJointPoolSize = 4096;

    krPhysicsWorld();
    // Owners take their bodies out first: debug builds stop with a message while
    // bodies are still listed; other builds leave those bodies without a library
    // body so that their destructors do nothing.
    ~krPhysicsWorld();
    krPhysicsWorld(const krPhysicsWorld&) = delete;
    krPhysicsWorld& operator=(const krPhysicsWorld&) = delete;

    // Makes the space of every world's CreateSpace from now on.
    static void SetSpaceFactory(krCollisionSpaceFactory factory);

    // Stores this world in the geometry, marks it in the space, and adds its
    // library geometry now or queues the add.
    void AddGeometry(krGeometry* geometry);
    // Clears the geometry's in-space mark; removes now or queues the remove.
    void RemoveGeometry(krGeometry* geometry);
    // Destroys the library geometry now (out of the space first) or queues it;
    // the wrapper is left without a library geometry either way.
    void DestroyGeometry(krGeometry* geometry);
    // Applies the queue, unless a pass is running. An add of a geometry that is
    // already in the space, or a remove of one that is not, is skipped.
    void FlushPendingGeometry();

    // True while a collision pass runs or before the space exists: geometry
    // operations are queued.
    bool QueuesGeometryOps() const { return !space || collideDepth != 0; }
    // A collision pass (or a probe) runs between these; the end flushes the queue
    // once the outermost pass is over.
    void BeginCollisionPass();
    void EndCollisionPass();

    // Drops the body's record and empties the receiver lists of the handed-out
    // contact joints that touch it.
    void RemoveBody(krBody* body);
    void SetGravity(const krVertex& gravity);
    // bounds: the centre of the space's box, then its extents. A world has one
    // space; a second call is refused with a console line.
    void CreateSpace(const krVertex* bounds, int32_t depth);
    // Gives the world a space made elsewhere (tests give a recording one).
    void SetSpace(std::unique_ptr<krCollisionSpace> newSpace);

    // Handle-level operations for geometries whose library geometry changes (an
    // offset wraps the shape in a transform): the same rules as above.
    void AddHandle(dGeomID geometry, bool isStatic);
    void RemoveHandle(dGeomID geometry);

    // A geometry moved: the space places it again before its next pass.
    void GeometryMoved(dGeomID geometry);
    // Depth of the space block that holds the geometry; 0 outside any space.
    int GetSpaceLevel(dGeomID geometry) const;
    // Mesh data that a queued destroy still needs is deleted after the flush.
    void DeleteAfterFlush(krTriMeshData* data);

    // Fields the collision, contact and step code read and write.
    std::unique_ptr<krContactJoint[]> contactJoints;
    // Entries handed out since the last contact-force report; may run past the pool.
    std::atomic<int32_t> contactJointCount{0};
    os::SpinLock contactLock{os::LockRank::WorldContacts};
    std::vector<krBodyRecord> bodies;
    std::unique_ptr<krCollisionSpace> space;
    dWorldID odeWorld = nullptr;
    dJointGroupID contactGroup = nullptr;
    int32_t collideDepth = 0;
    float lastStepSize = 0.0f;
    std::vector<krPendingGeometryOp> pendingGeometryOps;

private:
    void Queue(dGeomID geometry, uint32_t op, bool isStatic);
    void DestroyNow(dGeomID geometry);

    std::vector<std::unique_ptr<krTriMeshData>> dataAfterFlush_;
};
