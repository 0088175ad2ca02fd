// The demo's options screen as the program shows it over the race, on the
// OpenGL backend (llvmpipe without a GPU): the demo race with its own HUD and
// race scripts and the program's menus, the random seed 7, stepped until the
// race starts and a fixed number of world steps more; then the demo's own
// main-menu sequence: the main menu over the race, its scripted clicks open
// "Menu\Options.krMenu", the shadows step back to "1" and the language turns
// French. The frame the script photographs (the full-screen menu alone, the
// world not drawn under it) matches the reviewed golden image within three
// steps a channel, but for one pixel in a hundred.
#include "engine/core/config/krVariables.h"
#include "tests/game/root/frame/krProgramFrameGolden.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(krDemoRaceOptionsFrame, TheOptionsScreenAfterTheScriptedSelectionsMatchesItsGolden)
{
    ASSERT_TRUE(std::filesystem::exists(krBuildPath("demo/stage/Shaders")))
        << "the demo target builds its data";
    const std::unique_ptr<drawndemo::DemoRaceFrame> made = drawndemo::ProgramFrame(true);
    drawndemo::DemoRaceFrame& frame = *made;
    ASSERT_EQ(frame.failure, "");
    frame.demo.host.RunUtf8(0, "DemoShowMainMenu()");
    // The script's clicks take a few updates each: ten seconds are far beyond need.
    ASSERT_TRUE(drawndemo::StepUntilPrinted(
        frame, u"Demo: the options screen shows ShadowQuality 1, VideoPreset -1 and Language French", 600));
    EXPECT_EQ(std::u16string(krVariables.Get(u"Language").GetValue().View()), u"French");
    EXPECT_EQ(drawndemo::CompareProgramFrameWithGolden(
                  frame, "tests/game/root/optionsframe/golden/DemoRaceOptions.png"),
              "");
}
