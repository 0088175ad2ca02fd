#pragma once
// The engine's rigid body: one library body with the world it was created in and
// the geometry attached to it. A body exists in the library only after Create;
// it starts disabled, and a force through AddForce wakes it; disabling clears
// its force and torque.
//
// Getters return values, never references into the library's storage (which
// holds doubles). Operations other than Create on a body that was never created
// do nothing and read as zero. Pose writes, Enable and Disable during a threaded
// collision pass take effect at its end (krPhysicsWorld).
//
// Mass and inertia: the library's solver never reads the centre of mass, and its
// mass record must keep it at the origin; the wrapper keeps the centre itself
// and writes the record centred. A mass that is not a finite number above 0,
// or an inertia that is not finite and positive definite, is refused with a
// console line and changes nothing.
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <atomic>
#include <cstdint>
#include <ode/ode.h>

class krGeometry;
class krMessageReceiver;
class krPhysicsWorld;

// Records that outlive a step (a force field's contacts and hits) keep the
// body's handle: a body gone since finds nothing, and a new body at the same
// address is another body.
class krBody : public krWeakTarget<krBody>
{
public:
    krBody() = default;
    // The same, then Create.
    explicit krBody(krPhysicsWorld* world);
    // Detaches the geometry, destroys the library body and leaves the world.
    virtual ~krBody();
    krBody(const krBody&) = delete;
    krBody& operator=(const krBody&) = delete;

    // Detaches the present geometry and attaches this one; null only detaches.
    virtual void SetGeometry(krGeometry* geometry);
    virtual krGeometry* GetGeometry() const;
    virtual void SetLinearVelocity(const krVertex& velocity);
    // Velocity of a point given in body coordinates.
    virtual krVertex GetRelPointVelocity(const krVertex& point) const;
    virtual krVertex GetLinearVelocity() const;
    // Velocity of a point given in world coordinates.
    virtual krVertex GetPointVelocity(const krVertex& point) const;
    virtual void SetAngularVelocity(const krVertex& velocity);
    virtual krVertex GetAngularVelocity() const;
    virtual void SetPosition(const krVertex& position);
    virtual krVertex GetPosition() const;
    // A zero or invalid quaternion is refused with a console line.
    virtual void SetQuaternion(const krQuaternion& orientation);
    virtual krQuaternion GetQuaternion() const;
    virtual krMatrix34 GetTransform() const;
    virtual krMatrix33 GetRotation() const;
    virtual void SetTransform(const krMatrix34& transform);
    // Made orthonormal; a rotation with a zero, parallel or invalid row is refused.
    virtual void SetRotation(const krMatrix33& rotation);
    // Replaces the mass only; the inertia is not rescaled.
    virtual void SetMass(float mass);
    // Kept on the wrapper with every write of the library's record: a force
    // field reads it for each body it pushes, every step.
    float GetMass() const { return body_ ? mass_ : 0.0f; }
    // Moves the centre of mass by the vector, with the parallel-axis rule.
    virtual void SetCenterOfMass(const krVertex& shift);
    virtual krVertex GetCenterOfMass() const;
    // Inertia of a box with these half extents; returns the squared full lengths.
    virtual krVertex SetBoxInertia(const krVertex& halfExtents);
    // Inertia of a sphere; returns the diagonal value.
    virtual float SetSphereInertia(float radius);
    // The diagonal from sums of squared lengths, times mass / 12.
    virtual void SetInertia(const krVertex& squaredLengthSums);
    virtual void AddTorque(const krVertex& torque);
    virtual void AddRelTorque(const krVertex& torque);
    void AddForceAtPosition(const krVertex& force, const krVertex& point);
    // Wakes the body.
    virtual void AddForce(const krVertex& force);
    virtual void AddForceAtRelPosition(const krVertex& force, const krVertex& point);
    virtual void AddRelForce(const krVertex& force);
    // The force and torque gathered for the next step.
    krVertex GetForce() const;
    virtual krVertex GetTorque() const;
    virtual void Enable();
    // Also clears the gathered force and torque.
    virtual void Disable();
    virtual bool IsEnabled() const;
    virtual bool GetGravityMode() const;
    virtual void EnableGravity();
    virtual void DisableGravity();
    // True when a joint links the two bodies; false for null.
    virtual bool IsConnectedTo(const krBody* other) const;

    // Makes the library body in the world, disabled, and lists the body there.
    // A body is created once: a second call is refused with a console line.
    void Create(krPhysicsWorld* world);
    dBodyID GetBodyHandle() const { return body_; }
    krPhysicsWorld* GetWorld() const { return world_; }

    // How many bodies have been destroyed so far: a record of body pointers
    // taken while the count stood still holds live bodies only.
    static uint64_t DestroyedCount() { return destroyed_.load(std::memory_order_relaxed); }

    // For counting islands: marked at most once per step.
    void Mark(uint32_t stamp) { islandMark_ = stamp; }
    bool IsMarked(uint32_t stamp) const { return islandMark_ == stamp; }

    // Free for the owner.
    krMessageReceiver* owner = nullptr;
    // How an effect's force field pushes the body: its force times
    // forceScale, applied between the field's two points at the field's
    // blend minus blendOffset (clamped to 0..1).
    float forceScale = 1.0f;
    float blendOffset = 0.0f;
    uint8_t userFlags = 0;
    // Free for code that sums records per body on the main thread: where the
    // body's sum is in its own list, a hint to check against that list.
    uint32_t gatherSlot = 0;

private:
    friend class krPhysicsWorld;
    // The world went first: the library freed the body.
    void Orphan();

    // The library's mass record with the wrapper's centre of mass.
    dMass ReadMass() const;
    // Checks and writes the record centred; false (with a console line) when refused.
    bool WriteMass(dMass mass, const char* operation);

    // Counted on the main thread, read by contact handlers on collision workers.
    inline static std::atomic<uint64_t> destroyed_{0};

    krGeometry* geometry_ = nullptr;
    krPhysicsWorld* world_ = nullptr;
    dBodyID body_ = nullptr;
    krVertex centerOfMass_;
    float mass_ = 0.0f;
    uint32_t islandMark_ = 0;
};

// A body whose reference point, the point game code places and reads, is not
// its centre of mass: offset is the centre of mass relative to the reference
// point, in body coordinates.
class krOffsetBody : public krBody
{
public:
    krOffsetBody() = default;

    // Places the reference point with the orientation the body has now.
    void SetPosition(const krVertex& position) override;
    // The reference point, also kept in referencePoint.
    krVertex GetPosition() const override;
    krMatrix34 GetTransform() const override;
    // Places the centre of mass (not the reference point) at the translation.
    void SetTransform(const krMatrix34& transform) override;

    mutable krVertex referencePoint;
    krVertex offset;
};
