/*
 * Exercises the krBody wrapper over the physics library's body. Each test builds a krPhysicsWorld,
 * creates bodies in it and compares the wrapper's getters with what the library records, read back
 * through dBodyGet calls. Waking, mass and inertia, centre-of-mass shifts, pose and velocity in
 * engine types, joint connections, the attached geometry and the offset body are covered in turn.
 * A default-constructed body that was never created checks that calls on it do nothing.
 */
#include "engine/physics/world/krBody.h"
#include "engine/physics/library/krPhysicsLibrary.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/physics/world/krShapeGeometries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

// Compares x, y and z within 1e-5 but w exactly, so vectors coming back from the wrapper must
// carry w = 0 unless the caller passes another value.
void ExpectVertex(const krVertex& actual, float x, float y, float z, float w = 0.0f)
{
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
    EXPECT_EQ(actual.w, w);
}

// Reads the library's own mass record for the body, so tests check what the wrapper actually wrote
// rather than what it reports.
dMass LibraryMass(const krBody& body)
{
    dMass mass;
    dBodyGetMass(body.GetBodyHandle(), &mass);
    return mass;
}

TEST(krBody, StartsAsleepAndWakesByForceOnly)
{
    krPhysicsWorld world;
    krBody body(&world);
    ASSERT_NE(body.GetBodyHandle(), nullptr);
    EXPECT_EQ(dBodyGetData(body.GetBodyHandle()), &body);
    EXPECT_EQ(body.GetWorld(), &world);
    EXPECT_FALSE(body.IsEnabled());
    // Torque alone leaves the body asleep; only the force below wakes it.
    body.AddTorque({1, 0, 0});
    EXPECT_FALSE(body.IsEnabled());
    body.AddForce({0, 10, 0});
    EXPECT_TRUE(body.IsEnabled());
    ExpectVertex(body.GetForce(), 0, 10, 0);

    body.AddRelForce({1, 0, 0});
    // Disabling clears both the force and torque accumulators, including the relative force just
    // added.
    body.Disable();
    ExpectVertex(body.GetForce(), 0, 0, 0);
    ExpectVertex(VertexFromLibrary(dBodyGetTorque(body.GetBodyHandle())), 0, 0, 0);
    EXPECT_FALSE(body.IsEnabled());
}

TEST(krBody, InertiaFromShapes)
{
    krPhysicsWorld world;
    krBody sphere(&world);
    sphere.SetMass(5.0f);
    // Solid sphere: 2/5 · m · r² = 0.4 · 5 · 4 = 8, returned and written to each diagonal entry.
    EXPECT_EQ(sphere.SetSphereInertia(2.0f), 8.0f);
    dMass mass = LibraryMass(sphere);
    EXPECT_EQ(mass.I[0], 8);
    EXPECT_EQ(mass.I[5], 8);
    EXPECT_EQ(mass.I[10], 8);
    // A new mass leaves the old inertia in place.
    sphere.SetMass(10.0f);
    mass = LibraryMass(sphere);
    EXPECT_EQ(mass.mass, 10);
    EXPECT_EQ(mass.I[0], 8);
    EXPECT_EQ(sphere.GetMass(), 10.0f);

    krBody box(&world);
    box.SetMass(12.0f);
    // The returned values are the squares of twice each component: 4, 16 and 36. With m/12 = 1,
    // each diagonal entry is the sum of the other two: 16+36 = 52, 4+36 = 40 and 4+16 = 20.
    ExpectVertex(box.SetBoxInertia({1, 2, 3}), 4, 16, 36);
    mass = LibraryMass(box);
    EXPECT_EQ(mass.I[0], 52);
    EXPECT_EQ(mass.I[5], 40);
    EXPECT_EQ(mass.I[10], 20);

    // SetInertia writes the diagonal as given, with no mass scaling.
    box.SetInertia({24, 12, 6});
    mass = LibraryMass(box);
    EXPECT_EQ(mass.I[0], 24);
    EXPECT_EQ(mass.I[5], 12);
    EXPECT_EQ(mass.I[10], 6);
}

// The wrapper keeps the mass itself: after every write, refused or not, it
// reads what the library holds.
TEST(krBody, TheKeptMassFollowsEveryWriteOfTheLibrarysRecord)
{
    krPhysicsWorld world;
    krBody body(&world);
    // Holds even before any write, for the mass a fresh body starts with.
    EXPECT_EQ(body.GetMass(), float(LibraryMass(body).mass));
    struct Write
    {
        const char* what;
        std::function<void(krBody&)> write;
    };
    const float nan = std::nanf("");
    const Write writes[] = {
        {"mass 2.5", [](krBody& b) { b.SetMass(2.5f); }},
        {"mass 0 refused", [](krBody& b) { b.SetMass(0.0f); }},
        {"mass -1 refused", [](krBody& b) { b.SetMass(-1.0f); }},
        {"mass nan refused", [nan](krBody& b) { b.SetMass(nan); }},
        {"box inertia",
         [](krBody& b) {
             b.SetBoxInertia({1, 2, 3});
         }},
        {"sphere inertia", [](krBody& b) { b.SetSphereInertia(0.5f); }},
        {"inertia",
         [](krBody& b) {
             b.SetInertia({4, 5, 6});
         }},
        {"centre of mass",
         [](krBody& b) {
             b.SetCenterOfMass({0.5f, 0, 0});
         }},
        {"mass 1e-3", [](krBody& b) { b.SetMass(1e-3f); }},
    };
    // Each write is followed at once by the comparison, so a refused write that left the two
    // copies apart is caught at its own entry.
    for (const Write& write : writes)
    {
        write.write(body);
        EXPECT_EQ(body.GetMass(), float(LibraryMass(body).mass)) << write.what;
    }
    // The last accepted mass wins; the refused 0, -1 and NaN leave no mark.
    EXPECT_EQ(body.GetMass(), 1e-3f);
}

TEST(krBody, CentreOfMassIsKeptByTheWrapperWithTheParallelAxisRule)
{
    krPhysicsWorld world;
    krBody body(&world);
    body.SetMass(2.0f);
    body.SetSphereInertia(1.0f); // 0.8 on the diagonal
    // With m = 2 and an offset of 1 along x, the y and z axes gain m·d² = 2, while the x axis,
    // which runs through the offset, keeps 0.8.
    body.SetCenterOfMass({1, 0, 0});
    ExpectVertex(body.GetCenterOfMass(), 1, 0, 0);
    const dMass mass = LibraryMass(body);
    EXPECT_EQ(mass.c[0], 0); // the library's record stays centred
    EXPECT_NEAR(mass.I[0], 0.8, 1e-6);
    EXPECT_NEAR(mass.I[5], 0.8 + 2.0, 1e-6);
    EXPECT_NEAR(mass.I[10], 0.8 + 2.0, 1e-6);
    // Offsets add: moving by -1 returns the centre to the origin and the extra 2 comes off again.
    body.SetCenterOfMass({-1, 0, 0});
    ExpectVertex(body.GetCenterOfMass(), 0, 0, 0);
    EXPECT_NEAR(LibraryMass(body).I[5], 0.8, 1e-6);
}

TEST(krBody, StateInEngineTypes)
{
    krPhysicsWorld world;
    krBody body(&world);
    body.SetPosition({1, 2, 3});
    ExpectVertex(body.GetPosition(), 1, 2, 3);
    // A half-angle of π/4 gives a quarter turn about y, under which x maps onto z.
    const krQuaternion quarterAboutY{0.0f, std::sin(0.7853982f), 0.0f, std::cos(0.7853982f)};
    body.SetQuaternion(quarterAboutY);
    const krQuaternion q = body.GetQuaternion();
    EXPECT_NEAR(q.y, quarterAboutY.y, 1e-6f);
    EXPECT_NEAR(q.w, quarterAboutY.w, 1e-6f);
    const krMatrix34 transform = body.GetTransform();
    EXPECT_NEAR(transform.m[0][2], 1.0f, 1e-6f); // x' = z
    EXPECT_NEAR(transform.m[2][0], -1.0f, 1e-6f);
    // The transform's last column holds the position; GetRotation's last column is zero.
    EXPECT_EQ(transform.m[1][3], 2.0f);
    EXPECT_EQ(body.GetRotation().m[0][3], 0.0f);

    body.SetLinearVelocity({1, 0, 0});
    body.SetAngularVelocity({0, 1, 0});
    ExpectVertex(body.GetLinearVelocity(), 1, 0, 0);
    // The point (2,2,3) lies r = (1,0,0) from the position. ω × r = (0,1,0) × (1,0,0) = (0,0,-1),
    // and adding the linear (1,0,0) gives the expected (1,0,-1).
    ExpectVertex(body.GetAngularVelocity(), 0, 1, 0);
    // A point one unit along x (world) of a body spinning about y moves along -z.
    ExpectVertex(body.GetPointVelocity({2, 2, 3}), 1, 0, -1);

    krMatrix34 placed{};
    placed.m[0][0] = placed.m[1][1] = placed.m[2][2] = 1.0f;
    placed.m[0][3] = 7.0f;
    // An identity rotation with x translation 7 sets position and orientation in one call.
    body.SetTransform(placed);
    ExpectVertex(body.GetPosition(), 7, 0, 0);
    EXPECT_NEAR(body.GetQuaternion().w, 1.0f, 1e-6f);

    EXPECT_TRUE(body.GetGravityMode());
    body.DisableGravity();
    EXPECT_FALSE(body.GetGravityMode());
    body.EnableGravity();
    EXPECT_TRUE(body.GetGravityMode());
}

TEST(krBody, Connections)
{
    krPhysicsWorld world;
    krBody a(&world);
    krBody b(&world);
    // Never created, so it has no library body; IsConnectedTo must still answer false for it.
    krBody never;
    EXPECT_FALSE(a.IsConnectedTo(nullptr));
    EXPECT_FALSE(a.IsConnectedTo(&b));
    EXPECT_FALSE(a.IsConnectedTo(&never));
    // The ball joint is made straight through the library, so the check sees connections the
    // wrapper did not make itself.
    const dJointID joint = dJointCreateBall(world.odeWorld, nullptr);
    dJointAttach(joint, a.GetBodyHandle(), b.GetBodyHandle());
    EXPECT_TRUE(a.IsConnectedTo(&b));
    dJointDestroy(joint);
}

TEST(krBody, GeometryFollowsAndIsLeftWithoutABodyWhenTheBodyGoes)
{
    krPhysicsWorld world;
    krSphereGeometry first(1.0f);
    krSphereGeometry second(1.0f);
    {
        krBody body(&world);
        body.SetGeometry(&first);
        EXPECT_EQ(first.GetBody(), &body);
        // Attaching a second geometry detaches the first, whose body pointer goes back to null.
        body.SetGeometry(&second);
        EXPECT_EQ(first.GetBody(), nullptr);
        EXPECT_EQ(second.GetBody(), &body);
        EXPECT_EQ(body.GetGeometry(), &second);
        // Moving the body moves its geometry with it.
        body.SetPosition({0, 5, 0});
        ExpectVertex(second.GetPosition(), 0, 5, 0);
    }
    // Once the body is destroyed, the geometry has no body but keeps the last pose it was given.
    EXPECT_EQ(second.GetBody(), nullptr);
    ExpectVertex(second.GetPosition(), 0, 5, 0);
}

TEST(krBody, AnUncreatedBodyDoesNothing)
{
    // Default construction makes no library body: the calls below are no-ops and the getters
    // return zeros.
    krBody body;
    body.SetPosition({1, 2, 3});
    body.AddForce({1, 0, 0});
    ExpectVertex(body.GetPosition(), 0, 0, 0);
    EXPECT_FALSE(body.IsEnabled());
    EXPECT_EQ(body.GetMass(), 0.0f);
}

TEST(krOffsetBody, PlacesItsReferencePoint)
{
    krPhysicsWorld world;
    krOffsetBody body;
    body.Create(&world);
    // The library body sits at the reference point plus the offset, while the wrapper's position
    // reports the reference point.
    body.offset = {0, 0, 1};
    body.SetPosition({5, 0, 0});
    ExpectVertex(VertexFromLibrary(dBodyGetPosition(body.GetBodyHandle())), 5, 0, 1);
    ExpectVertex(body.GetPosition(), 5, 0, 0);
    ExpectVertex(body.referencePoint, 5, 0, 0);

    const float eighthTurn = 0.7853982f; // a quarter turn about x
    // The same π/4 half-angle, here about x, maps +z to -y. Keeping the library centre at (5,0,1)
    // and subtracting the rotated offset (0,-1,0) gives the reference point (5,1,1).
    body.SetQuaternion({std::sin(eighthTurn), 0.0f, 0.0f, std::cos(eighthTurn)});
    ExpectVertex(body.GetPosition(), 5, 1, 1);
    const krMatrix34 transform = body.GetTransform();
    // The transform's translation is the reference point as well.
    EXPECT_NEAR(transform.m[1][3], 1.0f, 1e-5f);

    // SetTransform places the centre of mass itself.
    krMatrix34 placed{};
    placed.m[0][0] = placed.m[1][1] = placed.m[2][2] = 1.0f;
    placed.m[0][3] = 2.0f;
    body.SetTransform(placed);
    ExpectVertex(VertexFromLibrary(dBodyGetPosition(body.GetBodyHandle())), 2, 0, 0);
    // With the centre at (2,0,0) and the unrotated offset (0,0,1), the reference point is
    // (2,0,-1).
    ExpectVertex(body.GetPosition(), 2, 0, -1);
}

} // namespace
