/*
 * Wraps one library body for the engine: Create makes it, points its data back at the wrapper,
 * caches the mass, disables it and lists a record in the world's bodies. Pose writes, Enable and
 * Disable go through ChangeState as lambdas that capture the body handle and values rather than
 * the wrapper, and those that move the body report it with BodyMoved. Mass changes read the
 * library record, put the wrapper's centre of mass into it, then check the result and write it
 * centred through WriteMass. Every call other than Create does nothing, or returns zero or
 * identity, while no library body exists, as after Orphan. krOffsetBody maps a reference point to
 * and from the library body's centre.
 */
#include "engine/physics/world/krBody.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/library/krPhysicsLibrary.h"
#include "engine/physics/library/krTransformParts.h"
#include "engine/physics/world/krGeometry.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/physics/world/krStateChange.h"

#include <cmath>
#include <utility>

krBody::krBody(krPhysicsWorld* world)
{
    Create(world);
}

krBody::~krBody()
{
    // Counted first, so DestroyedCount moves for every wrapper destroyed, even one never created.
    destroyed_.fetch_add(1, std::memory_order_relaxed);
    if (!body_) return;
    // A pass that still meets the library body must not reach this wrapper; the
    // library body goes at once or at the end of the pass, and its geometries
    // stay where it leaves them.
    dBodySetData(body_, nullptr);
    world_->DestroyLibraryBody(body_);
    body_ = nullptr;
    geometry_ = nullptr;
    world_->RemoveBody(this);
}

void krBody::Create(krPhysicsWorld* world)
{
    // A second Create is refused and keeps the first body and world.
    if (body_)
    {
        krConsoleHub::PrintfLevel1("^1Physics: a body is created once; the second creation is refused^7");
        return;
    }
    if (!world)
    {
        krConsoleHub::PrintfLevel1("^1Physics: a body cannot be created without a physics world^7");
        return;
    }
    world_ = world;
    body_ = dBodyCreate(world->odeWorld);
    dBodySetData(body_, this);
    // The cached mass comes from the new body's library record.
    mass_ = float(ReadMass().mass);
    // Disable goes through ChangeState like any later state change.
    Disable();
    krBodyRecord record;
    record.body = this;
    world->bodies.push_back(std::move(record));
}

void krBody::Orphan()
{
    // Nulling the handle makes later calls do nothing and keeps the destructor off the freed
    // library body.
    body_ = nullptr;
    geometry_ = nullptr;
}

void krBody::SetGeometry(krGeometry* geometry)
{
    // The old geometry drops the body before the new one is attached; passing the same geometry
    // detaches it and attaches it again.
    if (geometry_) geometry_->SetBody(nullptr);
    geometry_ = geometry;
    if (geometry_) geometry_->SetBody(this);
}

krGeometry* krBody::GetGeometry() const
{
    return geometry_;
}

void krBody::SetLinearVelocity(const krVertex& velocity)
{
    if (body_) dBodySetLinearVel(body_, velocity.x, velocity.y, velocity.z);
}

krVertex krBody::GetRelPointVelocity(const krVertex& point) const
{
    if (!body_) return krVertex::Zero;
    dVector3 velocity;
    dBodyGetRelPointVel(body_, point.x, point.y, point.z, velocity);
    return VertexFromLibrary(velocity);
}

krVertex krBody::GetLinearVelocity() const
{
    return body_ ? VertexFromLibrary(dBodyGetLinearVel(body_)) : krVertex::Zero;
}

krVertex krBody::GetPointVelocity(const krVertex& point) const
{
    if (!body_) return krVertex::Zero;
    dVector3 velocity;
    dBodyGetPointVel(body_, point.x, point.y, point.z, velocity);
    return VertexFromLibrary(velocity);
}

void krBody::SetAngularVelocity(const krVertex& velocity)
{
    if (body_) dBodySetAngularVel(body_, velocity.x, velocity.y, velocity.z);
}

krVertex krBody::GetAngularVelocity() const
{
    return body_ ? VertexFromLibrary(dBodyGetAngularVel(body_)) : krVertex::Zero;
}

void krBody::SetPosition(const krVertex& position)
{
    if (!body_) return;
    // ChangeState may run the lambda at the end of a threaded pass, so it captures the handle and
    // position by value.
    ChangeState(world_,
                [body = body_, position](krPhysicsWorld* world)
                {
                    dBodySetPosition(body, position.x, position.y, position.z);
                    world->BodyMoved(body);
                });
}

krVertex krBody::GetPosition() const
{
    return body_ ? VertexFromLibrary(dBodyGetPosition(body_)) : krVertex::Zero;
}

void krBody::SetQuaternion(const krQuaternion& orientation)
{
    if (!body_) return;
    const float lengthSquared = orientation.x * orientation.x + orientation.y * orientation.y +
                                orientation.z * orientation.z + orientation.w * orientation.w;
    // NaN fails the > 0 test and infinity fails isfinite; (0, 0, 0, 0) gives 0 and is refused.
    if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared))
    {
        krConsoleHub::PrintfLevel1("^1Physics: a zero or invalid body orientation is refused^7");
        return;
    }
    ChangeState(world_,
                [body = body_, orientation](krPhysicsWorld* world)
                {
                    dQuaternion q;
                    QuaternionToLibrary(orientation, q);
                    dBodySetQuaternion(body, q);
                    world->BodyMoved(body);
                });
}

krQuaternion krBody::GetQuaternion() const
{
    return body_ ? QuaternionFromLibrary(dBodyGetQuaternion(body_)) : krQuaternion::Identity;
}

krMatrix34 krBody::GetTransform() const
{
    // Qualified so this transform always holds the library body's position, even for a subclass
    // that overrides GetPosition.
    return MakeTransform(GetRotation(), krBody::GetPosition());
}

krMatrix33 krBody::GetRotation() const
{
    return body_ ? RotationFromLibrary(dBodyGetRotation(body_)) : krMatrix33::Identity;
}

void krBody::SetTransform(const krMatrix34& transform)
{
    // Rotation first, then the base SetPosition, so an offset body called through here gets its
    // centre of mass placed.
    SetRotation(RotationPart(transform));
    krBody::SetPosition(TranslationPart(transform));
}

void krBody::SetRotation(const krMatrix33& rotation)
{
    if (!body_) return;
    krLibraryRotation matrix;
    RotationToLibrary(rotation, matrix.m);
    // Made orthonormal on the copy before the change is queued, so a refusal queues nothing.
    if (!OrthonormaliseRotation(matrix.m))
    {
        krConsoleHub::PrintfLevel1("^1Physics: a rotation with a zero, parallel or invalid row is refused^7");
        return;
    }
    ChangeState(world_,
                [body = body_, matrix](krPhysicsWorld* world)
                {
                    dBodySetRotation(body, matrix.m);
                    world->BodyMoved(body);
                });
}

dMass krBody::ReadMass() const
{
    dMass mass;
    dBodyGetMass(body_, &mass);
    // The library record is kept centred, so its centre is replaced by the wrapper's.
    VertexToLibrary(centerOfMass_, mass.c);
    return mass;
}

bool krBody::WriteMass(dMass mass, const char* operation)
{
    // An infinite mass or inertia passes the library's checks and stops its
    // step with a failed assertion.
    bool finite = std::isfinite(mass.mass);
    // mass.I is the library's 3 by 4 matrix; every stored entry must be finite.
    for (dReal entry : mass.I)
        finite = finite && std::isfinite(entry);
    // The negated test also refuses a NaN mass.
    if (!finite || !(mass.mass > 0) || !dIsPositiveDefinite(mass.I, 3))
    {
        krConsoleHub::PrintfLevel1("^1Physics: %S refused: the mass must be a finite number above 0 and the "
                                   "inertia finite and positive definite^7",
                                   operation);
        return false;
    }
    centerOfMass_ = VertexFromLibrary(mass.c);
    // The centre stays on the wrapper, and the library gets the record at the origin.
    mass.c[0] = mass.c[1] = mass.c[2] = 0;
    dBodySetMass(body_, &mass);
    // The cache changes only when the write succeeds.
    mass_ = float(mass.mass);
    return true;
}

void krBody::SetMass(float mass)
{
    if (!body_) return;
    dMass record = ReadMass();
    record.mass = mass;
    WriteMass(record, "SetMass");
}

void krBody::SetCenterOfMass(const krVertex& shift)
{
    if (!body_) return;
    dMass record = ReadMass();
    // The shift starts from the wrapper's centre, so two shifts of (1, 0, 0) leave the centre at
    // (2, 0, 0).
    dMassTranslate(&record, shift.x, shift.y, shift.z);
    WriteMass(record, "SetCenterOfMass");
}

krVertex krBody::GetCenterOfMass() const
{
    return body_ ? centerOfMass_ : krVertex::Zero;
}

krVertex krBody::SetBoxInertia(const krVertex& halfExtents)
{
    if (!body_) return krVertex::Zero;
    dMass record = ReadMass();
    // For half extents (1, 2, 3) and mass 12: a = 4, b = 16, c = 36, q = 1, so the diagonal
    // becomes 52, 40, 20. Indices 0, 5 and 10 are the diagonal of the 3 by 4 layout; the other
    // entries keep their old values.
    const float a = (2.0f * halfExtents.x) * (2.0f * halfExtents.x);
    const float b = (2.0f * halfExtents.y) * (2.0f * halfExtents.y);
    const float c = (2.0f * halfExtents.z) * (2.0f * halfExtents.z);
    const float q = float(record.mass) / 12.0f;
    record.I[0] = (b + c) * q;
    record.I[5] = (c + a) * q;
    record.I[10] = (a + b) * q;
    WriteMass(record, "SetBoxInertia");
    // The squared lengths are returned even when the write is refused.
    return {a, b, c, 0.0f};
}

float krBody::SetSphereInertia(float radius)
{
    if (!body_) return 0.0f;
    dMass record = ReadMass();
    // Two fifths of mass times radius squared: mass 5 and radius 2 give 8, returned even when
    // refused.
    const float k = (0.4f * float(record.mass)) * (radius * radius);
    record.I[0] = record.I[5] = record.I[10] = k;
    WriteMass(record, "SetSphereInertia");
    return k;
}

void krBody::SetInertia(const krVertex& squaredLengthSums)
{
    if (!body_) return;
    dMass record = ReadMass();
    // Passing (b + c, c + a, a + b) from SetBoxInertia gives the same diagonal.
    const float q = float(record.mass) / 12.0f;
    record.I[0] = squaredLengthSums.x * q;
    record.I[5] = squaredLengthSums.y * q;
    record.I[10] = squaredLengthSums.z * q;
    WriteMass(record, "SetInertia");
}

void krBody::AddTorque(const krVertex& torque)
{
    if (body_) dBodyAddTorque(body_, torque.x, torque.y, torque.z);
}

void krBody::AddRelTorque(const krVertex& torque)
{
    if (body_) dBodyAddRelTorque(body_, torque.x, torque.y, torque.z);
}

void krBody::AddForceAtPosition(const krVertex& force, const krVertex& point)
{
    if (body_) dBodyAddForceAtPos(body_, force.x, force.y, force.z, point.x, point.y, point.z);
}

void krBody::AddForce(const krVertex& force)
{
    if (!body_) return;
    dBodyAddForce(body_, force.x, force.y, force.z);
    // Of the force calls only AddForce wakes the body; the wake goes through ChangeState, so it
    // may take effect later than the force.
    Enable();
}

void krBody::AddForceAtRelPosition(const krVertex& force, const krVertex& point)
{
    if (body_) dBodyAddForceAtRelPos(body_, force.x, force.y, force.z, point.x, point.y, point.z);
}

void krBody::AddRelForce(const krVertex& force)
{
    if (body_) dBodyAddRelForce(body_, force.x, force.y, force.z);
}

krVertex krBody::GetForce() const
{
    return body_ ? VertexFromLibrary(dBodyGetForce(body_)) : krVertex::Zero;
}

krVertex krBody::GetTorque() const
{
    return body_ ? VertexFromLibrary(dBodyGetTorque(body_)) : krVertex::Zero;
}

void krBody::Enable()
{
    if (body_) ChangeState(world_, [body = body_](krPhysicsWorld*) { dBodyEnable(body); });
}

void krBody::Disable()
{
    if (!body_) return;
    ChangeState(world_,
                [body = body_](krPhysicsWorld*)
                {
                    // Force and torque are cleared in the same change as the disable.
                    dBodySetForce(body, 0, 0, 0);
                    dBodySetTorque(body, 0, 0, 0);
                    dBodyDisable(body);
                });
}

bool krBody::IsEnabled() const
{
    return body_ && dBodyIsEnabled(body_) != 0;
}

bool krBody::GetGravityMode() const
{
    return body_ && dBodyGetGravityMode(body_) != 0;
}

void krBody::EnableGravity()
{
    if (body_) dBodySetGravityMode(body_, 1);
}

void krBody::DisableGravity()
{
    if (body_) dBodySetGravityMode(body_, 0);
}

bool krBody::IsConnectedTo(const krBody* other) const
{
    // False for null or for a body not yet created on either side.
    if (!body_ || !other || !other->body_) return false;
    return dAreConnected(body_, other->body_) != 0;
}

void krOffsetBody::SetPosition(const krVertex& position)
{
    if (!GetBodyHandle()) return;
    // The offset turns with the orientation the body has when the change is made.
    ChangeState(GetWorld(),
                [body = GetBodyHandle(), offset = offset, position](krPhysicsWorld* world)
                {
                    dVector3 rotatedOffset;
                    // The offset turns with the body's rotation when the lambda runs, and the
                    // centre of mass goes to position plus the rotated offset.
                    dBodyVectorToWorld(body, offset.x, offset.y, offset.z, rotatedOffset);
                    dBodySetPosition(body, position.x + rotatedOffset[0], position.y + rotatedOffset[1],
                                     position.z + rotatedOffset[2]);
                    world->BodyMoved(body);
                });
}

krVertex krOffsetBody::GetPosition() const
{
    const dBodyID body = GetBodyHandle();
    if (!body) return krVertex::Zero;
    dVector3 rotatedOffset;
    dBodyVectorToWorld(body, offset.x, offset.y, offset.z, rotatedOffset);
    const dReal* centre = dBodyGetPosition(body);
    // The inverse of SetPosition: with identity rotation, offset (0, 1, 0) and centre (0, 5, 0),
    // the reference point is (0, 4, 0), also kept in referencePoint.
    referencePoint = {float(centre[0] - rotatedOffset[0]), float(centre[1] - rotatedOffset[1]),
                      float(centre[2] - rotatedOffset[2]), 0.0f};
    return referencePoint;
}

krMatrix34 krOffsetBody::GetTransform() const
{
    return MakeTransform(GetRotation(), GetPosition());
}

void krOffsetBody::SetTransform(const krMatrix34& transform)
{
    // Refreshes referencePoint from the pose before the new rotation; the return value is not
    // used.
    GetPosition();
    SetRotation(RotationPart(transform));
    // The base call places the centre of mass itself at the translation, without the offset.
    krBody::SetPosition(TranslationPart(transform));
}
