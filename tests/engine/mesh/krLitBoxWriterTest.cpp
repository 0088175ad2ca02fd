// The mesh writer's lit box, which the demo's models are made of: every
// triangle must turn clockwise seen from outside (the world material culls
// the other turn) and carry its face's outward normal, at any size and centre.
#include "tools/mesh/MeshWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace
{
struct LitBoxCase
{
    krVertex half;
    krVertex centre;
};

krVertex LitBoxField(const meshfile::BufferSet& set, int32_t vertex, size_t offset)
{
    float xyz[3];
    std::memcpy(xyz, set.streams[0].data.data() + size_t(vertex) * 32 + offset, sizeof xyz);
    return {xyz[0], xyz[1], xyz[2]};
}

float LitBoxDot(const krVertex& a, const krVertex& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

TEST(LitBoxWriter, TrianglesTurnClockwiseFromOutsideWithOutwardNormals)
{
    const LitBoxCase cases[] = {
        {{1, 1, 1}, {}}, {{10, 0.25f, 3}, {0, 7.5f, -9}}, {{0.1f, 2, 0.5f}, {4, 0, 0}}};
    for (const LitBoxCase& c : cases)
    {
        const meshfile::BufferSet set = meshfile::LitBoxSet(c.half, c.centre);
        ASSERT_EQ(set.vertexCount, 24);
        ASSERT_EQ(set.indices.size(), 36u);
        ASSERT_EQ(set.streams[0].data.size(), 24u * 32u);
        for (size_t t = 0; t < 36; t += 3)
        {
            const krVertex a = LitBoxField(set, set.indices[t], 0);
            const krVertex b = LitBoxField(set, set.indices[t + 1], 0);
            const krVertex d = LitBoxField(set, set.indices[t + 2], 0);
            const krVertex normal = LitBoxField(set, set.indices[t], 12);
            const krVertex e1 = b - a, e2 = d - a;
            // (b - a) x (d - a): along the outside for a clockwise turn in the
            // left-handed world.
            const krVertex turn{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                                e1.x * e2.y - e1.y * e2.x};
            const krVertex outwards = (a + b + d) * (1.0f / 3.0f) - c.centre;
            EXPECT_GT(LitBoxDot(turn, normal), 0.0f) << "triangle " << t / 3;
            EXPECT_GT(LitBoxDot(normal, outwards), 0.0f) << "triangle " << t / 3;
            EXPECT_FLOAT_EQ(LitBoxDot(normal, normal), 1.0f);
        }
    }
}

// The sphere the editor draws round checkpoints and volumes: every vertex on
// the sphere with its outward unit normal, every triangle turning clockwise
// from outside and none without area, the poles' rings included.
TEST(LitBoxWriter, TheSpheresTrianglesTurnClockwiseFromOutsideWithTheirPointsOnIt)
{
    for (const auto& [radius, rings, segments] : {std::tuple{1.0f, 12, 24}, {3.5f, 2, 3}, {0.5f, 5, 7}})
    {
        const meshfile::BufferSet set = meshfile::LitSphereSet(radius, rings, segments);
        ASSERT_EQ(set.vertexCount, (rings + 1) * (segments + 1));
        ASSERT_EQ(set.indices.size(), size_t(6 * segments * (rings - 1)));
        ASSERT_EQ(set.streams[0].data.size(), size_t(set.vertexCount) * 32u);
        for (int32_t vertex = 0; vertex < set.vertexCount; ++vertex)
        {
            const krVertex point = LitBoxField(set, vertex, 0);
            const krVertex normal = LitBoxField(set, vertex, 12);
            EXPECT_NEAR(LitBoxDot(point, point), radius * radius, 1e-4f * radius * radius) << vertex;
            EXPECT_NEAR(LitBoxDot(normal, point), radius, 1e-4f * radius) << vertex;
        }
        for (size_t t = 0; t < set.indices.size(); t += 3)
        {
            const krVertex a = LitBoxField(set, set.indices[t], 0);
            const krVertex e1 = LitBoxField(set, set.indices[t + 1], 0) - a;
            const krVertex e2 = LitBoxField(set, set.indices[t + 2], 0) - a;
            const krVertex turn{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                                e1.x * e2.y - e1.y * e2.x};
            EXPECT_GT(LitBoxDot(turn, a), 1e-6f * radius * radius * radius) << "triangle " << t / 3;
        }
    }
}
