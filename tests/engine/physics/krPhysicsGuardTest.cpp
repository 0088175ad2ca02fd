// Calls the physics library would end the program on: each is guarded, ends
// without an abort and prints one level-1 line (unless it is a normal use).
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "engine/physics/world/krJointKinds.h"
#include "engine/physics/world/krNarrowPhase.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "tests/engine/physics/krPhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

// Each row of the table gets a new Scene, so a mass, inertia or second Create from one row cannot
// affect the next. The world is declared first, so it is built before both bodies and destroyed
// after them.
struct Scene
{
    krPhysicsWorld world;
    krBody body{&world};
    krBody other{&world};
};

// The mass is read straight from the library body, not through the wrapper's getters, so the
// checks see what the library actually holds.
dMass MassOf(const krBody& body)
{
    dMass mass;
    dBodyGetMass(body.GetBodyHandle(), &mass);
    return mass;
}

// A mesh with the given indices over three vertices.
void BuildMesh(const std::vector<krMeshTriangle>& triangles)
{
    krTriMeshGeometry mesh(nullptr);
    mesh.GetData()->GetVertices() = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh.GetData()->GetIndices() = triangles;
    mesh.GetData()->Build();
    krSphereGeometry sphere(1.0f);
    dContactGeom contacts[4];
    // A mesh built from bad or empty indices must be marked not collidable and must give zero
    // contacts against a unit sphere.
    EXPECT_FALSE(mesh.IsCollidable());
    EXPECT_EQ(CollideLibraryPair(sphere.GetGeometryHandle(), mesh.GetGeometryHandle(), 4, contacts,
                                 sizeof(dContactGeom)),
              0);
}

// The two triangles {0,2,1} and {0,3,2} share the diagonal from (-5,0,-5) to (5,0,5). The sphere's
// centre (1,0,1) lies on that diagonal and in the plane y = 0, which is the case where a contact
// normal is hardest to derive.
TEST(PhysicsGuards, ASphereCentredOnATriangleEdgeGetsNoPointThatIsNotANumber)
{
    krPhysicsWorld world;
    krTriMeshGeometry mesh(nullptr);
    mesh.GetData()->GetVertices() = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    mesh.GetData()->GetIndices() = {{{0, 2, 1}}, {{0, 3, 2}}};
    mesh.GetData()->Build();
    krBody body(&world);
    krSphereGeometry sphere(0.5f);
    body.SetGeometry(&sphere);
    // On the edge the two triangles share.
    body.SetPosition({1.0f, 0.0f, 1.0f, 0.0f});
    dContactGeom contacts[8];
    const int count = CollideLibraryPair(sphere.GetGeometryHandle(), mesh.GetGeometryHandle(), 8, contacts,
                                         sizeof(dContactGeom));
    // Every contact depth has to be finite, since a depth that is not a number would spread into
    // the step's solve.
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(std::isfinite(contacts[i].depth));
    // A joint of such points would have stopped the step.
    for (int i = 0; i < count; ++i)
    {
        // Each contact is turned into a contact joint between the body and the static world (the
        // null second body). The step then has to resolve all of them and still leave the body's y
        // finite.
        dContact joint{};
        joint.geom = contacts[i];
        joint.surface.mu = 1.0;
        dJointAttach(dJointCreateContact(world.odeWorld, nullptr, &joint), body.GetBodyHandle(), nullptr);
    }
    body.Enable();
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(body.GetPosition().y));
    // The sphere is declared after the body, so it is destroyed first; it is detached here so the
    // body never holds a destroyed geometry.
    body.SetGeometry(nullptr);
}

TEST(PhysicsGuards, EndWithoutAnAbort)
{
    const float nan = std::nanf("");
    struct Row
    {
        const char* name;
        std::function<void(Scene&)> run;
        // True when the row must print exactly one level-1 line. False means the call is a normal
        // use and must print nothing.
        bool printsLine;
    };
    const Row rows[] = {
        {"SetCenterOfMass is kept by the wrapper",
         [](Scene& s)
         {
             s.body.SetCenterOfMass({1, 2, 3});
             // The library's centre-of-mass offset stays 0, because the wrapper keeps the offset
             // itself instead of passing it on.
             EXPECT_EQ(MassOf(s.body).c[0], 0);
         },
         false},
        {"SetMass 0",
         [](Scene& s)
         {
             s.body.SetMass(0.0f);
             // A mass of 0 is refused and the body keeps its mass of 1.
             EXPECT_EQ(s.body.GetMass(), 1.0f);
         },
         true},
        {"SetMass below 0", [](Scene& s) { s.body.SetMass(-2.0f); }, true},
        {"SetMass not a number", [nan](Scene& s) { s.body.SetMass(nan); }, true},
        {"SetMass infinite", [](Scene& s) { s.body.SetMass(INFINITY); }, true},
        {"sphere inertia too large for a float, then a push and a step",
         [](Scene& s)
         {
             s.body.SetMass(50000.0f);
             // The library's inertia must stay finite even for a value this large; the torque and
             // step that follow must then run without ending the program.
             s.body.SetSphereInertia(7e22f);
             EXPECT_TRUE(std::isfinite(MassOf(s.body).I[0]));
             s.body.Enable();
             s.body.AddTorque({0, 0, 4e11f, 0});
             s.world.Step(1.0f / 60.0f);
         },
         true},
        {"sphere inertia of radius 0",
         [](Scene& s)
         {
             // A radius of 0 gives back 0, and the library's inertia diagonal stays at 1.
             EXPECT_EQ(s.body.SetSphereInertia(0.0f), 0.0f);
             EXPECT_EQ(MassOf(s.body).I[0], 1);
         },
         true},
        {"box inertia of a flat box",
         [](Scene& s) {
             // The box has zero size on two axes, so it has no volume.
             s.body.SetBoxInertia({1, 0, 0});
         },
         true},
        {"negative inertia",
         [](Scene& s) {
             s.body.SetInertia({-1, -1, -1});
         },
         true},
        {"empty triangle mesh", [](Scene&) { BuildMesh({}); }, true},
        {"negative triangle index",
         [](Scene&) {
             // Index -1 is below the vertex range.
             BuildMesh({{{0, -1, 2}}});
         },
         true},
        {"triangle index past the vertices",
         [](Scene&) {
             // Three vertices allow indices 0 to 2, so index 3 is past the end.
             BuildMesh({{{0, 1, 3}}});
         },
         true},
        {"GetTriangle out of range",
         [](Scene&)
         {
             krTriMeshGeometry mesh(nullptr);
             mesh.GetData()->GetVertices() = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
             mesh.GetData()->GetIndices() = {{{0, 2, 1}}};
             mesh.GetData()->Build();
             krVertex a{1, 1, 1}, b, c;
             // The mesh has one triangle, so index 1 is out of range. The vertex preset to 1 must
             // be overwritten with 0, which shows the outputs are filled rather than left as they
             // were.
             mesh.GetTriangle(1, a, b, c);
             EXPECT_EQ(a.x, 0.0f);
         },
         true},
        {"GetAnchors on an angular motor",
         [](Scene& s)
         {
             krAngularMotorJoint motor(&s.world);
             krVertex first, second;
             // An angular motor has no anchors to report.
             motor.GetAnchors(first, second);
         },
         true},
        {"second Create", [](Scene& s) { s.body.Create(&s.world); }, true},
        {"joint between a body and itself",
         [](Scene& s)
         {
             krBallJoint joint(&s.world);
             joint.SetBodies(&s.body, &s.body);
             joint.Attach();
             // A joint from a body to itself is not attached, so its first body stays null.
             EXPECT_EQ(dJointGetBody(joint.libraryJoint, 0), nullptr);
         },
         true},
        {"zero hinge axis",
         [](Scene& s)
         {
             krHingeJoint hinge(&s.world);
             hinge.SetBodies(&s.body, &s.other);
             hinge.Attach();
             hinge.SetAxis({0, 0, 0});
         },
         true},
        {"universal axis not a number",
         [nan](Scene& s)
         {
             krUniversalJoint joint(&s.world);
             joint.SetBodies(&s.body, nullptr);
             joint.Attach();
             joint.SetAxis(1, {nan, 0, 0});
         },
         true},
        {"angular motor with four axes", [](Scene& s) { krAngularMotorJoint(&s.world).SetNumAxes(4); }, true},
        {"angular motor axis 3",
         [](Scene& s)
         {
             krAngularMotorJoint motor(&s.world);
             motor.SetNumAxes(3);
             // With three axes, only indices 0 to 2 are valid.
             motor.SetAxis(3, 0, {1, 0, 0});
         },
         true},
        {"reading angular motor axis -1",
         [](Scene& s) { EXPECT_EQ(krAngularMotorJoint(&s.world).GetAxis(-1).x, 0.0f); }, true},
        {"zero angular motor axis",
         [](Scene& s)
         {
             krAngularMotorJoint motor(&s.world);
             motor.SetBodies(&s.body, nullptr);
             motor.Attach();
             motor.SetNumAxes(1);
             motor.SetAxis(0, 1, {0, 0, 0});
         },
         true},
        {"zero body quaternion",
         [](Scene& s) {
             // A zero quaternion has no length, so it cannot be normalised into a rotation.
             s.body.SetQuaternion({0, 0, 0, 0});
         },
         true},
        {"zero body rotation", [](Scene& s) { s.body.SetRotation(krMatrix33{}); }, true},
        {"body rotation with parallel rows",
         [](Scene& s)
         {
             krMatrix33 rotation{};
             // Rows 0 and 1 are both (1,0,0), so the matrix has only two independent rows.
             rotation.m[0][0] = rotation.m[1][0] = rotation.m[2][2] = 1.0f;
             s.body.SetRotation(rotation);
         },
         true},
        {"geometry on a body turned by an invalid quaternion",
         [nan](Scene& s)
         {
             krSphereGeometry sphere(1.0f);
             sphere.SetBody(&s.body);
             // The sphere is detached again before it goes out of scope, as in the edge test
             // above.
             sphere.SetQuaternion({nan, 0, 0, 1});
             sphere.SetBody(nullptr);
         },
         true},
        {"negative sphere radius",
         [](Scene&)
         {
             krSphereGeometry sphere(-1.0f);
             // A negative radius is stored as 0.
             EXPECT_EQ(sphere.GetRadius(), 0.0f);
         },
         true},
        {"negative box half extent",
         [](Scene&) {
             // Only the constructor's -1 should print; the later valid SetHalfExtents must add no
             // second line.
             krBoxGeometry({1, -1, 1}).SetHalfExtents({1, 1, 1});
         },
         true},
        {"negative capsule length", [](Scene&) { krLSSGeometry(1.0f, 1.0f).SetLength(-3.0f); }, true},
    };
    ConsoleLevels console;
    for (const Row& row : rows)
    {
        // A new world and bodies for each row keep the line count of each row separate.
        Scene scene;
        row.run(scene);
        // Only lines printed since the previous row are returned, so each row is counted on its
        // own.
        const std::vector<std::u16string> lines = console.TakeLevelOneLines();
        EXPECT_EQ(lines.size(), row.printsLine ? 1u : 0u) << row.name;
        EXPECT_FALSE(console.PrintedAtLevelZero()) << row.name;
    }
}

} // namespace
