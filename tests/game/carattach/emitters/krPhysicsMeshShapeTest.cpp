// How a physics mesh's shape and inertia follow from its mesh's box, and
// degenerate boxes and masses held off the physics library's checks.
#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/world/krBody.h"
#include "game/carattach/emitters/krPhysicsMeshShapes.h"
#include "tests/game/carattach/emitters/EmitterTestSupport.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cmath>

namespace
{
class krPhysicsMeshShapeTest : public EmitterTest
{
protected:
    // A body of that mass with the shape, set up from the box times 2.
    template <class Shape> dMass SetUp(Shape& shape, const krBox& box, float mass = 2.0f)
    {
        krBody body(&owner->world);
        body.SetMass(mass);
        body.SetGeometry(&shape);
        shape.SetupShape(body, box, 2.0f);
        dMass read;
        dBodyGetMass(body.GetBodyHandle(), &read);
        body.SetGeometry(nullptr);
        return read;
    }

    // 1 x 2 x 3, centred at (1, 0, -2).
    const krBox box{{1, 0, -2, 0}, {0.5f, 1.0f, 1.5f, 0}};
    ConsoleCapture console;
};

TEST_F(krPhysicsMeshShapeTest, ShapesAndInertiaFollowTheBoxTimesTheMultiplier)
{
    krPhysicsShape<krSphereGeometry> sphere;
    const dMass ball = SetUp(sphere, box);
    EXPECT_FLOAT_EQ(sphere.GetRadius(), 3.0f);
    EXPECT_NEAR(ball.I[0], 0.4 * 2 * 9, 1e-5);
    EXPECT_FLOAT_EQ(sphere.GetOffset().x, 1.0f);
    EXPECT_FLOAT_EQ(sphere.GetOffset().z, -2.0f);

    krPhysicsShape<krBoxGeometry> crate;
    const dMass boxed = SetUp(crate, box);
    EXPECT_FLOAT_EQ(crate.GetHalfExtents().z, 3.0f);
    const double diagonal[3] = {52, 40, 20};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(boxed.I[i * 5], 2.0 / 12 * diagonal[i], 1e-4);

    // The capsule: length from y alone, radius from x and z, a box's inertia.
    krPhysicsShape<krLSSGeometry> capsule;
    const dMass pill = SetUp(capsule, box);
    EXPECT_FLOAT_EQ(capsule.GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(capsule.GetRadius(), 3.1622777f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(pill.I[i * 5], 2.0 / 12 * diagonal[i], 1e-4);
    EXPECT_EQ(console.Lines().size(), 0u);
}

TEST_F(krPhysicsMeshShapeTest, DegenerateBoxesAreHeldToAThousandthWithOneLine)
{
    const krVertex halves[] = {{0, 1, 1, 0}, {-1, 1, 1, 0}, {std::nanf(""), 1, 1, 0}, {0, 0, 0, 0}};
    for (const krVertex& h : halves)
    {
        SCOPED_TRACE(h.x);
        const int before = console.Count(u"raised");
        krPhysicsShape<krBoxGeometry> crate;
        const dMass read = SetUp(crate, {{}, h});
        EXPECT_FLOAT_EQ(crate.GetHalfExtents().x, kMinHalfExtent);
        EXPECT_TRUE(std::isfinite(read.I[0]) && read.I[0] > 0);
        krPhysicsShape<krSphereGeometry> sphere;
        SetUp(sphere, {{}, h});
        EXPECT_GE(sphere.GetRadius(), kMinHalfExtent);
        EXPECT_EQ(console.Count(u"raised"), before + 2);
    }
}

TEST_F(krPhysicsMeshShapeTest, AMassOfZeroIsRaisedSoTheBodyStillFlies)
{
    krEntityEmitter emitter =
        Emitter({{"SphereMeshEmitter", "Container", "Rocks", "Mass", "0"}, {"TTL", "Min", "5", "Max", "5"}});
    krPhysicsMeshBase* mesh = Throw(emitter);
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->HasBody());
    EXPECT_FLOAT_EQ(mesh->Body().GetMass(), krPhysicsMeshBase::kMinMass);
    // Said once for the definition, however many meshes it throws.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Throw(emitter), nullptr);
    EXPECT_EQ(console.Count(u"mass 0 is raised"), 1);
}

} // namespace
