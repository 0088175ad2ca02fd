/*
 * Tests krViewRay::Cast against a level that installs itself as the game access and supplies a
 * physics world holding two 4×4×1 boxes, at z 0 and z 10. Each test points the ray along an axis
 * from a chosen origin, then checks the geometry hit, the distance, the hit position and the
 * normal. Other tests cover a target geometry being reported and then cleared, how static and
 * Quiet geometry are treated, and that with no game access a cast fails with one level-one console
 * line.
 */
#include "engine/viewray/krViewRay.h"

#include "engine/physics/world/krShapeGeometries.h"
#include "engine/runtime/krGameAccess.h"
#include "tests/engine/physics/krCollisionTestSupport.h"
#include "tests/engine/physics/krPhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace
{

// A running game whose level has two walls across the z axis, at z 0 and 10.
class Level : public krGameAccess, public TestLevel
{
public:
    // The walls are added and the game access is set before any cast can ask for the world. The
    // ray starts at z -20 and points along +z.
    Level()
    {
        near.SetPosition({0, 0, 0});
        far.SetPosition({0, 0, 10});
        world.AddGeometry(&near);
        world.AddGeometry(&far);
        SetGameAccess(this);
        ray.Set({0, 0, -20}, {0, 0, 1});
    }
    // Undoes the constructor so no later test finds a game access pointing at a destroyed level.
    ~Level() override
    {
        SetGameAccess(nullptr);
        world.RemoveGeometry(&near);
        world.RemoveGeometry(&far);
    }
    krShaderParams* GetShaderParams() override { return nullptr; }
    krScheduler* GetScheduler() override { return nullptr; }
    krPhysicsWorld* GetPhysicsWorld() override { return &world; }

    // A box with extents {4, 4, 1} at z 0 is first met at z -1 below, so each extent is half the
    // box and each wall spans two units of z.
    krBoxGeometry near{{4, 4, 1}};
    krBoxGeometry far{{4, 4, 1}};
    krViewRay ray;
};

TEST(krViewRay, KeepsTheNearestHit)
{
    Level level;
    // From z -20, the near wall's face at z -1 lies 19 ahead.
    ASSERT_TRUE(level.ray.Cast(100));
    EXPECT_EQ(level.ray.hitGeometry, &level.near);
    // The direction is made unit by a fast approximation, a little short.
    EXPECT_NEAR(level.ray.closestDistance, 19, 0.05f);
    EXPECT_NEAR(level.ray.hitPosition.z, -1, 1e-3f);
    EXPECT_FLOAT_EQ(level.ray.hitNormal.z, -1);

    // From between the walls only the far one is ahead.
    level.ray.Set({0, 0, 3}, {0, 0, 1});
    ASSERT_TRUE(level.ray.Cast(100));
    EXPECT_EQ(level.ray.hitGeometry, &level.far);
    EXPECT_NEAR(level.ray.hitPosition.z, 9, 1e-3f);
}

TEST(krViewRay, MissesWhatLiesBeyondItsLength)
{
    Level level;
    // A length of 18 stops one short of that face, and a miss leaves closestDistance at 1e9.
    EXPECT_FALSE(level.ray.Cast(18));
    EXPECT_EQ(level.ray.closestDistance, 1e9f);
    // Pointing along y, the ray passes beside both walls.
    level.ray.Set({0, 0, -20}, {0, 1, 0});
    EXPECT_FALSE(level.ray.Cast(100));
    EXPECT_EQ(level.ray.hitGeometry, nullptr);
}

TEST(krViewRay, SeesATargetOnlyWithNothingInBetween)
{
    Level level;
    level.ray.targetGeometry = &level.far;
    // The near wall stands before the far target, so the cast fails. Whether a cast succeeds or
    // fails, targetGeometry is cleared afterwards.
    EXPECT_FALSE(level.ray.Cast(40));
    EXPECT_EQ(level.ray.targetGeometry, nullptr);
    level.ray.targetGeometry = &level.near;
    EXPECT_TRUE(level.ray.Cast(40));
    EXPECT_EQ(level.ray.targetGeometry, nullptr);

    // A target that neither collision reaches is not seen, whatever an earlier
    // cast hit.
    level.ray.targetGeometry = &level.near;
    // A length of 5 from z -20 reaches neither wall.
    EXPECT_FALSE(level.ray.Cast(5));

    level.world.RemoveGeometry(&level.near);
    level.ray.targetGeometry = &level.far;
    EXPECT_TRUE(level.ray.Cast(40));
    // Put back so the destructor's removal matches a geometry that is in the world.
    level.world.AddGeometry(&level.near);
}

TEST(krViewRay, MeetsStaticGeometryAndQuietGeometryOnlyWithABody)
{
    Level level;
    level.near.SetStatic();
    // The wall is removed and added again after SetStatic, and the ray still hits it.
    level.world.RemoveGeometry(&level.near);
    level.world.AddGeometry(&level.near);
    EXPECT_TRUE(level.ray.Cast(100));
    EXPECT_EQ(level.ray.hitGeometry, &level.near);
    // With Quiet set, the ray passes the near wall and stops at the far one.
    level.near.flags |= krGeometry::Quiet;
    EXPECT_TRUE(level.ray.Cast(100));
    EXPECT_EQ(level.ray.hitGeometry, &level.far);
}

TEST(krViewRay, WithoutARunningWorldSeesNothing)
{
    ConsoleLevels console;
    krViewRay ray;
    ray.Set({0, 0, 0}, {0, 0, 1});
    EXPECT_FALSE(ray.Cast(10));
    EXPECT_EQ(console.TakeLevelOneLines().size(), 1u);
}

} // namespace
