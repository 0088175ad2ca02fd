#include "engine/app/console/krGUIConsole.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMultiList.h"
#include "engine/menu/krTextButton.h"
#include "tests/engine/runtime/krEngineTestRig.h"
#include "tests/support/krDemoDataMount.h"
#include "tests/support/krMenuTestVideo.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// An engine that makes the real in-game console when it initialises.
class GUIConsoleTest : public ::testing::Test
{
protected:
    explicit GUIConsoleTest(bool withInput = true)
    {
        InstallGUIConsole(rig.engine);
        std::unique_ptr<D3D9Video> video = MakeTestVideo();
        video->Height = 768;
        rig.video = video.get();
        rig.engine.Init(std::move(video), nullptr, withInput ? &rig.input.device : nullptr);
        console = static_cast<krGUIConsole*>(rig.engine.GetGUIConsole());
    }
    // The console leaves the input device, which goes before the engine.
    ~GUIConsoleTest() override { rig.engine.ReleaseDevices(); }

    static krGameMenuItem& Item(const char16_t* intName)
    {
        return *krGameMenuItem::FindByIntName(krString(intName));
    }
    static krTextButton& InputLine() { return static_cast<krTextButton&>(Item(u"ConsoleInput")); }

    DemoDataMount demo;
    MenuTestVideo menuVideo;
    EngineRig rig;
    krGUIConsole* console = nullptr;
};

class WindowlessGUIConsoleTest : public GUIConsoleTest
{
protected:
    WindowlessGUIConsoleTest() : GUIConsoleTest(false) {}
};

TEST_F(GUIConsoleTest, TheFirstShowReadsTheConsoleMenuWithItsFunctions)
{
    EXPECT_EQ(console->GetName().View(), u"krGUIConsole");
    EXPECT_EQ(console->GetMenu(), nullptr);
    console->Enter();
    ASSERT_NE(console->GetMenu(), nullptr);
    EXPECT_EQ(console->GetMenu()->GetName().View(), u"Console.krMenu");
    EXPECT_TRUE(console->GetMenu()->enabled);
    EXPECT_EQ(InputLine().textFunc.Resolve(), &console->GetInput());
    // The menu activates the input line; showing alone does not listen yet.
    const krTextInputListener& line = console->GetInput().GetTextListener();
    EXPECT_FALSE(line.registered);

    krMenu* menu = console->GetMenu();
    console->Leave();
    console->Enter();
    EXPECT_EQ(console->GetMenu(), menu);
    EXPECT_TRUE(line.registered);
    rig.input.device.ProcessChar(u'x');
    EXPECT_EQ(line.text.View(), u"x") << "typed text goes into the console's line";
    console->Leave();
    EXPECT_FALSE(line.registered);
    rig.input.device.ProcessChar(u'y');
    EXPECT_EQ(line.text.View(), u"x");
}

TEST_F(GUIConsoleTest, SlidesAtOneUnitPerSecondOfUnscaledTime)
{
    rig.engine.SetTimeScale(2.0f);
    rig.engine.SetTimeFactor(1.0f);
    console->Render(); // hidden and without a menu: nothing to do
    console->Enter();

    console->Update(0.5f);
    EXPECT_FLOAT_EQ(console->GetFade(), 0.25f);
    console->Render();
    EXPECT_FLOAT_EQ(Item(u"ConsolePanel").y, -768.0f * 0.75f);
    console->Update(4.0f);
    EXPECT_FLOAT_EQ(console->GetFade(), 1.0f);
    console->Render();
    EXPECT_FLOAT_EQ(Item(u"ConsolePanel").y, 0.0f);

    console->Leave();
    console->Update(1.5f);
    EXPECT_FLOAT_EQ(console->GetFade(), 0.25f);
    console->Update(1.5f);
    EXPECT_FLOAT_EQ(console->GetFade(), 0.0f);
    console->Update(1.5f);
    console->Render();

    // The menu updates while any of the console shows, not once it is gone.
    EXPECT_EQ(console->GetMenu()->GetFrameCounter(), 3u);
}

TEST_F(GUIConsoleTest, TheEngineRoutesTheToggleKeysAndInputToIt)
{
    const auto tap = [&](int32_t key)
    {
        rig.input.Press(key);
        rig.input.Release(key);
        rig.Frames(1);
    };
    tap(KRK_TILDE);
    EXPECT_FALSE(console->IsShown()); // not enabled yet

    rig.engine.SetConsoleEnabled(true);
    tap(KRK_ESCAPE);
    EXPECT_FALSE(console->IsShown()); // Escape never opens it
    tap(KRK_TILDE);
    ASSERT_TRUE(console->IsShown());
    rig.Frames(2);
    rig.engine.SetConsoleEnabled(true);
    tap(KRK_ESCAPE);
    EXPECT_FALSE(console->IsShown());
}

TEST_F(GUIConsoleTest, ATypedLineRunsAtTheEndOfTheFrameAndShowsInTheLines)
{
    console->Enter();
    krTextChangedData changed;
    changed.text = krString(u"fps 1");
    ASSERT_EQ(krSendMessage<krTextChanged>(*InputLine().textFunc.Resolve(), changed), 1);
    rig.Frames(1);
    EXPECT_EQ(rig.runner.lines.back(), "fps(\"1\")");

    // The console's list asks for its lines as it updates.
    krGameMenuItem& list = Item(u"ConsoleLines");
    ASSERT_TRUE(list.IsKindOf(krMultiList::ClassId));
    const krPanel& panel = static_cast<krMultiList&>(list).panel;
    console->Update(0.1f);
    ASSERT_EQ(panel.children.size(), 300u);
    // The echo is followed by what the frame printed since.
    bool echoed = false;
    for (const auto& line : panel.children)
        echoed = echoed || static_cast<const krTextButton&>(*line).GetShownText().View() == u"fps(\"1\")";
    EXPECT_TRUE(echoed);
    // The newest lines are in view.
    EXPECT_TRUE(panel.hasScrollBar);
    EXPECT_FLOAT_EQ(panel.scrollBar.scroll[1], panel.scrollBar.MaxScroll());
}

// The input line edits through the text field on top of the console's stack
// and submits with Enter.
TEST_F(GUIConsoleTest, EnterSubmitsTheTypedLineThroughTheField)
{
    rig.engine.SetConsoleEnabled(true);
    console->Enter();
    console->Leave();
    console->Enter();
    ASSERT_EQ(console->GetMenu()->stack.back(), &console->GetInput().GetStackEntry());
    for (char16_t c : std::u16string_view(u"fps 1"))
        rig.input.device.ProcessChar(c);
    rig.input.Press(KRK_RETURN);
    rig.input.Release(KRK_RETURN);
    rig.Frames(1);
    EXPECT_EQ(rig.runner.lines.back(), "fps(\"1\")");
    EXPECT_TRUE(console->GetInput().GetText().IsEmpty());
    console->Leave();
    EXPECT_EQ(console->GetMenu()->stack.size(), 1u) << "the line leaves the stack";
}

TEST_F(GUIConsoleTest, DeletingTheConsoleLeavesNothingBehind)
{
    console->Enter();
    console->Leave();
    console->Enter();
    EXPECT_TRUE(console->GetInput().GetTextListener().registered);
    rig.engine.ReleaseDevices();
    // A line left on the device's list would be typed into after its deletion.
    rig.input.device.ProcessChar(u'x');
    EXPECT_EQ(FindMenuFunc(ComputeClassId("krConsoleLines")), nullptr);
    EXPECT_EQ(FindMenuFunc(ComputeClassId("krConsoleInput")), nullptr);
    krConsoleHub::Global()->Print(0, krString(u"after the console"));
}

TEST_F(WindowlessGUIConsoleTest, ShowsAndHidesWithoutAnInputDevice)
{
    console->Enter();
    console->Leave();
    console->Enter();
    console->ProcessInput(0.1f);
    console->Update(0.5f);
    console->Render();
    EXPECT_TRUE(console->IsShown());
    EXPECT_FLOAT_EQ(console->GetFade(), 0.5f);
}

} // namespace
