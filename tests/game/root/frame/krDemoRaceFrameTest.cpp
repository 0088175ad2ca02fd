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

#include <filesystem>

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
