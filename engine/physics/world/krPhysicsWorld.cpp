/*
 * Handles the bookkeeping around the physics library. It creates and tears down the library world.
 * It sends each geometry add, remove and destroy either straight to the space or into a queue with
 * one entry per geometry, and it holds back state changes and main-thread work until a collision
 * pass ends. BeginCollisionPass and EndCollisionPass count nested passes in collideDepth. While
 * that count is nonzero, or while no space exists, geometry operations wait in pendingGeometryOps
 * and library bodies wait in bodiesAfterFlush_. When the outermost pass ends, the flush applies
 * the deferred changes, then the queued geometry operations, then the body destroys and the mesh
 * data, and last the after-pass work.
 */
#include "engine/physics/world/krPhysicsWorld.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krRandom.h"
#include "engine/physics/library/krPhysicsLibrary.h"
#include "engine/physics/space/krQuadTreeSpace.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krGeometry.h"
#include "engine/physics/world/krJoint.h"
#include "engine/physics/world/krTriMeshData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace
{

// Every world's CreateSpace calls this, so SetSpaceFactory changes it for all worlds at once.
krCollisionSpaceFactory s_spaceFactory = &krQuadTreeSpace::Create;

// The library world as the engine's physics starts from it, whatever the
// library's own defaults are; the world then sets its own ERP and CFM.
void ApplyCreationValues(dWorldID world)
{
    dWorldSetGravity(world, 0, 0, 0);
    dWorldSetAutoDisableLinearThreshold(world, 0.001); // compared squared: 1e-6
    dWorldSetAutoDisableAngularThreshold(world, 0.001);
    dWorldSetAutoDisableTime(world, 0);
    dWorldSetAutoDisableSteps(world, 10);
    dWorldSetAutoDisableFlag(world, 0);
    dWorldSetQuickStepNumIterations(world, 20);
    dWorldSetQuickStepW(world, 1.3);
    dWorldSetContactMaxCorrectingVel(world, FLT_MAX);
    dWorldSetContactSurfaceLayer(world, 0);
}

} // namespace

void krPhysicsWorld::ReseedSolver()
{
    solverSeed_ = static_cast<unsigned long>(RandomInt());
}

krPhysicsWorld::krPhysicsWorld()
{
    // The library is made ready before any of its objects exist.
    EnsurePhysicsLibrary();
    ReseedSolver();
    odeWorld = dWorldCreate();
    ApplyCreationValues(odeWorld);
    contactGroup = dJointGroupCreate(0);
    // With a tiny CFM and an ERP of 0.99, joints are nearly rigid and each step corrects almost
    // all of a joint's error.
    dWorldSetCFM(odeWorld, 1e-8);
    dWorldSetERP(odeWorld, 0.99);
}

krPhysicsWorld::~krPhysicsWorld()
{
    if (!bodies.empty())
    {
        krConsoleHub::PrintfLevel1("^1The physics world is destroyed with %d bodies still in it^7",
                                   int32_t(bodies.size()));
#ifndef NDEBUG
        std::abort();
#endif
        for (krBodyRecord& record : bodies)
            record.body->Orphan();
    }
    // Each exchange leaves its slot null, so nothing found later points into a freed chunk.
    for (std::atomic<krContactJoint*>& chunk : contactJointChunks_)
        delete[] chunk.exchange(nullptr);
    // The step's contact joints go with their group before the library world is destroyed at the
    // end.
    dJointGroupDestroy(contactGroup);
    // Destroys asked for before a space existed, or during a pass never flushed.
    for (const krPendingGeometryOp& entry : pendingGeometryOps)
        if (entry.ops & krPendingGeometryOp::Destroy) dGeomDestroy(entry.geom);
    pendingGeometryOps.clear();
    // Cleared only after the queued destroys above, because a queued mesh destroy still needs its
    // data.
    dataAfterFlush_.clear();
    deferredChanges_.clear();
    // These library bodies are destroyed directly, without GeometryMoved, because the space goes
    // next.
    for (dBodyID body : bodiesAfterFlush_)
        dBodyDestroy(body);
    space.reset();
    dWorldDestroy(odeWorld);
}

void krPhysicsWorld::SetSpaceFactory(krCollisionSpaceFactory factory)
{
    s_spaceFactory = factory ? factory : &krQuadTreeSpace::Create;
}

void krPhysicsWorld::AddGeometry(krGeometry* geometry)
{
    if (!geometry) return;
    // The world is stored first. The in-space flag may change only at the end of a threaded pass,
    // but the handle operation is queued or applied right now.
    geometry->world = this;
    MarkInSpace(geometry, true);
    AddHandle(geometry->GetGeometryHandle(), geometry->IsStatic());
}

void krPhysicsWorld::RemoveGeometry(krGeometry* geometry)
{
    if (!geometry) return;
    MarkInSpace(geometry, false);
    RemoveHandle(geometry->GetGeometryHandle());
}

void krPhysicsWorld::MarkInSpace(krGeometry* geometry, bool inSpace)
{
    auto mark = [geometry, inSpace]
    {
        if (inSpace)
            geometry->flags |= krGeometry::InSpace;
        else
            geometry->flags &= uint8_t(~krGeometry::InSpace);
    };
    // The pass's other threads read the flags; wrappers outlive threaded passes.
    if (DefersStateChanges())
        DeferStateChange(mark);
    else
        mark();
}

void krPhysicsWorld::DestroyGeometry(krGeometry* geometry)
{
    const dGeomID handle = geometry ? geometry->GetGeometryHandle() : nullptr;
    if (!handle) return;
    // The destroy is queued while a pass runs or while no space exists. Otherwise DestroyNow first
    // takes the geometry out of the space.
    if (QueuesGeometryOps())
        Queue(handle, krPendingGeometryOp::Destroy, false);
    else
        DestroyNow(handle);
    // The wrapper keeps no handle to a geometry that is gone or going.
    geometry->handle_ = nullptr;
}

void krPhysicsWorld::AddHandle(dGeomID geometry, bool isStatic)
{
    if (!geometry) return;
    if (QueuesGeometryOps())
        Queue(geometry, krPendingGeometryOp::Add, isStatic);
    else if (!space->Contains(geometry))
        space->Add(geometry, isStatic);
}

void krPhysicsWorld::RemoveHandle(dGeomID geometry)
{
    if (!geometry) return;
    if (QueuesGeometryOps())
        Queue(geometry, krPendingGeometryOp::Remove, false);
    else if (space->Contains(geometry))
        space->Remove(geometry);
}

void krPhysicsWorld::Queue(dGeomID geometry, uint32_t op, bool isStatic)
{
    // Each geometry gets one entry, and its operations are ORed together. For example, Remove then
    // Add gives Add|Remove with addLast true, and Add then Remove gives addLast false. A Destroy
    // leaves addLast as it was.
    auto entry = std::find_if(pendingGeometryOps.begin(), pendingGeometryOps.end(),
                              [geometry](const krPendingGeometryOp& e) { return e.geom == geometry; });
    if (entry == pendingGeometryOps.end())
    {
        // A new entry has addLast true only when its first operation is an Add.
        pendingGeometryOps.push_back({op, geometry, isStatic, op == krPendingGeometryOp::Add});
        return;
    }
    entry->ops |= op;
    if (op == krPendingGeometryOp::Add)
    {
        entry->addStatic = isStatic;
        entry->addLast = true;
    }
    else if (op == krPendingGeometryOp::Remove)
    {
        entry->addLast = false;
    }
}

void krPhysicsWorld::DestroyNow(dGeomID geometry)
{
    // The geometry comes out of the space first, so the space never holds a destroyed handle.
    if (space && space->Contains(geometry)) space->Remove(geometry);
    dGeomDestroy(geometry);
}

void krPhysicsWorld::FlushPendingGeometry()
{
    // A nested pass ends with the outer pass still running, and the outer one's end does the
    // flush.
    if (collideDepth != 0) return;
    // Changes run first, so a change that uses a library handle runs before a queued destroy frees
    // that handle.
    ApplyDeferredChanges();
    ApplyGeometryOps();
    std::vector<dBodyID> bodies;
    // The member list is emptied by the swap, and since collideDepth is 0 here, DestroyLibraryBody
    // destroys each body at once instead of queueing it again.
    bodies.swap(bodiesAfterFlush_);
    for (dBodyID body : bodies)
        DestroyLibraryBody(body);
    // Mesh data is deleted only after the queued destroys that needed it have run.
    dataAfterFlush_.clear();
}

void krPhysicsWorld::ApplyGeometryOps()
{
    if (!space)
    {
        // Adds and removes wait for the space; destroys need none.
        std::erase_if(pendingGeometryOps,
                      [](const krPendingGeometryOp& entry)
                      {
                          if (!(entry.ops & krPendingGeometryOp::Destroy)) return false;
                          dGeomDestroy(entry.geom);
                          return true;
                      });
        return;
    }
    // A flush that runs while handlers queue more is not expected; take the list.
    std::vector<krPendingGeometryOp> entries;
    entries.swap(pendingGeometryOps);
    for (const krPendingGeometryOp& entry : entries)
    {
        const bool add = (entry.ops & krPendingGeometryOp::Add) != 0;
        const bool remove = (entry.ops & krPendingGeometryOp::Remove) != 0;
        // Removed and then added again: the geometry stays in the space.
        if (add && remove && entry.addLast && space->Contains(entry.geom)) space->Remove(entry.geom);
        if (add && !space->Contains(entry.geom)) space->Add(entry.geom, entry.addStatic);
        // Case Add then Remove (addLast false): the line above adds the geometry if missing, and
        // this line removes it, so it ends up outside the space.
        if (remove && !(add && entry.addLast) && space->Contains(entry.geom)) space->Remove(entry.geom);
        // The destroy comes last, after the add and remove have settled the geometry's place in
        // the space.
        if (entry.ops & krPendingGeometryOp::Destroy) DestroyNow(entry.geom);
    }
}

void krPhysicsWorld::DeferStateChange(std::function<void()> change)
{
    // The lock is needed because wrappers on several collision threads may defer changes at the
    // same time.
    os::SpinLockGuard guard(deferredLock_);
    deferredChanges_.push_back(std::move(change));
}

void krPhysicsWorld::ApplyDeferredChanges()
{
    std::vector<std::function<void()>> changes;
    {
        os::SpinLockGuard guard(deferredLock_);
        // The changes run after the lock is released. A change queued while they run waits for the
        // next flush.
        changes.swap(deferredChanges_);
    }
    for (const std::function<void()>& change : changes)
        change();
}

void krPhysicsWorld::DestroyLibraryBody(dBodyID body)
{
    if (!body) return;
    // During a pass the body waits in bodiesAfterFlush_, and FlushPendingGeometry destroys it
    // later.
    if (collideDepth != 0)
    {
        bodiesAfterFlush_.push_back(body);
        return;
    }
    // The geometries are listed first because, once the body is destroyed, they can no longer be
    // reached through it.
    std::vector<dGeomID> geometries;
    for (dGeomID geometry = dBodyGetFirstGeom(body); geometry; geometry = dBodyGetNextGeom(geometry))
        geometries.push_back(geometry);
    // The geometries keep the body's last pose as their own.
    dBodyDestroy(body);
    for (dGeomID geometry : geometries)
        GeometryMoved(geometry);
}

void krPhysicsWorld::BeginCollisionPass()
{
    ++collideDepth;
}

void krPhysicsWorld::EndCollisionPass()
{
    // The flush is called at every depth but returns at once until the outermost pass is over.
    --collideDepth;
    FlushPendingGeometry();
    if (collideDepth != 0) return;
    std::vector<std::function<void()>> work;
    {
        os::SpinLockGuard guard(deferredLock_);
        // The work runs after the lock is released. An item that queues more work leaves it for
        // the end of the next pass.
        work.swap(afterPass_);
    }
    for (const std::function<void()>& item : work)
        item();
}

void krPhysicsWorld::QueueAfterPass(std::function<void()> work)
{
    os::SpinLockGuard guard(deferredLock_);
    afterPass_.push_back(std::move(work));
}

void krPhysicsWorld::RemoveBody(krBody* body)
{
    auto record =
        std::find_if(bodies.begin(), bodies.end(), [body](const krBodyRecord& r) { return r.body == body; });
    if (record != bodies.end()) bodies.erase(record);
    // contactJointCount may run past the pool, so only indices below ContactJointPoolSize are
    // looked at. Entries in chunks that were never made come back null and are skipped.
    const int32_t handedOut = std::min(contactJointCount.load(), ContactJointPoolSize);
    for (int32_t i = 0; i < handedOut; ++i)
    {
        krContactJoint* joint = FindContactJoint(i);
        if (joint && !joint->receivers.empty() && (joint->GetBody1() == body || joint->GetBody2() == body))
            joint->receivers.clear();
    }
}

void krPhysicsWorld::SetGravity(const krVertex& gravity)
{
    dWorldSetGravity(odeWorld, gravity.x, gravity.y, gravity.z);
}

void krPhysicsWorld::CreateSpace(const krVertex* bounds, int32_t depth)
{
    // Only the first call records the box. A later space is refused by SetSpace, so the recorded
    // bounds stay those of the first space.
    if (!space)
    {
        boundsCentre_ = bounds[0];
        boundsExtents_ = bounds[1];
    }
    SetSpace(s_spaceFactory(bounds[0], bounds[1], depth));
}

bool krPhysicsWorld::Holds(const krVertex& position) const
{
    // An axis the box does not span (a space of the ground's square has no
    // height) is bounded by the step's bound alone.
    const auto within = [](float value, float centre, float extent)
    {
        // Written as a negated <= so that a NaN coordinate also fails.
        if (!(std::fabs(value) <= ValidityBound)) return false;
        if (!(extent > 0.0f) || !std::isfinite(extent) || !std::isfinite(centre)) return true;
        // Example: centre 0 and extent 50 accept a value of 1040, since 1040 ≤ 1050, and reject
        // 1060.
        return std::fabs(value - centre) <= extent + BoundsMargin;
    };
    return within(position.x, boundsCentre_.x, boundsExtents_.x) &&
           within(position.y, boundsCentre_.y, boundsExtents_.y) &&
           within(position.z, boundsCentre_.z, boundsExtents_.z);
}

void krPhysicsWorld::SetSpace(std::unique_ptr<krCollisionSpace> newSpace)
{
    if (space)
    {
        krConsoleHub::PrintfLevel1("^1The physics world has its collision space; a second one is refused^7");
        return;
    }
    space = std::move(newSpace);
}

void krPhysicsWorld::GeometryMoved(dGeomID geometry)
{
    // With no space yet, there is nothing to place again.
    if (space) space->Dirty(geometry);
}

void krPhysicsWorld::BodyMoved(dBodyID body)
{
    if (!space) return;
    for (dGeomID geometry = dBodyGetFirstGeom(body); geometry; geometry = dBodyGetNextGeom(geometry))
        space->Dirty(geometry);
}

void krPhysicsWorld::PoseChanged(dGeomID geometry)
{
    // A geometry with a body moves along with every other geometry of that body.
    if (const dBodyID body = dGeomGetBody(geometry))
        BodyMoved(body);
    else
        GeometryMoved(geometry);
}

int krPhysicsWorld::GetSpaceLevel(dGeomID geometry) const
{
    return space ? space->GetBlockDepth(geometry) : 0;
}

void krPhysicsWorld::DeleteAfterFlush(krTriMeshData* data)
{
    // The world takes ownership, and the data is freed at the end of the next flush.
    dataAfterFlush_.emplace_back(data);
}
