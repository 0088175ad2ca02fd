// The demo race as the program shows it, on the OpenGL backend (llvmpipe
// without a GPU): the demo mission with the demo's own HUD and race scripts,
// the random seed 7, stepped until the race starts and a fixed number of world
// steps more, and one frame drawn by the engine's frame from a fixed place
// behind the first car: the lit world with the race HUD (speed, gear, the
// needles) and the map in the upper right, turned with the camera, with its
// markers of the cars and the gates, and the player map at the left, the
// same level map around the player. The back buffer matches the reviewed
// golden image within three steps a channel, but for one pixel in a hundred.
#include "tests/game/root/frame/krProgramFrameGolden.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(krDemoRaceHudFrame, TheFrameWithTheHudAndMapMatchesItsGolden)
{
    ASSERT_TRUE(std::filesystem::exists(krBuildPath("demo/stage/Shaders")))
        << "the demo target builds its data";
    const std::unique_ptr<drawndemo::DemoRaceFrame> made = drawndemo::ProgramFrame(false);
    drawndemo::DemoRaceFrame& frame = *made;
    ASSERT_EQ(frame.failure, "");
    ASSERT_EQ(frame.demo.rig.console.Count(u"Demo: createhud() shows Menu\\HUD_Race.krMenu"), 1);
    EXPECT_EQ(
        drawndemo::CompareProgramFrameWithGolden(frame, "tests/game/root/hudframe/golden/DemoRaceHud.png"),
        "");
}
