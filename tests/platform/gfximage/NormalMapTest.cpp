#include "platform/gfximage/NormalMap.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>

using gfx::Format;
using gfxtest::ArgbAt;

namespace
{

// Height in red rising by `step` per column.
gfx::Image RampInX(uint32_t width, uint32_t height, uint32_t step)
{
    return gfxtest::MakeArgbImage(
        width, height, [&](uint32_t x, uint32_t) { return 0xFF000000u | (x * step) << 16 | 0x00FF77u; });
}

uint8_t Encode(float component)
{
    return uint8_t(component * 0.5f * 255.0f + 0.5f * 255.0f + 0.5f);
}

} // namespace

TEST(NormalMap, SlopeAndAmplitudeTiltTheNormal)
{
    const gfx::Image ramp = RampInX(8, 4, 17);
    gfx::Image normals = gfx::MakeImage(8, 4, Format::A8R8G8B8);
    const float amplitude = 10.0f;
    ASSERT_TRUE(
        gfx::ComputeNormalMap(normals.MutableView(), ramp.View(), 0, gfx::NormalMapChannel::Red, amplitude));
    // Inside the ramp the slope is 17/255 per pixel; green and blue hold no height.
    const float slope = 17.0f / 255.0f * amplitude, length = std::sqrt(slope * slope + 1.0f);
    const uint32_t inside = ArgbAt(normals.View(), 3, 2);
    EXPECT_NEAR(int(inside >> 16 & 0xFF), Encode(-slope / length), 1);
    EXPECT_EQ(int(inside >> 8 & 0xFF), 128);
    EXPECT_NEAR(int(inside & 0xFF), Encode(1.0f / length), 1);
    EXPECT_EQ(inside >> 24, 0xFFu);
    // Column 0 wraps around to the top of the ramp, so it leans the other way.
    EXPECT_GT(int(ArgbAt(normals.View(), 0, 0) >> 16 & 0xFF), 128);

    // Mirrored edges: column 0 sees only half the slope; the sign flag turns the tilt round.
    ASSERT_TRUE(gfx::ComputeNormalMap(normals.MutableView(), ramp.View(),
                                      gfx::NormalMapFlags::Mirror | gfx::NormalMapFlags::InvertSign,
                                      gfx::NormalMapChannel::Red, amplitude));
    const float halfSlope = slope / 2, halfLength = std::sqrt(halfSlope * halfSlope + 1.0f);
    EXPECT_NEAR(int(ArgbAt(normals.View(), 0, 0) >> 16 & 0xFF), Encode(halfSlope / halfLength), 1);
    EXPECT_NEAR(int(ArgbAt(normals.View(), 3, 0) >> 16 & 0xFF), Encode(slope / length), 1);
}

TEST(NormalMap, FlatChannelGivesStraightNormalsInAnyTargetFormat)
{
    const gfx::Image ramp = RampInX(8, 8, 17);
    gfx::Image normals = gfx::MakeImage(4, 4, Format::DXT5);
    ASSERT_TRUE(
        gfx::ComputeNormalMap(normals.MutableView(), ramp.View(), 0, gfx::NormalMapChannel::Green, 3.0f));
    const gfx::Image back = gfxtest::ToArgb(normals.View());
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_LE(
                gfxtest::MaxChannelDifference(
                    gfx::ImageView{1, 1, Format::A8R8G8B8, 4, &back.bytes[(y * 4 + x) * 4]},
                    gfxtest::MakeArgbImage(1, 1, [](uint32_t, uint32_t) { return 0xFF8080FFu; }).View()),
                1);
    EXPECT_EQ(gfx::ComputeNormalMap(normals.MutableView(), ramp.View(), 0, 0, 1.0f).status,
              gfx::ImageStatus::InvalidCall);
}
