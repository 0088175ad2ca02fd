/*
 * Exercises BuildIcosphere and SubdivideTriangle. It checks vertex and index counts per depth,
 * unit length and index range, the first face emitted at depth 0, and that building into non-empty
 * lists appends while reusing vertices already there. It also checks that SubdivideTriangle
 * matches corners by position alone.
 */
#include "engine/core/math/krMathIcosphere.h"

#include <gtest/gtest.h>

namespace
{

TEST(krMathIcosphere, CountsPerDepth)
{
    struct Case
    {
        int depth;
        size_t vertices, indices;
    };
    // Depth 0 and below give the 20 icosahedron faces. Each further level splits every triangle
    // into four, so 20, 80 and 320 triangles take 60, 240 and 960 indices, while vertices grow 12,
    // 42, 162.
    const Case cases[] = {{-1, 12, 60}, {0, 12, 60}, {1, 42, 240}, {2, 162, 960}};
    for (const Case& c : cases)
    {
        std::vector<krVertex> vertices;
        std::vector<int32_t> indices;
        BuildIcosphere(vertices, indices, c.depth);
        EXPECT_EQ(vertices.size(), c.vertices) << c.depth;
        EXPECT_EQ(indices.size(), c.indices) << c.depth;
        for (const krVertex& v : vertices)
        {
            EXPECT_NEAR(v.Length(), 1.0f, 1e-6f);
            EXPECT_EQ(v.w, 0.0f);
        }
        for (int32_t i : indices)
            EXPECT_TRUE(i >= 0 && static_cast<size_t>(i) < vertices.size());
    }
}

TEST(krMathIcosphere, FirstFaceIsReversed)
{
    std::vector<krVertex> vertices;
    std::vector<int32_t> indices;
    BuildIcosphere(vertices, indices, 0);
    const float a = 0.5257311f, b = 0.8506508f;
    const krVertex expected[3] = {{a, 0, b}, {0, b, a}, {-a, 0, b}}; // icosahedron vertices 1, 4, 0
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(indices[i], i);
        EXPECT_EQ(vertices[i].x, expected[i].x);
        EXPECT_EQ(vertices[i].y, expected[i].y);
        EXPECT_EQ(vertices[i].z, expected[i].z);
    }
}

TEST(krMathIcosphere, ReusesVerticesAlreadyInTheList)
{
    std::vector<krVertex> vertices;
    std::vector<int32_t> indices;
    BuildIcosphere(vertices, indices, 1);
    // The lists are not cleared, so the second build appends 240 more indices, all pointing at the
    // 42 vertices from the first build.
    BuildIcosphere(vertices, indices, 1);
    EXPECT_EQ(vertices.size(), 42u);
    ASSERT_EQ(indices.size(), 480u);
    for (size_t i = 0; i < 240; ++i)
        EXPECT_EQ(indices[i], indices[i + 240]);
}

// Matching looks at x, y and z only; a new corner keeps all four floats.
TEST(krMathIcosphere, CornerMatchIgnoresW)
{
    std::vector<krVertex> vertices;
    std::vector<int32_t> indices;
    // The third corner has the first corner's position, so it is matched to index 0 instead of
    // being added; depth 0 emits the triangle as given.
    SubdivideTriangle(vertices, indices, {1, 0, 0, 5}, {0, 1, 0, 6}, {1, 0, 0, 7}, 0);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(vertices[0].w, 5.0f);
    EXPECT_EQ(vertices[1].w, 6.0f);
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 0}));
}

} // namespace
