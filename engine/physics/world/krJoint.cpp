/*
 * Joint wrappers keep their bodies separately from the library joint and tie them to it only once
 * Attach has been called, so SetBodies can run before or after attaching. A wrapper built from a
 * library joint owns and destroys it; the default-constructed contact wrappers never do. Anchors
 * are read by joint kind, and axes are checked before the library normalises them.
 */
#include "engine/physics/world/krJoint.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/library/krPhysicsLibrary.h"

#include <cmath>

namespace
{

dBodyID LibraryBody(const krBody* body)
{
    return body ? body->GetBodyHandle() : nullptr;
}

} // namespace

krJoint::krJoint(dJointID joint) : libraryJoint(joint), ownsJoint_(true)
{
    // Points the library joint back at its wrapper.
    dJointSetData(libraryJoint, this);
}

krJoint::~krJoint()
{
    // Contact wrappers come from the default constructor, where ownsJoint_ stays false.
    if (libraryJoint && ownsJoint_) dJointDestroy(libraryJoint);
}

void krJoint::SetBodies(krBody* first, krBody* second)
{
    body1 = first;
    body2 = second;
    if (attached) AttachNow();
}

// attached is set even if AttachNow then refuses a self-tie, so a later SetBodies tries again.
void krJoint::Attach()
{
    if (attached) return;
    attached = true;
    AttachNow();
}

void krJoint::AttachNow()
{
    const dBodyID first = LibraryBody(body1);
    const dBodyID second = LibraryBody(body2);
    // Two null bodies are not refused; one null side ties the other body to the static world.
    if (first && first == second)
    {
        krConsoleHub::PrintfLevel1("^1Physics: a joint cannot tie a body to itself; not attached^7");
        return;
    }
    if (libraryJoint) dJointAttach(libraryJoint, first, second);
}

void krJoint::GetAnchors(krVertex& first, krVertex& second) const
{
    // Zeroed so that unsupported kinds give zero vectors.
    dVector3 a = {0, 0, 0, 0};
    dVector3 b = {0, 0, 0, 0};
    switch (libraryJoint ? dJointGetType(libraryJoint) : dJointTypeNone)
    {
    case dJointTypeBall:
        dJointGetBallAnchor(libraryJoint, a);
        dJointGetBallAnchor2(libraryJoint, b);
        break;
    case dJointTypeHinge:
        dJointGetHingeAnchor(libraryJoint, a);
        dJointGetHingeAnchor2(libraryJoint, b);
        break;
    case dJointTypeUniversal:
        dJointGetUniversalAnchor(libraryJoint, a);
        dJointGetUniversalAnchor2(libraryJoint, b);
        break;
    default:
        krConsoleHub::PrintfLevel1("^1Physics: this kind of joint has no anchors^7");
        break;
    }
    first = VertexFromLibrary(a);
    second = VertexFromLibrary(b);
}

bool krJoint::IsUniversal(const krJoint* joint)
{
    return joint && joint->libraryJoint && dJointGetType(joint->libraryJoint) == dJointTypeUniversal;
}

bool krJoint::IsHinge(const krJoint* joint)
{
    return joint && joint->libraryJoint && dJointGetType(joint->libraryJoint) == dJointTypeHinge;
}

bool krJoint::IsUsableAxis(const krVertex& axis)
{
    // A NaN fails the > test, and an overflow is caught by isfinite: (1e20, 0, 0) squares to a
    // float infinity and is refused.
    const float lengthSquared = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
    if (lengthSquared > 0.0f && std::isfinite(lengthSquared)) return true;
    krConsoleHub::PrintfLevel1("^1Physics: a zero or invalid joint axis is refused^7");
    return false;
}
