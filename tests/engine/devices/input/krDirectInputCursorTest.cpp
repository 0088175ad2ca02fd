// The input device's cursor in virtual screen units.
#include "engine/core/config/krVariables.h"
#include "tests/support/krScriptedInput.h"

#include <gtest/gtest.h>

namespace
{


// Each test starts from a 1024 by 768 virtual screen, a video device present and a windowed client
// area of 1280 by 720 whose top-left corner is at screen (100, 50); screen points below are
// written as that corner plus a client offset.
class DirectInputCursorTest : public ::testing::Test
{
protected:
    DirectInputCursorTest()
    {
        SetVirtualScreen(u"1024", u"768");
        rig.host.video = true;
        // The client area: 1280 by 720 at (100, 50).
        rig.window.rect = {90, 20, 1390, 780};
        // The insets move each edge of the outer rectangle inward: left 90 + 10 = 100, top 20 + 30
        // = 50, right 1390 - 10 = 1380, bottom 780 - 10 = 770.
        rig.window.insets = {10, 30, -10, -10};
    }
    // The variables are global, so they are emptied again to keep the virtual screen from reaching
    // the next test.
    ~DirectInputCursorTest() override { SetVirtualScreen(u"", u""); }

    static void SetVirtualScreen(const char16_t* x, const char16_t* y)
    {
        krVariables.Set(krString(u"VirtualRTx"), krString(x));
        krVariables.Set(krString(u"VirtualRTy"), krString(y));
    }

    void MoveSystemCursor(int32_t x, int32_t y) { rig.system.SetCursor({x, y}); }

    ScriptedInput rig;
};

TEST_F(DirectInputCursorTest, WindowedTheSystemCursorIsScaledToTheVirtualScreen)
{
    // The client centre (640, 360) divided by the scale (1280 / 1024 = 1.25 across, 720 / 768
    // down) lands on the virtual centre (512, 384).
    MoveSystemCursor(100 + 640, 50 + 360);
    rig.Press(kMouse0);
    rig.Update();
    EXPECT_EQ(rig.device.GetCursorScale(0), (krCursorScale{1.25f, 720.0f / 768.0f}));
    EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{512, 384}));
    EXPECT_TRUE(rig.device.IsCursorInWindow(0));
    EXPECT_TRUE(rig.device.WasPressed(kMouse0));

    // Right of the window: clamped, outside, and the click is dropped.
    MoveSystemCursor(100 + 1280, 50 + 10);
    rig.Release(kMouse0);
    rig.Press(kMouse0);
    rig.Update();
    // Client x 1280 is one past the last column, so it clamps to 1023; y 10 becomes 10 * 768 / 720
    // = 10.67, truncated to 10.
    EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{1023, 10 * 768 / 720}));
    EXPECT_FALSE(rig.device.IsCursorInWindow(0));
    EXPECT_FALSE(rig.device.WasPressed(kMouse0));
    EXPECT_FALSE(rig.device.WasReleased(kMouse0));
    // The release pushed while outside is dropped as well as the press, so the button is left
    // neither down nor released.
    EXPECT_FALSE(rig.device.IsDown(kMouse0));

    // Above and left: clamped to 0.
    MoveSystemCursor(0, 0);
    rig.Update();
    EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{0, 0}));
}

TEST_F(DirectInputCursorTest, WithoutAVideoDeviceAPixelIsAUnit)
{
    rig.host.video = false;
    // With a scale of 1, client (640, 700) passes through as pixels, yet x 1100 is still clamped
    // to the virtual width, giving 1023.
    MoveSystemCursor(100 + 640, 50 + 700);
    rig.Update();
    EXPECT_EQ(rig.device.GetCursorScale(0), (krCursorScale{1.0f, 1.0f}));
    EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{640, 700}));
    MoveSystemCursor(100 + 1100, 50);
    rig.Update();
    EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{1023, 0}));
}

TEST_F(DirectInputCursorTest, WithoutAVirtualScreenTheClientAreaIsTheScreen)
{
    const struct
    {
        const char16_t* x;
        const char16_t* y;
    } settings[] = {{u"", u""}, {u"0", u"-5"}};
    for (const auto& s : settings)
    {
        // An empty setting and non-positive ones (0 and -5) both fall back to the client size, so
        // the far corner clamps to 1279 by 719 rather than to the virtual screen.
        SetVirtualScreen(s.x, s.y);
        MoveSystemCursor(100 + 1279, 50 + 719);
        rig.Update();
        EXPECT_EQ(rig.device.GetCursorScale(0), (krCursorScale{1.0f, 1.0f}));
        EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{1279, 719}));
        MoveSystemCursor(5000, 5000);
        rig.Update();
        EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{1279, 719}));
    }
    // One axis set, the other not.
    SetVirtualScreen(u"640", u"");
    MoveSystemCursor(100 + 640, 50 + 360);
    rig.Update();
    EXPECT_EQ(rig.device.GetCursorScale(0), (krCursorScale{2.0f, 1.0f}));
    EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{320, 360}));
}

TEST_F(DirectInputCursorTest, FullScreenTheCursorFollowsTheRawMovement)
{
    rig.window.fullscreen = true;
    // Init runs again with the full-screen flag, which takes the mouse exclusively; from then on
    // the system cursor is not read.
    rig.device.Init(&rig.window, true);
    EXPECT_EQ(rig.system.GetMouse().GetCooperativeFlags(),
              input::Cooperation::Exclusive | input::Cooperation::Foreground);
    input::ScriptedDeviceControl& mouse = rig.system.GetMouse();
    MoveSystemCursor(5000, 5000); // not looked at
    mouse.Push(input::MouseOffset::X, 300);
    mouse.Push(input::MouseOffset::X, 5);
    mouse.Push(input::MouseOffset::Y, 20);
    // Raw offsets add up from 0: 300 + 5 = 305 across and 20 down.
    rig.Update();
    EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{305, 20}));
    EXPECT_EQ(rig.device.GetCursorScale(0), (krCursorScale{1.0f, 1.0f}));
    EXPECT_TRUE(rig.device.IsCursorInWindow(0));

    mouse.Push(input::MouseOffset::X, 2000);
    mouse.Push(input::MouseOffset::Y, uint32_t(-50));
    rig.Update();
    EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{1023, 0}));
    mouse.Push(input::MouseOffset::X, uint32_t(-24));
    rig.Update();
    // The clamp is kept in the stored position, so -24 moves from 1023 to 999 rather than from
    // 2305.
    EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{999, 0}));
}

TEST_F(DirectInputCursorTest, SettingTheCursorMovesTheSystemCursor)
{
    rig.device.SetCursorPosition(0, {512, 384});
    EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{512, 384}));
    rig.host.video = false;
    rig.device.SetCursorPosition(0, {10, 20});
    // Each set warps the system cursor to a screen point: virtual (512, 384) times the scale plus
    // the corner is (740, 410); with no video, (10, 20) is only offset by the corner to (110, 70).
    EXPECT_EQ(rig.system.GetWarps(), (std::vector<input::CursorPoint>{{100 + 640, 50 + 360}, {110, 70}}));
    // Windowed, the next frame reads the system cursor back.
    rig.host.video = true;
    rig.device.SetCursorPosition(0, {512, 384});
    rig.Update();
    // After a warp and an update the cursor reads back as set, because the scripted system cursor
    // then reports the warped point.
    EXPECT_EQ(rig.device.GetCursorPosition(0), (krCursorPosition{512, 384}));
}

} // namespace
