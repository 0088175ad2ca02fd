// Rain's static streak cloud: the positions from the layout stream, the four
// corners of each streak, the indices within 16 bits, and identical buffers
// from every construction.
#include "game/fx/environment/krRain.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(krRain, StreaksSitAtTheLayoutStreamsPointsOfTheCube)
{
    // Each streak has four vertices, each with kFloatsPerVertex floats: x, y, z, a w of 0, then u
    // and v.
    const std::vector<float> v = krRain::BuildVertices();
    ASSERT_EQ(v.size(), size_t(krRain::kVertices) * krRain::kFloatsPerVertex);
    const struct
    {
        size_t streak;
        float x, y, z;
    } points[] = {{0, 236.0680f, 278.5669f, 819.5338f}, {1, 667.8669f, 384.0774f, 621.8075f}};
    for (const auto& p : points)
        for (size_t corner = 0; corner < 4; ++corner)
        {
            const float* vertex = &v[(4 * p.streak + corner) * krRain::kFloatsPerVertex];
            EXPECT_NEAR(vertex[0], p.x, 1e-3f);
            EXPECT_NEAR(vertex[1], p.y, 1e-3f);
            EXPECT_NEAR(vertex[2], p.z, 1e-3f);
            EXPECT_EQ(vertex[3], 0.0f);
        }
    // The corners run (0,0), (0,1), (1,1), (1,0) around each streak.
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (size_t corner = 0; corner < 4; ++corner)
    {
        EXPECT_EQ(v[corner * krRain::kFloatsPerVertex + 4], uv[corner][0]);
        EXPECT_EQ(v[corner * krRain::kFloatsPerVertex + 5], uv[corner][1]);
    }
    // Every position lies in [0, 1000) on each axis.
    for (size_t i = 0; i < v.size(); i += krRain::kFloatsPerVertex)
        for (size_t c = 0; c < 3; ++c)
            ASSERT_TRUE(v[i + c] >= 0.0f && v[i + c] < 1000.0f);
    // A second build gives the same floats, so every construction fills identical buffers.
    EXPECT_EQ(krRain::BuildVertices(), v);
}

TEST(krRain, IndicesMakeTwoTrianglesAStreakWithin16Bits)
{
    const std::vector<uint16_t> indices = krRain::BuildIndices();
    ASSERT_EQ(indices.size(), size_t(krRain::kIndices));
    // Each streak's quad is two triangles, 0 1 2 and 0 2 3, offset by four vertices per streak.
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 6),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    // The last streak starts at 65532, which is 4 times 16383, so its indices end at 65535, the
    // top of 16 bits.
    EXPECT_EQ(std::vector<uint16_t>(indices.end() - 6, indices.end()),
              (std::vector<uint16_t>{65532, 65533, 65534, 65532, 65534, 65535}));
}

TEST(krRain, WithoutADeviceNothingIsBuiltOrDrawn)
{
    krRain rain(NoRunningGame());
    EXPECT_EQ(rain.GetShader(), nullptr);
    krRenderContext render;
    // Every pass bit is set, so the only reason for Render to draw nothing is the missing device
    // and shader.
    render.passBit = ~0u;
    rain.Render(render);
}
