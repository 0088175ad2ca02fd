/*
 * Wraps one library geometry for the engine and makes itself that geometry's user data, so code
 * holding only the library handle can get back to the wrapper. Each setter of what the collision
 * pass reads packs the handle and the new values into a closure for ChangeState with the world,
 * and the closure ends by telling the world what changed so its space refreshes that geometry.
 * Getters read the library directly. The first SetOffset puts a library transform in handle_'s
 * place, and Shape() then reaches the shape inside it.
 */
#include "engine/physics/world/krGeometry.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/library/krGeometryTransform.h"
#include "engine/physics/library/krPhysicsLibrary.h"
#include "engine/physics/library/krTransformParts.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/physics/world/krStateChange.h"

#include <cstring>

// Base constructors run first, so this comes before any derived shape constructor reaches the
// library.
krGeometry::krGeometry()
{
    EnsurePhysicsLibrary();
}

krGeometry::~krGeometry()
{
    LeaveWorld();
}

// Clears the user data first, then leaves the space, then destroys. Returns false at once when
// there is no handle.
bool krGeometry::LeaveWorld()
{
    if (!handle_) return false;
    // A pass that still meets the library geometry must not reach this wrapper.
    dGeomSetData(handle_, nullptr);
    // Adopt bound the wrapper to the shape and SetOffset bound it again to the transform, so both
    // hold it and both are cleared.
    if (HasFlag(Transformed)) dGeomSetData(Shape(), nullptr);
    if (HasFlag(InSpace)) world->RemoveGeometry(this);
    if (world)
    {
        // Read before DestroyGeometry so the answer describes this destroy.
        const bool later = world->QueuesGeometryOps();
        world->DestroyGeometry(this);
        return later;
    }
    // With no world the geometry was never handed to one, so it is destroyed here and handle_ is
    // cleared for later calls.
    dGeomDestroy(handle_);
    handle_ = nullptr;
    return false;
}

void krGeometry::Adopt(dGeomID geometry)
{
    handle_ = geometry;
    // Caches the library's category bits so GetCategoryBits needs no library call; a null geometry
    // caches 0.
    categoryBits_ = handle_ ? uint32_t(dGeomGetCategoryBits(handle_)) : 0;
    BindUserData();
}

void krGeometry::BindUserData()
{
    if (handle_) dGeomSetData(handle_, this);
}

dGeomID krGeometry::Shape() const
{
    return HasFlag(Transformed) ? ShapeOf(handle_) : handle_;
}

krMessageReceiver* krGeometry::GetReceiver(int /*part*/)
{
    return receiver;
}

void krGeometry::SetPosition(const krVertex& position)
{
    if (!handle_) return;
    // The closure captures the handle and the value, not this, so a deferred change needs nothing
    // from the wrapper when it runs.
    ChangeState(world,
                [geometry = handle_, position](krPhysicsWorld* target)
                {
                    dGeomSetPosition(geometry, position.x, position.y, position.z);
                    NotePoseChanged(target, geometry);
                });
}

void krGeometry::SetQuaternion(const krQuaternion& orientation)
{
    if (!handle_) return;
    // The quaternion becomes a rotation block on the calling thread; the closure carries only that
    // block.
    dQuaternion q;
    QuaternionToLibrary(orientation, q);
    krLibraryRotation rotation;
    dRfromQ(rotation.m, q);
    ChangeState(world,
                [geometry = handle_, rotation](krPhysicsWorld* target)
                {
                    WriteRotation(geometry, rotation.m);
                    NotePoseChanged(target, geometry);
                });
}

krVertex krGeometry::GetPosition() const
{
    return handle_ ? VertexFromLibrary(dGeomGetPosition(handle_)) : krVertex::Zero;
}

krQuaternion krGeometry::GetQuaternion() const
{
    if (!handle_) return krQuaternion::Identity;
    dQuaternion q;
    dGeomGetQuaternion(handle_, q);
    return QuaternionFromLibrary(q);
}

void krGeometry::SetBody(krBody* body)
{
    if (!handle_) return;
    // The body's library handle is looked up now; a null body gives a null handle, which detaches.
    ChangeState(world,
                [geometry = handle_, body = body ? body->GetBodyHandle() : nullptr](krPhysicsWorld* target)
                {
                    dGeomSetBody(geometry, body);
                    NotePoseChanged(target, geometry);
                });
}

void krGeometry::AddToWorld(krPhysicsWorld* target)
{
    if (target) target->AddGeometry(this);
}

void krGeometry::RemoveFromWorld(krPhysicsWorld* target)
{
    if (target) target->RemoveGeometry(this);
}

void krGeometry::SetTransform(const krMatrix34& transform)
{
    if (!handle_) return;
    krLibraryRotation rotation;
    RotationToLibrary(transform, rotation.m);
    // Rotation and position go in one closure, so both are written by the same change.
    ChangeState(world,
                [geometry = handle_, rotation, position = TranslationPart(transform)](krPhysicsWorld* target)
                {
                    WriteRotation(geometry, rotation.m);
                    dGeomSetPosition(geometry, position.x, position.y, position.z);
                    NotePoseChanged(target, geometry);
                });
}

krMatrix33 krGeometry::GetRotation() const
{
    return handle_ ? RotationFromLibrary(dGeomGetRotation(handle_)) : krMatrix33::Identity;
}

krMatrix34 krGeometry::GetTransform() const
{
    return MakeTransform(GetRotation(), GetPosition());
}

void krGeometry::SetOffset(const krVertex& offset)
{
    if (!handle_) return;
    if (!HasFlag(Transformed))
    {
        // Making the transform rebuilds the space membership below, which cannot wait for the end
        // of a pass.
        if (world && world->DefersStateChanges())
        {
            // Other threads may be testing the shape that would move into the transform.
            krConsoleHub::PrintfLevel1(
                "^1Physics: a first offset is refused during a threaded collision pass^7");
            return;
        }
        // Set before handle_ is replaced, so later code and Shape() treat handle_ as the
        // transform.
        flags |= Transformed;
        krBody* body = GetBody();
        // The shape's body, masks and enabled state are read before they are reset, to be moved
        // onto the transform.
        const unsigned long category = dGeomGetCategoryBits(handle_);
        const unsigned long collide = dGeomGetCollideBits(handle_);
        const bool enabled = dGeomIsEnabled(handle_) != 0;

        const dGeomID shape = handle_;
        // The inner shape gets no body, all mask bits set and enabled, so only the transform's
        // settings decide how the pair is culled.
        dGeomSetBody(shape, nullptr);
        dGeomSetCategoryBits(shape, 0xFFFFFFFFul);
        dGeomSetCollideBits(shape, 0xFFFFFFFFul);
        dGeomEnable(shape);
        // The shape leaves the space so that only the transform sits in it.
        if (HasFlag(InSpace) && world) world->RemoveHandle(shape);

        handle_ = CreateGeometryTransform(shape);
        dGeomSetBody(handle_, body ? body->GetBodyHandle() : nullptr);
        dGeomSetCategoryBits(handle_, category);
        dGeomSetCollideBits(handle_, collide);
        if (!enabled) dGeomDisable(handle_);
        // Rejoins with the static mark, since the space takes that mark when a handle is added.
        if (HasFlag(InSpace) && world) world->AddHandle(handle_, static_);
        BindUserData();
    }
    // The offset is the shape's position inside the transform, so it is written on the shape,
    // while the moved note goes to the transform, which is what the space holds.
    ChangeState(world,
                [geometry = handle_, shape = Shape(), offset](krPhysicsWorld* target)
                {
                    dGeomSetPosition(shape, offset.x, offset.y, offset.z);
                    NotePoseChanged(target, geometry);
                });
}

krVertex krGeometry::GetOffset() const
{
    if (!handle_ || !HasFlag(Transformed)) return krVertex::Zero;
    return VertexFromLibrary(dGeomGetPosition(Shape()));
}

krBody* krGeometry::GetBody() const
{
    // The body's user data is taken to be its krBody wrapper.
    const dBodyID body = handle_ ? dGeomGetBody(handle_) : nullptr;
    return body ? static_cast<krBody*>(dBodyGetData(body)) : nullptr;
}

krBox krGeometry::GetBoundingBox() const
{
    if (!handle_) return {};
    // The library's box is min and max per axis: x from 2 to 6 gives centre 4 and half extent 2.
    // The fourth components are 0.
    dReal box[6];
    dGeomGetAABB(handle_, box);
    krBox result;
    result.center = {float((box[0] + box[1]) / 2), float((box[2] + box[3]) / 2), float((box[4] + box[5]) / 2),
                     0};
    result.halfExtents = {float((box[1] - box[0]) / 2), float((box[3] - box[2]) / 2),
                          float((box[5] - box[4]) / 2), 0};
    return result;
}

void krGeometry::Enable()
{
    if (handle_)
        ChangeState(world,
                    [geometry = handle_](krPhysicsWorld* target)
                    {
                        // The pose is unchanged, so only GeometryMoved is called, not the
                        // body-wide PoseChanged.
                        dGeomEnable(geometry);
                        // The space keeps disabled geometries out of its lists.
                        if (target) target->GeometryMoved(geometry);
                    });
}

void krGeometry::Disable()
{
    if (handle_)
        ChangeState(world,
                    [geometry = handle_](krPhysicsWorld* target)
                    {
                        dGeomDisable(geometry);
                        if (target) target->GeometryMoved(geometry);
                    });
}

bool krGeometry::IsEnabled() const
{
    return handle_ && dGeomIsEnabled(handle_) != 0;
}

void krGeometry::SetCategoryBits(uint32_t bits)
{
    if (handle_)
        ChangeState(world,
                    [geometry = handle_, bits](krPhysicsWorld* target)
                    {
                        dGeomSetCategoryBits(geometry, bits);
                        // A wrapper gone before a threaded pass ended is no longer the user data.
                        if (auto* wrapper = static_cast<krGeometry*>(dGeomGetData(geometry)))
                            wrapper->categoryBits_ = bits;
                        // The space keeps the bits of its blocks: it reads them again.
                        if (target) target->GeometryMoved(geometry);
                    });
}

void krGeometry::SetCollideBits(uint32_t bits)
{
    if (handle_)
        ChangeState(world,
                    [geometry = handle_, bits](krPhysicsWorld* target)
                    {
                        dGeomSetCollideBits(geometry, bits);
                        // The space keeps the bits of its blocks: it reads them again.
                        if (target) target->GeometryMoved(geometry);
                    });
}

uint32_t krGeometry::GetCollideBits() const
{
    return handle_ ? uint32_t(dGeomGetCollideBits(handle_)) : 0;
}

int krGeometry::GetSpaceLevel() const
{
    // Needs both a world and a handle; otherwise 0.
    return world && handle_ ? world->GetSpaceLevel(handle_) : 0;
}

void krGeometry::ChangeShape(std::function<void(dGeomID shape)> change)
{
    if (!handle_) return;
    // The shape is taken at call time; change acts on it while the moved note goes to the outer
    // handle.
    ChangeState(world,
                [geometry = handle_, shape = Shape(), change = std::move(change)](krPhysicsWorld* target)
                {
                    change(shape);
                    NotePoseChanged(target, geometry);
                });
}

void krGeometry::NotePoseChanged(krPhysicsWorld* world, dGeomID geometry)
{
    // A geometry in no world has nobody to tell.
    if (world) world->PoseChanged(geometry);
}

void krGeometry::WriteRotation(dGeomID geometry, const dReal* rotation)
{
    // Without a body the rotation is written unchanged.
    if (!dGeomGetBody(geometry))
    {
        dGeomSetRotation(geometry, rotation);
        return;
    }
    dMatrix3 orthonormal;
    // The input is const, so a copy of the whole 3x4 block is made orthonormal; a refused rotation
    // leaves the old one in place.
    std::memcpy(orthonormal, rotation, sizeof(orthonormal));
    if (!OrthonormaliseRotation(orthonormal))
    {
        krConsoleHub::PrintfLevel1("^1Physics: a rotation with a zero, parallel or invalid row is refused^7");
        return;
    }
    dGeomSetRotation(geometry, orthonormal);
}

void krGeometry::Collide()
{
    // The world's space does the testing, so without a world there is nothing to test against.
    if (!world)
    {
        krConsoleHub::PrintfLevel1("^1Physics: a geometry collides only once added to a physics world^7");
        return;
    }
    world->CollideGeometry(this);
}
