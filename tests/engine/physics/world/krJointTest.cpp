/*
 * Tests the joint wrappers against the library's joint state. Each test gets a fresh world with
 * two bodies from the fixture. The tests cover the defaults set when a universal joint is built,
 * attaching and rebinding bodies, anchors and axes in world coordinates, and how axis indices
 * route torques and parameters. The last tests check the kind queries and show that a contact
 * joint wrapper leaves its library joint to the world's contact group.
 */
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krJointKinds.h"
#include "engine/physics/world/krPhysicsWorld.h"

#include <gtest/gtest.h>

namespace
{

// The bodies are declared after the world, so C++ destroys them before it.
class JointTest : public ::testing::Test
{
protected:
    krPhysicsWorld world;
    krBody a{&world};
    krBody b{&world};
};

TEST_F(JointTest, UniversalJointsStartWithTheirCFMAndMotorForce)
{
    // Construction stores the wrapper as the joint's data and sets CFM 0.1 and FMax 100 on both
    // axes.
    krUniversalJoint joint(&world);
    EXPECT_EQ(dJointGetData(joint.libraryJoint), &joint);
    EXPECT_FLOAT_EQ(float(dJointGetUniversalParam(joint.libraryJoint, dParamCFM)), 0.1f);
    EXPECT_FLOAT_EQ(float(dJointGetUniversalParam(joint.libraryJoint, dParamCFM2)), 0.1f);
    EXPECT_EQ(dJointGetUniversalParam(joint.libraryJoint, dParamFMax), 100);
    EXPECT_EQ(dJointGetUniversalParam(joint.libraryJoint, dParamFMax2), 100);
}

TEST_F(JointTest, AttachesOnceAndFollowsSetBodiesAfterwards)
{
    krBallJoint joint(&world);
    // Before Attach, SetBodies only records the bodies; the library joint stays unbound.
    joint.SetBodies(&a, &b);
    EXPECT_EQ(dJointGetBody(joint.libraryJoint, 0), nullptr);
    joint.Attach();
    EXPECT_TRUE(joint.attached);
    EXPECT_EQ(dJointGetBody(joint.libraryJoint, 0), a.GetBodyHandle());
    EXPECT_EQ(dJointGetBody(joint.libraryJoint, 1), b.GetBodyHandle());
    // A second Attach leaves the binding as it was.
    joint.Attach();
    EXPECT_TRUE(a.IsConnectedTo(&b));

    joint.SetBodies(&b, nullptr); // tied to the static world
    // Once attached, SetBodies rebinds the library joint immediately, and a stops being connected
    // to b.
    EXPECT_EQ(dJointGetBody(joint.libraryJoint, 0), b.GetBodyHandle());
    EXPECT_EQ(dJointGetBody(joint.libraryJoint, 1), nullptr);
    EXPECT_FALSE(a.IsConnectedTo(&b));
    EXPECT_EQ(joint.GetBody1(), &b);
    EXPECT_EQ(joint.GetBody2(), nullptr);

    // Two nulls leave the library joint bound to nothing.
    joint.SetBodies(nullptr, nullptr);
    EXPECT_EQ(dJointGetBody(joint.libraryJoint, 0), nullptr);
}

TEST_F(JointTest, AnchorsAndAxesInWorldCoordinates)
{
    a.SetPosition({0, 0, 0});
    b.SetPosition({2, 0, 0});
    krHingeJoint hinge(&world);
    hinge.SetBodies(&a, &b);
    hinge.Attach();
    // Both bodies see the anchor (1, 0, 0), midway between them, as the same world point.
    hinge.SetAnchor({1, 0, 0});
    // The axis length 2 reads back as a unit axis.
    hinge.SetAxis({0, 0, 2});
    krVertex first;
    krVertex second;
    hinge.GetAnchors(first, second);
    EXPECT_FLOAT_EQ(first.x, 1.0f);
    EXPECT_FLOAT_EQ(second.x, 1.0f);
    EXPECT_FLOAT_EQ(hinge.GetAxis().z, 1.0f);

    krUniversalJoint universal(&world);
    universal.SetBodies(&a, &b);
    universal.Attach();
    universal.SetAnchor({0, 3, 0});
    universal.SetAxis(0, {1, 0, 0});
    // Index 7 lands on the second axis, as GetAxis(1) shows below.
    universal.SetAxis(7, {0, 0, 1});
    EXPECT_FLOAT_EQ(universal.GetAnchor(0).y, 3.0f);
    EXPECT_FLOAT_EQ(universal.GetAnchor(1).y, 3.0f);
    EXPECT_FLOAT_EQ(universal.GetAxis(0).x, 1.0f);
    EXPECT_FLOAT_EQ(universal.GetAxis(1).z, 1.0f);
}

TEST_F(JointTest, UniversalTorqueGoesToTheChosenAxis)
{
    krUniversalJoint joint(&world);
    // With the static world as the second body, all of the torque lands on a.
    joint.SetBodies(&a, nullptr);
    joint.Attach();
    joint.SetAxis(0, {1, 0, 0});
    joint.SetAxis(1, {0, 1, 0});
    // Index 1 picks the axis (0, 1, 0), so 5 units go to the y torque.
    joint.AddTorque(1, 5.0f);
    const dReal* torque = dBodyGetTorque(a.GetBodyHandle());
    // This pointer reads the body's live torque accumulator, so the later checks see the torques
    // add up.
    EXPECT_EQ(torque[0], 0);
    EXPECT_EQ(torque[1], 5);
    joint.AddTorque(9, 1.0f); // any non-zero choice is axis 2
    // 5 from before plus 1 gives 6.
    EXPECT_EQ(torque[1], 6);
    joint.AddTorque(0, 2.0f);
    EXPECT_EQ(torque[0], 2);
}

TEST_F(JointTest, ParametersReachTheChosenAxis)
{
    krAngularMotorJoint motor(&world);
    motor.SetBodies(&a, nullptr);
    motor.Attach();
    motor.SetNumAxes(3);
    // Index 3 writes the third axis's stops, and so does index 2 just below.
    motor.SetStops(3, -1.0f, 1.0f);
    EXPECT_EQ(dJointGetAMotorParam(motor.libraryJoint, dParamLoStop3), -1);
    EXPECT_EQ(dJointGetAMotorParam(motor.libraryJoint, dParamHiStop3), 1);
    motor.SetStops(2, -0.5f, 0.5f);
    EXPECT_EQ(dJointGetAMotorParam(motor.libraryJoint, dParamLoStop3), -0.5);
    // Here index 1 reaches the second axis's velocity.
    motor.SetMotorVelocity(1, 4.0f);
    EXPECT_EQ(dJointGetAMotorParam(motor.libraryJoint, dParamVel2), 4);
    motor.SetAxis(0, 1, {0, 1, 0});
    EXPECT_FLOAT_EQ(motor.GetAxis(0).y, 1.0f);

    krHingeJoint hinge(&world);
    // Each setter gets a distinct value (0.25, 0.5, ...), so a setter that wrote another parameter
    // would fail, and the parameter id is printed when it does.
    struct Case
    {
        void (krHingeJoint::*set)(float);
        int parameter;
    };
    const Case cases[] = {{&krHingeJoint::SetCFM, dParamCFM},
                          {&krHingeJoint::SetStopCFM, dParamStopCFM},
                          {&krHingeJoint::SetStopERP, dParamStopERP},
                          {&krHingeJoint::SetMotorVelocity, dParamVel},
                          {&krHingeJoint::SetMotorMaxForce, dParamFMax},
                          {&krHingeJoint::SetBounce, dParamBounce}};
    float value = 0.25f;
    for (const Case& c : cases)
    {
        (hinge.*c.set)(value);
        EXPECT_FLOAT_EQ(float(dJointGetHingeParam(hinge.libraryJoint, c.parameter)), value) << c.parameter;
        value += 0.25f;
    }
    hinge.SetStops(-2.0f, 2.0f);
    EXPECT_EQ(dJointGetHingeParam(hinge.libraryJoint, dParamLoStop), -2);
    EXPECT_EQ(dJointGetHingeParam(hinge.libraryJoint, dParamHiStop), 2);

    krUniversalJoint universal(&world);
    // Index 1 writes the second axis's stop ERP.
    universal.SetStopERP(1, 0.5f);
    EXPECT_EQ(dJointGetUniversalParam(universal.libraryJoint, dParamStopERP2), 0.5);
}

TEST_F(JointTest, KindsTellThemselvesApart)
{
    krHingeJoint hinge(&world);
    krUniversalJoint universal(&world);
    // A contact joint needs no world; it starts with no geometry and zero velocity.
    krContactJoint contact;
    EXPECT_TRUE(krJoint::IsHinge(&hinge));
    EXPECT_FALSE(krJoint::IsUniversal(&hinge));
    EXPECT_TRUE(krJoint::IsUniversal(&universal));
    EXPECT_FALSE(krJoint::IsHinge(&universal));
    EXPECT_FALSE(krJoint::IsHinge(&contact));
    EXPECT_EQ(contact.GetGeometry1(), nullptr);
    EXPECT_EQ(contact.velocity1.x, 0.0f);
}

TEST_F(JointTest, ContactJointsLeaveTheirLibraryJointToTheGroup)
{
    dContact contact{};
    // The library joint is created directly in the world's contact group, bypassing the wrapper.
    const dJointID grouped = dJointCreateContact(world.odeWorld, world.contactGroup, &contact);
    {
        // The wrapper goes out of scope here without destroying the library joint it was handed.
        krContactJoint wrapper;
        wrapper.libraryJoint = grouped;
    }
    EXPECT_EQ(dJointGetType(grouped), dJointTypeContact); // still there
    // Emptying the group frees the joint.
    dJointGroupEmpty(world.contactGroup);
}

} // namespace
