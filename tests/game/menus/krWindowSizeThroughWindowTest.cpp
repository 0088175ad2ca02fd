// The size listener as the program's window procedure reaches it: the client
// size read back from the window system, not the message's numbers.
#include "engine/core/config/krVariables.h"
#include "game/menus/krWindowSizeListener.h"
#include "tests/engine/app/window/krWindowTestFixture.h"
#include "tests/game/menus/krMenuTestInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

class WindowSizeThroughWindowTest : public WindowTest
{
protected:
    WindowSizeThroughWindowTest() { AddWindowListener(&listener); }
    ~WindowSizeThroughWindowTest() override { RemoveWindowListener(&listener); }

    // The video mode stored after the user gives the window that outer rectangle.
    std::u16string ModeAfterSizing(krWindow& window, const os::WindowRect& outer, uintptr_t kind)
    {
        krVariables.Set(krString(u"VideoMode"), krString(u"old"));
        system.GetLastWindow()->SetRect(outer);
        EXPECT_EQ(Send(window, os::kMsgSize, kind, os::PackPoint(1, 1)), 0);
        return std::u16string(krVariables.Get(u"VideoMode").GetValue().View());
    }

    SavedVariables saved;
    krWindowSizeListener listener;
};

TEST_F(WindowSizeThroughWindowTest, TheWindowsClientSizeBecomesTheModeUnlessMinimisedOrFullScreen)
{
    krVariables.Set(krString(u"NewLighting"), krString(u"0"));
    auto window = MakeWindow();
    EXPECT_EQ(ModeAfterSizing(*window, {0, 0, 1040, 799}, os::kSizeRestored), u"1024x760@32");
    EXPECT_NE(std::find(sink.lines.begin(), sink.lines.end(), u"WindowSize = 1024, 760"), sink.lines.end());
    EXPECT_EQ(ModeAfterSizing(*window, {0, 0, 20, 40}, os::kSizeRestored), u"16x16@32")
        << "sides of at least 16";
    EXPECT_EQ(ModeAfterSizing(*window, {0, 0, 1040, 799}, os::kSizeMinimized), u"old");
    window.reset();

    auto fullScreen = MakeWindow(true);
    EXPECT_EQ(ModeAfterSizing(*fullScreen, {0, 0, 800, 600}, os::kSizeRestored), u"old");
}

} // namespace
