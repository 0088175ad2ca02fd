#pragma once
// The engine's collision shape: one library geometry with the world it was added
// to, the receiver told about its collisions, a pointer for its owner and the
// flags that steer the collision pass.
//
// A geometry is made in no space and joins its world's space only through the
// world. Once SetOffset has been called, the geometry handle is a library
// geometry transform around the shape, and everything but the shape's own size
// acts on the transform. Getters return values, never references into the
// library's storage (which holds doubles).
//
// Setters of what the collision pass reads (pose, size, body, enabled flag,
// masks) take effect at the end of a threaded pass when called during one
// (krPhysicsWorld); getters read the library's state as it is.
#include "engine/core/math/krBox.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <functional>
#include <ode/ode.h>

class krBody;
class krMessageReceiver;
class krPhysicsWorld;

class krGeometry
{
public:
    // Flag bits; the others carry no meaning.
    static constexpr uint8_t InSpace = 0x01;
    // One-sided: two quiet geometries without Query never meet, and a quiet
    // geometry keeps only its own body in a contact.
    static constexpr uint8_t Quiet = 0x02;
    // Skips the collision pass's cull rules.
    static constexpr uint8_t AlwaysCollide = 0x08;
    static constexpr uint8_t Transformed = 0x10;
    // A sensor or probe: collides without the body rules.
    static constexpr uint8_t Query = 0x20;

    // Out of the world's space and destroyed through the world when it has one
    // (after a running pass), otherwise at once.
    virtual ~krGeometry();
    krGeometry(const krGeometry&) = delete;
    krGeometry& operator=(const krGeometry&) = delete;

    // The receiver field; part (a triangle index for meshes) is not used here.
    virtual krMessageReceiver* GetReceiver(int part);
    virtual void SetPosition(const krVertex& position);
    virtual void SetQuaternion(const krQuaternion& orientation);
    virtual krVertex GetPosition() const;
    virtual krQuaternion GetQuaternion() const;
    // Null detaches the geometry from its body.
    virtual void SetBody(krBody* body);

    void AddToWorld(krPhysicsWorld* target);
    void RemoveFromWorld(krPhysicsWorld* target);

    // Rotation first, then position.
    void SetTransform(const krMatrix34& transform);
    krMatrix33 GetRotation() const;
    krMatrix34 GetTransform() const;
    // Places the shape at the offset inside a geometry transform, made the first
    // time; body, masks, enabled state and space membership carry over to it.
    // The first offset is refused during a threaded pass.
    void SetOffset(const krVertex& offset);
    // The shape's place inside its transform; zero without an offset.
    krVertex GetOffset() const;
    krBody* GetBody() const;
    krBox GetBoundingBox() const;

    void Enable();
    void Disable();
    bool IsEnabled() const;
    void SetCategoryBits(uint32_t bits);
    // Kept on the wrapper as the library's bits change: contact handlers read
    // the other side's bits for every contact.
    uint32_t GetCategoryBits() const { return handle_ ? categoryBits_ : 0; }
    void SetCollideBits(uint32_t bits);
    uint32_t GetCollideBits() const;

    // Static world geometry is never tested against other static geometry. The
    // mark reaches the space when the world adds the geometry, so it is set first.
    void SetStatic() { static_ = true; }
    bool IsStatic() const { return static_; }
    // Depth of the space block that holds the geometry; 0 when it is in no space.
    int GetSpaceLevel() const;

    // Collides the geometry now against its world's space (in the space or not);
    // for probes. Nothing without a world.
    void Collide();

    // Makes this wrapper the library geometry's user data.
    void BindUserData();
    // The library geometry, or the transform once an offset is set.
    dGeomID GetGeometryHandle() const { return handle_; }
    bool HasFlag(uint8_t flag) const { return (flags & flag) != 0; }

    krPhysicsWorld* world = nullptr;
    krMessageReceiver* receiver = nullptr;
    void* userPointer = nullptr;
    uint8_t flags = 0;

protected:
    krGeometry();
    // Takes the library geometry made by a shape's constructor and binds to it.
    void Adopt(dGeomID geometry);
    // The shape itself, inside its transform when there is one.
    dGeomID Shape() const;
    // The destructor's work, for derived destructors that must release what the
    // library geometry uses after it. True when the world destroys the library
    // geometry later (a pass is running or there is no space yet).
    bool LeaveWorld();
    // Writes a rotation; one that would reach a body is made orthonormal first or
    // refused with a console line when it cannot be.
    static void WriteRotation(dGeomID geometry, const dReal* rotation);
    // Changes the shape now or at the end of a threaded pass; change gets the
    // shape's library geometry only, and the geometry is noted moved.
    void ChangeShape(std::function<void(dGeomID shape)> change);
    // The geometry moved, with every geometry of its body when it has one.
    static void NotePoseChanged(krPhysicsWorld* world, dGeomID geometry);

private:
    friend class krPhysicsWorld;

    dGeomID handle_ = nullptr;
    uint32_t categoryBits_ = 0;
    bool static_ = false;
};
