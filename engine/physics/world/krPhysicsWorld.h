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
//
// Nothing destroyed during a pass is freed under it: a geometry or body wrapper
// that goes clears its library object's user data (the pass skips such
// geometries), and the library objects and mesh data wait for the flush.
//
// Threaded mode (a space made with MulticorePhysicsFlag): krCollisionCull and
// krTriangleContact handlers run on several threads at once, krCollision and
// krContact handlers one pair at a time under the contact lock on any of them.
// Handlers only record what happened; whatever touches the scene, scripts or
// effects is queued for the main thread after the pass. State the pass reads
// (poses, sizes, bodies of geometries, enabled flags, masks) may still be
// changed through the wrappers: such changes wait for the end of the pass and are
// applied first at the flush, in the order asked. Wrappers must not be deleted
// from handlers then.
//
// Locks, outermost first: the narrow-phase lock, the contact lock, the space's
// dirty list and the deferred changes. So no collision test may start under the
// contact lock (from a krCollision or krContact handler).
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/physics/space/krCollisionSpace.h"
#include "platform/os/SpinLock.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <ode/ode.h>
#include <vector>

class krBody;
class krContactJoint;
class krGeometry;
class krMessageReceiver;
class krTriMeshData;
struct krContact;
struct krContactSenders;

// The receivers of a touching pair that want krPhysicsForce.
using krReceiverList = std::vector<krMessageReceiver*>;

// The force receivers of a touching pair: given whole, or as the receivers the
// pass told of the collision, in order, which are asked whether they want
// krPhysicsForce only once a joint is made (most pairs make none).
class krForceReceivers
{
public:
    explicit krForceReceivers(const krReceiverList& given) : given_(&given) {}
    krForceReceivers() = default;
    void NoteTold(krMessageReceiver* receiver) { told_[toldCount_++] = receiver; }
    const krReceiverList& List() const;

private:
    const krReceiverList* given_ = nullptr;
    krMessageReceiver* told_[2] = {};
    int32_t toldCount_ = 0;
    mutable krReceiverList asked_;
    mutable bool isAsked_ = false;
};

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
    // A body's coordinates and speeds beyond this are invalid: the step puts
    // the body back.
    static constexpr float ValidityBound = 1000000.0f;
    // How far beyond its space's box a place is still in the world.
    static constexpr float BoundsMargin = 1000.0f;

    krPhysicsWorld();
    // Owners take their bodies out first: debug builds stop with a message while
    // bodies are still listed; other builds leave those bodies without a library
    // body so that their destructors do nothing.
    ~krPhysicsWorld();
    krPhysicsWorld(const krPhysicsWorld&) = delete;
    krPhysicsWorld& operator=(const krPhysicsWorld&) = delete;

    // Makes the space of every world's CreateSpace from now on; null returns to
    // the quad-tree space.
    static void SetSpaceFactory(krCollisionSpaceFactory factory);

    // Stores this world in the geometry, marks it in the space, and adds its
    // library geometry now or queues the add.
    void AddGeometry(krGeometry* geometry);
    // Clears the geometry's in-space mark; removes now or queues the remove. In a
    // threaded pass the mark itself changes at the flush.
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
    // Destroys a library body whose wrapper is gone: now, or at the flush while a
    // pass runs. Its geometries keep their place and are noted moved.
    void DestroyLibraryBody(dBodyID body);

    // The collision pass over the whole space: pairs culled by the geometries'
    // flags and bodies and by their receivers, then tested, offered and turned
    // into contact joints. Main thread, once per step; then the flush.
    void Collide();
    // The geometry (in the space or not) against the space, on the calling
    // thread; then the flush. For probes between steps.
    void CollideGeometry(krGeometry* geometry);
    // The two geometries against each other, after a flush. With a world: its
    // narrow phase, true when they touch and were not refused. Without: the
    // library test and the contact offers alone, without joints, true when they
    // touch; main thread only.
    static bool CollideGeometries(krPhysicsWorld* world, krGeometry* first, krGeometry* second);
    // The narrow phase of one pair: contact points, krCollision, offers and
    // joints. The number of points, 0 when none or refused.
    int32_t CollidePair(krGeometry* first, krGeometry* second);
    // The space's near callback; data is the world.
    static void NearCallback(void* data, dGeomID first, dGeomID second);

    // Offers one contact point to both sides and makes its joint. False only when
    // a side refused the joint and the remaining points. Under the contact lock.
    bool AddContact(krGeometry* first, krGeometry* second, dContact& contact,
                    const krReceiverList& receivers);
    // The same for a record whose geometries are known by their library handles.
    bool AddContactFromGeom(dContact& contact, const krReceiverList& receivers);
    // A joint for a contact the caller holds, without offers. Main thread.
    void AddTriangleContact(const krContact& record, const krReceiverList& receivers);
    // krPhysicsForce for the step's contact joints, then all of them go. Main
    // thread, after the step.
    void SendContactForces();

    // Advances the world by dt seconds times "PhysicsStep": bodies with a state
    // the library cannot step are put back to their last valid one first (the
    // library would stop the program), then the library's quick step, then
    // bodies with an invalid state are put back again, and bodies nearly still
    // for over a second are disabled.
    void Step(float dt);
    // Draws the solver's seed anew from the engine's generator, as making the
    // world does: a level started again in a kept world steps as it did when
    // the generator was seeded alike.
    void ReseedSolver();

    // True while a threaded-mode pass runs: the wrappers defer their changes.
    bool DefersStateChanges() const { return defersStateChanges_; }
    // Work a collision handler hands to the main thread (damage messages, script
    // calls, effects, scene additions): run at once outside a threaded pass, so
    // in the order the handlers ask for it; during one queued after the pass
    // (QueueAfterPass).
    void RunOnMainThread(std::function<void()> work);
    // Applied first at the flush; change may use library handles only.
    void DeferStateChange(std::function<void()> change);
    // What handlers on collision threads leave for the main thread (effects,
    // scene additions): run in the order queued once the outermost pass has
    // ended and its flush is done. Work queued outside a pass waits for the
    // end of the next one.
    void QueueAfterPass(std::function<void()> work);
    void SetGravity(const krVertex& gravity);
    // bounds: the centre of the space's box, then its extents. A world has one
    // space; a second call is refused with a console line. The box, grown by
    // BoundsMargin on every side, is the world's bounds.
    void CreateSpace(const krVertex* bounds, int32_t depth);
    // Whether the place lies within the world's bounds: within ValidityBound,
    // as the step takes it, and on each axis the space's box spans within that
    // box grown by BoundsMargin.
    bool Holds(const krVertex& position) const;
    // Gives the world a space made elsewhere (tests give a recording one).
    void SetSpace(std::unique_ptr<krCollisionSpace> newSpace);

    // Handle-level operations for geometries whose library geometry changes (an
    // offset wraps the shape in a transform): the same rules as above.
    void AddHandle(dGeomID geometry, bool isStatic);
    void RemoveHandle(dGeomID geometry);

    // A geometry moved: the space places it again before its next pass.
    void GeometryMoved(dGeomID geometry);
    // Every geometry of the body moved.
    void BodyMoved(dBodyID body);
    // The geometry moved, with its body's other geometries when it has a body.
    void PoseChanged(dGeomID geometry);
    // Depth of the space block that holds the geometry; 0 outside any space.
    int GetSpaceLevel(dGeomID geometry) const;
    // Mesh data that a queued destroy still needs is deleted after the flush.
    void DeleteAfterFlush(krTriMeshData* data);

    // The pool's entry at the index (below ContactJointPoolSize), its chunk made
    // on first use from any thread; entries stay where they are until the world goes.
    krContactJoint& ContactJoint(int32_t index);
    // Null while the entry's chunk was never needed.
    krContactJoint* FindContactJoint(int32_t index) const;

    // Fields the collision, contact and step code read and write.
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
    // Lines said of records from other machines dropped before they reached
    // this world (krBodyStateCheck.h).
    std::atomic<int32_t> droppedRecordReports{0};

private:
    // Most worlds meet a few contacts a step: the pool is made a chunk at a time.
    static constexpr int32_t ContactJointChunkSize = 256;
    std::array<std::atomic<krContactJoint*>, ContactJointPoolSize / ContactJointChunkSize>
        contactJointChunks_{};

    // Sets or clears the wrapper's in-space flag, at the end of a threaded pass
    // when one runs.
    void MarkInSpace(krGeometry* geometry, bool inSpace);
    void Queue(dGeomID geometry, uint32_t op, bool isStatic);
    void DestroyNow(dGeomID geometry);
    void ApplyGeometryOps();
    void ApplyDeferredChanges();
    // A touching pair's messages, offers and joints, under the contact lock.
    int32_t HandleTouchingPair(krGeometry* first, krGeometry* second, dContact* contacts, int32_t count);
    // AddContact with the pair's force receivers in either form and the
    // handlers its receivers' offers went to so far.
    bool OfferAndJoin(krGeometry* first, krGeometry* second, dContact& contact,
                      const krForceReceivers& receivers, krContactSenders& senders);
    // A contact joint in the pool for the mixed record; b1 may be null.
    void MakeContactJoint(dContact& contact, krBody* b1, krBody* b2, krGeometry* g1, krGeometry* g2,
                          const krReceiverList& receivers);
    // A body a contact joint may take: created, and in this world.
    krBody* JointBody(krBody* body) const;
    void CheckBodyStates();

    std::vector<std::unique_ptr<krTriMeshData>> dataAfterFlush_;
    std::vector<dBodyID> bodiesAfterFlush_;
    os::SpinLock deferredLock_{os::LockRank::SpaceDirtyList};
    std::vector<std::function<void()>> deferredChanges_;
    // Guarded by deferredLock_ as well.
    std::vector<std::function<void()>> afterPass_;
    bool defersStateChanges_ = false;
    // A step of zero or less was reported; the next valid step clears it.
    bool reportedEmptyStep_ = false;
    // The solver's own random numbers (it shuffles its constraints), kept per
    // world and drawn from the engine's generator when the world is made, so a
    // seeded run steps alike every time.
    unsigned long solverSeed_ = 0;
    // The space's box as CreateSpace got it (centre, extents); none before.
    krVertex boundsCentre_ = krVertex::Zero;
    krVertex boundsExtents_ = krVertex::Zero;
    // Marks bodies already counted in this step's islands.
    uint32_t islandStamp_ = 0;
    std::vector<dBodyID> islandStack_;
};
