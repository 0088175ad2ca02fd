/*
 * Tests for the geometry wrappers, checked against the physics library's own geometry state. A new
 * wrapper starts outside any world, and the library geometry's user data points back to the
 * wrapper. Pose, bounds, enabled state and bit setters round-trip through the library, and box
 * corners follow any offset and rotation. A first SetOffset swaps the handle for a library
 * transform geometry and carries the earlier state over to it. Further checks cover approximate
 * ray normalisation, capsule setters, and deletion that is immediate without a world but queued
 * while a collision pass runs.
 */
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krRayGeometry.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "tests/engine/physics/krPhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Call = RecordingSpace::Call;

// Compares x, y and z within 1e-5 but requires w to be exactly zero, so every getter checked with
// this helper must return w cleared.
void ExpectPoint(const krVertex& actual, float x, float y, float z)
{
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
    EXPECT_EQ(actual.w, 0.0f);
}

TEST(krGeometry, StartsDetachedWithItsWrapperAsUserData)
{
    krSphereGeometry sphere(1.5f);
    EXPECT_EQ(sphere.world, nullptr);
    EXPECT_EQ(sphere.receiver, nullptr);
    EXPECT_EQ(sphere.userPointer, nullptr);
    EXPECT_EQ(sphere.flags, 0);
    // The library geometry's data pointer leads back to the wrapper, which is how library-side
    // code finds the wrapper from a handle.
    EXPECT_EQ(dGeomGetData(sphere.GetGeometryHandle()), &sphere);
    EXPECT_EQ(dGeomGetSpace(sphere.GetGeometryHandle()), nullptr);
    EXPECT_EQ(sphere.GetRadius(), 1.5f);
    EXPECT_EQ(sphere.GetBody(), nullptr);
    EXPECT_EQ(sphere.GetSpaceLevel(), 0);
    // With no receiver set, GetReceiver returns null even when it is given an argument.
    EXPECT_EQ(sphere.GetReceiver(3), nullptr);
}

TEST(krGeometry, PoseInEngineTypes)
{
    krBoxGeometry box({1, 2, 3});
    box.SetPosition({4, 5, 6});
    ExpectPoint(box.GetPosition(), 4, 5, 6);
    // Written as x, y, z, w with a half-angle of 0.5, this is a turn of one radian about z.
    const krQuaternion q{0.0f, 0.0f, std::sin(0.5f), std::cos(0.5f)};
    box.SetQuaternion(q);
    krQuaternion back = box.GetQuaternion();
    // q and -q are the same rotation, so the sign is matched to q before the components are
    // compared.
    if (back.w * q.w < 0) back = {-back.x, -back.y, -back.z, -back.w};
    EXPECT_NEAR(back.z, q.z, 1e-6f);
    EXPECT_NEAR(back.w, q.w, 1e-6f);

    // The rotation sits in columns 0 to 2 and the translation in column 3.
    krMatrix34 transform{};
    transform.m[0][1] = -1.0f; // a quarter turn about z
    transform.m[1][0] = 1.0f;
    transform.m[2][2] = 1.0f;
    transform.m[0][3] = 10.0f;
    box.SetTransform(transform);
    const krMatrix34 read = box.GetTransform();
    EXPECT_EQ(read.m[0][1], -1.0f);
    EXPECT_EQ(read.m[1][0], 1.0f);
    EXPECT_EQ(read.m[0][3], 10.0f);
    // GetRotation returns the matrix with its translation column zeroed.
    EXPECT_EQ(box.GetRotation().m[2][3], 0.0f);
    const krBox bounds = box.GetBoundingBox();
    ExpectPoint(bounds.center, 10, 0, 0);
    // The quarter turn about z swaps the x and y half extents, so (1, 2, 3) becomes (2, 1, 3), and
    // the centre is the translation (10, 0, 0).
    ExpectPoint(bounds.halfExtents, 2, 1, 3);

    box.Disable();
    EXPECT_FALSE(box.IsEnabled());
    box.Enable();
    EXPECT_TRUE(box.IsEnabled());
    box.SetCategoryBits(0x10);
    box.SetCollideBits(0x0F);
    EXPECT_EQ(box.GetCategoryBits(), 0x10u);
    EXPECT_EQ(box.GetCollideBits(), 0x0Fu);
}

TEST(krBoxGeometry, CornersAndEdges)
{
    krBoxGeometry box({1, 2, 3});
    ExpectPoint(box.GetHalfExtents(), 1, 2, 3);
    krVertex corners[8];
    int32_t edges[24];
    // Eight corners plus twelve edges, each edge stored as a pair of corner indices in a 24-entry
    // array.
    box.GetCorners(corners, edges);
    // With no pose set, corner 0 is the all-negative corner and corner 6 the all-positive one.
    ExpectPoint(corners[0], -1, -2, -3);
    ExpectPoint(corners[6], 1, 2, 3);
    // Checked entry by entry, so any change in the order in which GetCorners writes edges fails
    // here.
    const int32_t expected[24] = {0, 1, 1, 5, 5, 4, 4, 0, 3, 2, 2, 6, 6, 7, 7, 3, 3, 0, 2, 1, 6, 5, 7, 4};
    EXPECT_TRUE(std::equal(edges, edges + 24, expected));

    // Offset and turned: the centre is R * offset + position.
    box.SetOffset({0, 0, 1});
    // A half-angle of pi/4 about y maps local (x, y, z) to (z, y, -x).
    box.SetQuaternion({0.0f, std::sin(0.7853982f), 0.0f, std::cos(0.7853982f)}); // a quarter turn about y
    box.SetPosition({10, 0, 0});
    box.GetCorners(corners, edges);
    // The offset (0, 0, 1) turns to (1, 0, 0), giving a centre of (11, 0, 0); corner (-1, -2, -3)
    // turns to (-3, -2, 1), which lands at (8, -2, 1), and corner 6 lands at (14, 2, -1).
    ExpectPoint(corners[0], 11 - 3, -2, 1);
    ExpectPoint(corners[6], 11 + 3, 2, -1);
}

TEST(krGeometry, AnOffsetWrapsTheShapeOnceAndKeepsWhatItHad)
{
    krPhysicsWorld world;
    RecordingSpace& space = GiveRecordingSpace(world);
    krBody body(&world);
    krSphereGeometry sphere(1.0f);
    ExpectPoint(sphere.GetOffset(), 0, 0, 0);
    sphere.SetBody(&body);
    sphere.SetCategoryBits(0x3);
    sphere.SetCollideBits(0x5);
    sphere.Disable();
    world.AddGeometry(&sphere);
    // The plain shape handle is kept so it can be compared after the offset wraps it.
    const dGeomID shape = sphere.GetGeometryHandle();

    // The first offset replaces the handle with a library transform class geometry. That geometry
    // keeps the wrapper as user data and takes over the body, the bits, the disabled state and the
    // space entry, so the space now holds the transform instead of the shape.
    sphere.SetOffset({1, 2, 3});
    const dGeomID transform = sphere.GetGeometryHandle();
    EXPECT_NE(transform, shape);
    EXPECT_EQ(dGeomGetClass(transform), dGeomTransformClass);
    EXPECT_TRUE(sphere.HasFlag(krGeometry::Transformed));
    EXPECT_EQ(dGeomGetData(transform), &sphere);
    ExpectPoint(sphere.GetOffset(), 1, 2, 3);
    EXPECT_EQ(sphere.GetBody(), &body);
    EXPECT_EQ(sphere.GetCategoryBits(), 0x3u);
    EXPECT_EQ(sphere.GetCollideBits(), 0x5u);
    EXPECT_FALSE(sphere.IsEnabled());
    EXPECT_TRUE(sphere.HasFlag(krGeometry::InSpace));
    EXPECT_TRUE(space.Contains(transform));
    EXPECT_FALSE(space.Contains(shape));
    EXPECT_EQ(sphere.GetRadius(), 1.0f); // size operations reach the shape

    // A second offset reuses the existing transform rather than wrapping again.
    sphere.SetOffset({0, 0, 4});
    EXPECT_EQ(sphere.GetGeometryHandle(), transform);
    ExpectPoint(sphere.GetOffset(), 0, 0, 4);
    // The geometry reports the body's position, while its bounds centre adds the unrotated offset:
    // (0, 10, 0) + (0, 0, 4).
    body.SetPosition({0, 10, 0});
    ExpectPoint(sphere.GetPosition(), 0, 10, 0);
    ExpectPoint(sphere.GetBoundingBox().center, 0, 10, 4);
    world.RemoveGeometry(&sphere);

    // Out of the space it stays out.
    krBoxGeometry loose({1, 1, 1});
    // Setting world by hand, without AddGeometry, leaves the InSpace flag clear, and the check
    // below shows that SetOffset then puts nothing into the space.
    loose.world = &world;
    loose.SetOffset({1, 0, 0});
    EXPECT_FALSE(space.Contains(loose.GetGeometryHandle()));
    loose.world = nullptr;
}

TEST(krRayGeometry, DirectionIsScaledByTheFastInverseSquareRoot)
{
    krRayGeometry ray(100.0f);
    EXPECT_EQ(ray.GetLength(), 100.0f);
    // The direction (0, 0, 2) is scaled by an approximate inverse square root of 4, giving about
    // 0.99831 instead of exactly 1.
    ray.Set({1, 2, 3}, {0, 0, 2});
    // Both outputs are pre-filled, including w = 7, so that fields Get leaves alone stay visible.
    krVertex start{9, 9, 9, 7};
    krVertex direction{9, 9, 9, 7};
    ray.Get(start, direction);
    EXPECT_EQ(start.x, 1.0f);
    EXPECT_EQ(start.z, 3.0f);
    EXPECT_EQ(start.w, 7.0f); // only x, y and z are written
    EXPECT_EQ(direction.x, 0.0f);
    EXPECT_NEAR(direction.z, 0.99831f, 5e-6f);
    EXPECT_NE(direction.z, 1.0f);

    ray.Set({0, 0, 0}, {0, 0, 0}); // the library's own setter would stop here
    ray.Get(start, direction);
    // A zero direction reads back as exact zeros, not NaN.
    EXPECT_EQ(direction.x, 0.0f);
    EXPECT_EQ(direction.y, 0.0f);
    EXPECT_EQ(direction.z, 0.0f);

    // The first argument maps to backface culling and the second to first-contact mode.
    ray.SetParams(true, false);
    EXPECT_EQ(dGeomRayGetBackfaceCull(ray.GetGeometryHandle()), 1);
    EXPECT_EQ(dGeomRayGetFirstContact(ray.GetGeometryHandle()), 0);
    ray.SetLength(5.0f);
    EXPECT_EQ(ray.GetLength(), 5.0f);
}

TEST(krLSSGeometry, EachSetterKeepsTheOtherParameter)
{
    krLSSGeometry capsule(1.0f, 4.0f);
    capsule.SetRadius(2.0f);
    dReal radius = 0;
    dReal length = 0;
    dGeomCapsuleGetParams(capsule.GetGeometryHandle(), &radius, &length);
    EXPECT_EQ(radius, 2);
    EXPECT_EQ(length, 4);
    capsule.SetLength(6.0f);
    dGeomCapsuleGetParams(capsule.GetGeometryHandle(), &radius, &length);
    EXPECT_EQ(radius, 2);
    EXPECT_EQ(length, 6);
}

TEST(krGeometry, DestroyedAtOnceWithoutAWorldAndThroughTheWorldDuringAPass)
{
    // Leak checking shows the first is destroyed.
    auto alone = std::make_unique<krSphereGeometry>(1.0f);
    // The offset gives the wrapper a transform as well as a shape to free.
    alone->SetOffset({1, 0, 0});
    alone.reset();

    krPhysicsWorld world;
    GiveRecordingSpace(world);
    auto sphere = std::make_unique<krSphereGeometry>(1.0f);
    sphere->AddToWorld(&world);
    const dGeomID handle = sphere->GetGeometryHandle();
    world.BeginCollisionPass();
    sphere.reset();
    // Destroying the wrapper during a pass clears the user data at once, but the library geometry
    // itself is left to one queued entry in the world.
    EXPECT_EQ(dGeomGetData(handle), nullptr); // the pass can no longer reach the wrapper
    ASSERT_EQ(world.pendingGeometryOps.size(), 1u);
    EXPECT_EQ(world.pendingGeometryOps[0].ops, 6u);
    world.EndCollisionPass();
}

} // namespace
