// The demo race drawn lit on the OpenGL backend (llvmpipe without a GPU): the
// demo mission on the demo's built data with the random seed 7, stepped until
// the race starts and a fixed number of world steps more, and one frame drawn
// from a fixed place behind the first car; its lit picture (after bloom
// and overlay, as the post-renderers see it) matches the reviewed golden image
// within three steps a channel, with a small share of pixels allowed to differ
// since llvmpipe's rasterising may shift between Mesa versions. Motion blur
// is off: a blurred frame would depend on the one before it.
#include "tests/game/root/frame/krLitFrameGolden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

TEST(krDemoRaceFrame, TheLitFrameOfTheDemoRaceMatchesItsGolden)
{
    ASSERT_TRUE(std::filesystem::exists(krBuildPath("demo/stage/Shaders")))
        << "the demo target builds its data";
    drawndemo::DemoRaceFrame frame(drawndemo::kLitFrameWidth, drawndemo::kLitFrameHeight,
                                   drawndemo::kLitFrameSettings);
    ASSERT_EQ(frame.failure, "");
    EXPECT_EQ(drawndemo::CompareLitFrameWithGolden(frame, "tests/game/root/frame/golden/DemoRaceFrame.png"),
              "");
}

// The collision faces view (on from the demo's extra shot to its end) lies on
// the level's ground: the renderers leave the scene block's "World" at the
// last light's volume, which once carried its faces up over the sky.
TEST(krDemoRaceFrame, TheCollisionFacesLieOnTheGroundAndLeaveTheSky)
{
    drawndemo::DemoRaceFrame frame(drawndemo::kLitFrameWidth, drawndemo::kLitFrameHeight,
                                   drawndemo::kLitFrameSettings);
    ASSERT_EQ(frame.failure, "");
    std::string failure;
    const auto pixels = [&]
    {
        const gfx::Ref<gfx::Surface> surface = drawndemo::DrawLitPicture(frame, failure);
        return surface ? SurfacePixels(*surface) : std::vector<uint32_t>{};
    };
    const std::vector<uint32_t> before = pixels();
    frame.demo.host.RunUtf8(0, "showcollisionfaces()");
    const std::vector<uint32_t> after = pixels();
    ASSERT_EQ(failure, "");
    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(before.empty());
    const auto differs = [](uint32_t a, uint32_t b)
    {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > drawndemo::kLitFrameTolerance)
                return true;
        return false;
    };
    // The camera looks down at the car: the top quarter is sky, the bottom
    // half ground.
    const size_t width = size_t(drawndemo::kLitFrameWidth);
    const size_t height = size_t(drawndemo::kLitFrameHeight);
    const auto share = [&](size_t firstRow, size_t endRow)
    {
        size_t count = 0;
        for (size_t i = firstRow * width; i < endRow * width; ++i)
            count += differs(before[i], after[i]) ? 1 : 0;
        return double(count) / double((endRow - firstRow) * width);
    };
    EXPECT_LE(share(0, height / 4), drawndemo::kLitFrameDifferingShare) << "the sky stays as it was";
    EXPECT_GE(share(height / 2, height), 0.25) << "the faces are drawn over the ground";
}
