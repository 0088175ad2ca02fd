/*
 * Each joint kind makes its library joint in the world with no group, so the base wrapper owns it,
 * and forwards anchors, axes and torques to the matching library calls. krJointParameters turns an
 * axis choice into a parameter number through the joint's AxisGroup and writes it through
 * SetLibraryParam. Axis vectors go through IsUsableAxis before reaching the library, and angular
 * motor indices and axis counts are range-checked first.
 */
#include "engine/physics/world/krJointKinds.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/library/krPhysicsLibrary.h"
#include "engine/physics/world/krPhysicsWorld.h"

namespace
{

bool IsMotorAxisIndex(int index)
{
    // Axis operations accept only 0 to 2; the parameter setters in the header do not call this.
    if (index >= 0 && index <= 2) return true;
    krConsoleHub::PrintfLevel1("^1Physics: an angular motor has no axis %d^7", index);
    return false;
}

krVertex ReadVector(void (*get)(dJointID, dVector3), dJointID joint)
{
    // The getter is passed in, so one helper reads any library vector.
    dVector3 value;
    get(joint, value);
    return VertexFromLibrary(value);
}

} // namespace

// A null group makes a joint this wrapper owns and destroys.
krBallJoint::krBallJoint(krPhysicsWorld* world) : krJoint(dJointCreateBall(world->odeWorld, nullptr)) {}

void krBallJoint::SetAnchor(const krVertex& anchor)
{
    dJointSetBallAnchor(libraryJoint, anchor.x, anchor.y, anchor.z);
}

krHingeJoint::krHingeJoint(krPhysicsWorld* world) : krJoint(dJointCreateHinge(world->odeWorld, nullptr)) {}

void krHingeJoint::SetAnchor(const krVertex& anchor)
{
    dJointSetHingeAnchor(libraryJoint, anchor.x, anchor.y, anchor.z);
}

void krHingeJoint::SetAxis(const krVertex& axis)
{
    // An unusable axis leaves the previous axis in place.
    if (IsUsableAxis(axis)) dJointSetHingeAxis(libraryJoint, axis.x, axis.y, axis.z);
}

krVertex krHingeJoint::GetAxis() const
{
    return ReadVector(&dJointGetHingeAxis, libraryJoint);
}

void krHingeJoint::AddTorque(float torque)
{
    dJointAddHingeTorque(libraryJoint, torque);
}

void krHingeJoint::SetLibraryParam(int parameter, float value)
{
    dJointSetHingeParam(libraryJoint, parameter, value);
}

krUniversalJoint::krUniversalJoint(krPhysicsWorld* world)
    : krJoint(dJointCreateUniversal(world->odeWorld, nullptr))
{
    // Axis 0 maps to group 0 and axis 1 to dParamGroup, so SetCFM(1, 0.1f) writes dParamCFM +
    // dParamGroup, the second axis's CFM.
    SetCFM(0, 0.1f);
    SetCFM(1, 0.1f);
    SetMotorMaxForce(0, 100.0f);
    SetMotorMaxForce(1, 100.0f);
}

void krUniversalJoint::SetAnchor(const krVertex& anchor)
{
    dJointSetUniversalAnchor(libraryJoint, anchor.x, anchor.y, anchor.z);
}

krVertex krBallJoint::GetAnchor(int which) const
{
    // 0 reads the first body's anchor; any other value reads the second's.
    return ReadVector(which == 0 ? &dJointGetBallAnchor : &dJointGetBallAnchor2, libraryJoint);
}

krVertex krHingeJoint::GetAnchor(int which) const
{
    return ReadVector(which == 0 ? &dJointGetHingeAnchor : &dJointGetHingeAnchor2, libraryJoint);
}

krVertex krUniversalJoint::GetAnchor(int which) const
{
    return ReadVector(which == 0 ? &dJointGetUniversalAnchor : &dJointGetUniversalAnchor2, libraryJoint);
}

void krUniversalJoint::SetAxis(int which, const krVertex& axis)
{
    if (!IsUsableAxis(axis)) return;
    // 0 sets axis 1; any other value sets axis 2.
    if (which == 0)
        dJointSetUniversalAxis1(libraryJoint, axis.x, axis.y, axis.z);
    else
        dJointSetUniversalAxis2(libraryJoint, axis.x, axis.y, axis.z);
}

krVertex krUniversalJoint::GetAxis(int which) const
{
    return ReadVector(which == 0 ? &dJointGetUniversalAxis1 : &dJointGetUniversalAxis2, libraryJoint);
}

void krUniversalJoint::AddTorque(int which, float torque)
{
    // The library takes both torques at once, so the axis not chosen gets zero.
    if (which == 0)
        dJointAddUniversalTorques(libraryJoint, torque, 0);
    else
        dJointAddUniversalTorques(libraryJoint, 0, torque);
}

void krUniversalJoint::SetLibraryParam(int parameter, float value)
{
    dJointSetUniversalParam(libraryJoint, parameter, value);
}

krAngularMotorJoint::krAngularMotorJoint(krPhysicsWorld* world)
    : krJoint(dJointCreateAMotor(world->odeWorld, nullptr))
{
}

void krAngularMotorJoint::SetNumAxes(int count)
{
    // Outside 0 to 3 the previous count stays.
    if (count < 0 || count > 3)
    {
        krConsoleHub::PrintfLevel1("^1Physics: an angular motor cannot have %d axes^7", count);
        return;
    }
    dJointSetAMotorNumAxes(libraryJoint, count);
}

void krAngularMotorJoint::SetAxis(int index, int relative, const krVertex& axis)
{
    // The index is checked before the vector, so a bad index gives one console line.
    if (IsMotorAxisIndex(index) && IsUsableAxis(axis))
        dJointSetAMotorAxis(libraryJoint, index, relative, axis.x, axis.y, axis.z);
}

krVertex krAngularMotorJoint::GetAxis(int index) const
{
    // A bad index gives zero after its console line.
    if (!IsMotorAxisIndex(index)) return krVertex::Zero;
    dVector3 value;
    dJointGetAMotorAxis(libraryJoint, index, value);
    return VertexFromLibrary(value);
}

void krAngularMotorJoint::SetLibraryParam(int parameter, float value)
{
    dJointSetAMotorParam(libraryJoint, parameter, value);
}
