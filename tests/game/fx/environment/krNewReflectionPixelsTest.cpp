// The real-time reflection drawn on the OpenGL backend (llvmpipe without a
// GPU): a room of six differently coloured walls, a sphere in it whose
// shader samples "RealtimeReflectionTex" and a ground quad coloured by
// "ShadowMapMatrix", matching its golden image.
#include "tests/game/fx/environment/krReflectionRoom.h"
#include "tests/support/krGoldenImage.h"

#include <gtest/gtest.h>

TEST(krNewReflectionPixels, ASphereReflectsTheColouredWallsOverAShadowMappedGround)
{
    constexpr int32_t kWidth = 160, kHeight = 120;
    reflectionroom::Room room(kWidth, kHeight, 1);
    ASSERT_NE(room.reflection->GetCube(), nullptr);
    room.Frame();
    const gfx::Surface& frame = FinishedBackBuffer(*room.video);
    // The sphere shows the walls behind the camera; the ground its place in the level's box.
    const std::vector<uint32_t> shown = SurfacePixels(frame);
    EXPECT_NE(shown[size_t(60 * kWidth + 80)], shown[size_t(60 * kWidth + 5)]);
    EXPECT_EQ(shown[size_t(110 * kWidth + 80)] & 0xFFu, 0x40u);
    EXPECT_EQ(CompareWithGolden(frame, "tests/game/fx/environment/golden/ReflectingSphere.png", 3), "");
}
