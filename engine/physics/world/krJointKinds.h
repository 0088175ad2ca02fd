#pragma once
// The joint kinds the game builds. Each constructor makes its library joint in
// the world, outside any joint group. Vectors are engine vectors; x, y and z are
// used.
#include "engine/physics/world/krJoint.h"

class krPhysicsWorld;

// Limits and motors of joints that have them. AxisArgs are the leading arguments
// that choose the axis (none for the hinge); Joint gives the library parameter
// number of its chosen axis and sets it.
template <class Joint, class... AxisArgs> class krJointParameters
{
public:
    void SetCFM(AxisArgs... axis, float value) { Set(Joint::AxisGroup(axis...) + dParamCFM, value); }
    void SetStops(AxisArgs... axis, float low, float high)
    {
        const int group = Joint::AxisGroup(axis...);
        Set(group + dParamLoStop, low);
        Set(group + dParamHiStop, high);
    }
    void SetStopCFM(AxisArgs... axis, float value) { Set(Joint::AxisGroup(axis...) + dParamStopCFM, value); }
    void SetStopERP(AxisArgs... axis, float value) { Set(Joint::AxisGroup(axis...) + dParamStopERP, value); }
    void SetMotorVelocity(AxisArgs... axis, float value)
    {
        Set(Joint::AxisGroup(axis...) + dParamVel, value);
    }
    void SetMotorMaxForce(AxisArgs... axis, float value)
    {
        Set(Joint::AxisGroup(axis...) + dParamFMax, value);
    }
    void SetBounce(AxisArgs... axis, float value) { Set(Joint::AxisGroup(axis...) + dParamBounce, value); }

private:
    void Set(int parameter, float value) { static_cast<Joint*>(this)->SetLibraryParam(parameter, value); }
};

class krBallJoint : public krJoint
{
public:
    explicit krBallJoint(krPhysicsWorld* world);
    void SetAnchor(const krVertex& anchor);
    // 0: as seen from the first body; other values: from the second.
    krVertex GetAnchor(int which) const;
};

class krHingeJoint : public krJoint, public krJointParameters<krHingeJoint>
{
public:
    explicit krHingeJoint(krPhysicsWorld* world);
    void SetAnchor(const krVertex& anchor);
    // 0: as seen from the first body; other values: from the second.
    krVertex GetAnchor(int which) const;
    // A zero or invalid axis is refused with a console line.
    void SetAxis(const krVertex& axis);
    krVertex GetAxis() const;
    void AddTorque(float torque);

    static int AxisGroup() { return 0; }
    void SetLibraryParam(int parameter, float value);
};

// Axis 1 is chosen by 0, axis 2 by any other value. Made with CFM 0.1 and a
// maximum motor force of 100 on both axes.
class krUniversalJoint : public krJoint, public krJointParameters<krUniversalJoint, int>
{
public:
    explicit krUniversalJoint(krPhysicsWorld* world);
    void SetAnchor(const krVertex& anchor);
    // 0: as seen from the first body; other values: from the second.
    krVertex GetAnchor(int which) const;
    // A zero or invalid axis is refused with a console line.
    void SetAxis(int which, const krVertex& axis);
    krVertex GetAxis(int which) const;
    void AddTorque(int which, float torque);

    static int AxisGroup(int which) { return which == 0 ? 0 : dParamGroup; }
    void SetLibraryParam(int parameter, float value);
};

// Axes 0, 1 and 2; the parameters take any other index as axis 2, the axis
// operations refuse it with a console line. relative follows the library: 0 the
// world frame, 1 the first body, 2 the second.
class krAngularMotorJoint : public krJoint, public krJointParameters<krAngularMotorJoint, int>
{
public:
    explicit krAngularMotorJoint(krPhysicsWorld* world);
    // 0 to 3; other counts are refused with a console line.
    void SetNumAxes(int count);
    // A zero or invalid axis is refused with a console line.
    void SetAxis(int index, int relative, const krVertex& axis);
    krVertex GetAxis(int index) const;

    static int AxisGroup(int index) { return index == 0 ? 0 : index == 1 ? dParamGroup : 2 * dParamGroup; }
    void SetLibraryParam(int parameter, float value);
};
