#pragma once
// A joint of the physics library between two bodies, either of which may be
// missing (the static world). The kinds the game uses derive from it; the world's
// contact joints use the same record for their contact's geometries, the
// receivers of their force reports and the library's feedback block.
//
// A joint is made detached. The usual order: construct in the world, SetBodies,
// Attach, then anchors, axes and parameters (the library keeps them relative to
// the attached bodies). Once attached, a joint follows every SetBodies at once.
#include "engine/core/math/krVertex.h"

#include <ode/ode.h>
#include <vector>

class krBody;
class krGeometry;
class krMessageReceiver;
class krPhysicsWorld;

class krJoint
{
public:
    krJoint() = default;
    // Destroys the library joint it made; contact joints belong to the world's
    // contact group and are left alone.
    virtual ~krJoint();
    krJoint(const krJoint&) = delete;
    krJoint& operator=(const krJoint&) = delete;

    // Stores both bodies, and attaches at once when already attached. A body on
    // both sides is refused with a console line.
    virtual void SetBodies(krBody* first, krBody* second);
    // Attaches the library joint to the stored bodies, once.
    void Attach();

    krBody* GetBody1() const { return body1; }
    krBody* GetBody2() const { return body2; }
    krGeometry* GetGeometry1() const { return geometry1; }
    krGeometry* GetGeometry2() const { return geometry2; }

    // The anchor as seen from the first and from the second body, in world
    // coordinates. Ball, hinge and universal joints only: other kinds give zero
    // with a console line.
    void GetAnchors(krVertex& first, krVertex& second) const;

    static bool IsUniversal(const krJoint* joint);
    static bool IsHinge(const krJoint* joint);

    dJointID libraryJoint = nullptr;
    // Receivers of the contact-force report (contact joints only).
    std::vector<krMessageReceiver*> receivers;
    // Filled by the library during a step once handed to it.
    dJointFeedback feedback{};
    // Linear velocities of the two bodies when a contact joint was made.
    krVertex velocity1;
    krVertex velocity2;
    krBody* body1 = nullptr;
    krBody* body2 = nullptr;
    krGeometry* geometry1 = nullptr;
    krGeometry* geometry2 = nullptr;
    bool attached = false;

protected:
    // Takes a library joint made by a subclass in the world, outside any group.
    explicit krJoint(dJointID joint);
    // A vector the library normalises: a zero or invalid one is refused with a
    // console line.
    static bool IsUsableAxis(const krVertex& axis);

private:
    void AttachNow();

    // Made by this wrapper rather than handed out by the world's contact group.
    bool ownsJoint_ = false;
};

// The world's contact-joint wrappers: filled per contact by the world's contact
// code; their library joint lives until the contact group is emptied.
class krContactJoint : public krJoint
{
};
