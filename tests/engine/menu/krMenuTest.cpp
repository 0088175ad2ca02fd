/*
 * Tests krMenu against fixture menus in an in-memory file system, with a test video device and a
 * mouse the test places. A spy registered under the function name krLuaFunc hears clicks and
 * updates, so the tests check what the menu sends. They cover click hit-testing and its guards,
 * retiring a menu from inside its own input, and frame and time counts in updates. They also cover
 * a menu without a video device, cached dialogs shared between menus, and panel alignment against
 * the virtual screen.
 */
#include "engine/menu/krMenu.h"
#include "engine/core/config/krVariables.h"
#include "engine/menu/krDialog.h"
#include "engine/menu/krMenuContainerInput.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krTextButton.h"
#include "engine/runtime/krEngine.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krHeldKeysInput.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/menu/MenuFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// A mouse the test places, whose first button it presses for one frame.
class MenuTestMouse : public HeldKeysInput
{
public:
    // Only the code stored in pressed counts as pressed; -1 presses nothing.
    bool WasPressed(int32_t code) override { return pressed == code; }
    krCursorPosition GetCursorPosition(int32_t) override { return position; }
    bool IsCursorInWindow(int32_t) override { return true; }
    krCursorPosition position;
    int32_t pressed = -1;
};

// Hears what menu items send their functions.
class MenuFuncSpy : public krMessageReceiver
{
    KR_CLASS(MenuFuncSpy, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<MenuFuncSpy>& messages)
    {
        messages.Handle<krMenuClicked, &MenuFuncSpy::OnClicked>();
        messages.Handle<krGameMenuUpdate, &MenuFuncSpy::OnUpdate>();
    }
    // Records the item and its Command text unformatted, then runs onClick, so a test can act
    // while the menu is still inside its input.
    void OnClicked(krMenuClickedData* record)
    {
        clicks.push_back(record->item);
        commands.emplace_back(record->properties.Get(u"Command").GetValue().View());
        if (onClick) onClick();
    }
    std::function<void()> onClick;
    void OnUpdate(const krGameMenuUpdateData& record) { updates.push_back(record); }
    std::vector<krGameMenuItem*> clicks;
    std::vector<std::u16string> commands;
    std::vector<krGameMenuUpdateData> updates;
};

class MenuTest : public ::testing::Test
{
protected:
    // Spied.krMenu's Update names krLuaFunc, so the spy hears that dialog's updates.
    MenuTest()
    {
        for (const menufix::MenuFile& file : menufix::kFiles)
            files.Put(u"Menu\\" + std::u16string(file.name), std::string(file.text));
        files.Put(u"Menu\\Spied.krMenu", "<krDialog><Update Func=\"krLuaFunc\"/></krDialog>");
        krEngine::Global().Init(MakeTestVideo(), nullptr, &mouse);
        RegisterMenuFuncAs(&spy, krString(u"krLuaFunc"));
    }
    // LevelLoadPending is reset so that one test's pending level cannot block the next test's
    // input.
    ~MenuTest() override
    {
        UnregisterMenuFuncByName(krString(u"krLuaFunc"));
        krEngine::Global().ReleaseDevices();
        ClearMenuCache();
        LevelLoadPending = 0;
    }

    MemoryFileSystem files;
    MenuTestMouse mouse;
    MenuFuncSpy spy;
    ConsoleCapture console;
};

TEST_F(MenuTest, AClickOnTheTestMenuReachesTheClickFunction)
{
    krMenu menu(krString(u"Test.krMenu"), true, true);
    menu.enabled = true;
    auto* title = dynamic_cast<krTextButton*>(krGameMenuItem::FindByIntName(krString(u"Title")));
    ASSERT_NE(title, nullptr);
    menu.Update(0.1f, 0);
    title->textSize = {100.0f, 20.0f}; // what a font would measure; laid out at the next update
    menu.Update(0.1f, 0);
    // With a text 100 wide the title starts at x 350, so the press at 349 misses and the one at
    // 412 hits.
    EXPECT_EQ(title->GetRect(1).left, 350.0f);

    mouse.position = {349, 30};
    mouse.pressed = kMenuClickKey;
    menu.ProcessInput();
    EXPECT_TRUE(spy.clicks.empty()) << "left of the text";
    mouse.position = {412, 30};
    menu.ProcessInput();
    ASSERT_EQ(spy.clicks, std::vector<krGameMenuItem*>{title});
    EXPECT_EQ(spy.commands[0], u"print('clicked %ls')") << "shown as written, never formatted";

    // Neither an inactive menu nor a pending level load takes input, so the click count stays at
    // one.
    menu.active = false;
    menu.ProcessInput();
    LevelLoadPending = 1;
    menu.active = true;
    menu.ProcessInput();
    EXPECT_EQ(spy.clicks.size(), 1u) << "inactive or waiting for a level: no input";
}

// A click whose command replaces the menu: the menu goes once its input is over.
TEST_F(MenuTest, AMenuRetiredDuringItsOwnInputGoesWhenTheInputEnds)
{
    auto menu = std::make_unique<krMenu>(krString(u"Test.krMenu"), true, false);
    krMenu* running = menu.get();
    const krHandle handle = menu->GetHandle();
    auto* title = static_cast<krTextButton*>(krGameMenuItem::FindByIntName(krString(u"Title")));
    running->Update(0.1f, 0);
    title->textSize = {100.0f, 20.0f};
    running->Update(0.1f, 0);
    bool aliveInside = false;
    // Retiring the menu inside its own click keeps it findable by handle until ProcessInput
    // returns.
    spy.onClick = [&]
    {
        RetireMenu(std::move(menu));
        aliveInside = krMenu::FromHandle(handle) != nullptr;
    };
    mouse.position = {400, 30};
    mouse.pressed = kMenuClickKey;
    running->ProcessInput();
    EXPECT_TRUE(aliveInside);
    EXPECT_EQ(krMenu::FromHandle(handle), nullptr);
}

TEST_F(MenuTest, UpdatesCountFramesAndStartTheModalCountFromTheActiveState)
{
    krVariables.Set(krString(u"VirtualRTx"), krString(u"640"));
    krMenu menu(krString(u"Spied.krMenu"), false, false);
    // Changed after construction, so the menu keeps 640.
    krVariables.Set(krString(u"VirtualRTx"), krString(u"1024"));
    EXPECT_EQ(menu.GetVirtualWidth(), 640) << "read once, when the menu is made";
    EXPECT_EQ(menu.GetVirtualHeight(), 600);
    krVariables.Set(krString(u"VirtualRTx"), krString(u"800"));
    ASSERT_EQ(menu.stack, krMenuElementStack{menu.GetRoot()});
    EXPECT_FALSE(menu.enabled);
    EXPECT_TRUE(menu.active);

    // With a time factor of 0.5, the update given 0.5 reports dt 1.0, the time divided by the
    // factor. The second argument 1 is the console's flag, which hides the root dialog.
    krEngine::Global().SetTimeFactor(0.5f);
    menu.Update(0.5f, 1);
    EXPECT_TRUE(menu.GetRoot()->active);
    EXPECT_EQ(static_cast<krDialog*>(menu.GetRoot())->visibility, 0.0f) << "the console's flag hides";
    // The second update runs while the menu is inactive and reports modalCount 1.
    menu.active = false;
    menu.Update(0.25f, 0);
    ASSERT_EQ(spy.updates.size(), 2u);
    EXPECT_EQ(spy.updates[0].frame, 0u);
    EXPECT_EQ(spy.updates[0].dt, 1.0f) << "over the slow motion";
    EXPECT_EQ(spy.updates[0].overlapCount, 1);
    EXPECT_EQ(spy.updates[1].frame, 1u);
    EXPECT_EQ(spy.updates[1].modalCount, 1);
    EXPECT_FALSE(menu.GetRoot()->active) << "an inactive menu deactivates its dialogs";
    krEngine::Global().SetTimeFactor(1.0f);

    // With an empty stack the frame counter still goes to 3, but no update reaches the spy.
    menu.ClearStack();
    menu.Update(0.25f, 0);
    EXPECT_EQ(menu.GetFrameCounter(), 3u) << "counted with an empty stack too";
    EXPECT_EQ(spy.updates.size(), 2u);
    const float origin[2] = {0.0f, 0.0f};
    menu.Render(origin); // returns before it takes a buffer
}

TEST_F(MenuTest, AMenuWithoutAVideoDeviceReadsNothing)
{
    // Without a video device the menu opens no file, has no root and counts no frames.
    krEngine::Global().ReleaseDevices();
    krMenu menu(krString(u"Test.krMenu"), true, false);
    EXPECT_EQ(menu.GetRoot(), nullptr);
    EXPECT_EQ(files.Opens(u"Menu\\Test.krMenu"), 0);
    menu.Update(0.1f, 0);
    menu.ProcessInput();
    EXPECT_EQ(menu.GetFrameCounter(), 0u);
}

// Two menus share a cached dialog: the one deleted first leaves it to the other.
TEST_F(MenuTest, DialogsGoWithTheirLastHolderAndTheirFilesLeaveTheCache)
{
    auto first = std::make_unique<krMenu>(krString(u"Two.krMenu"), true, false);
    auto second = std::make_unique<krMenu>(krString(u"Two.krMenu"), true, false);
    ASSERT_EQ(first->GetRoot(), second->GetRoot());
    // Pushing the dialog that is already on the stack is refused with one warning and leaves one
    // entry.
    EXPECT_FALSE(second->PushDialog(PreloadMenuFile(krString(u"Two.krMenu"), true, nullptr)));
    EXPECT_EQ(console.Count(u"Menu: Menu\\Two.krMenu is already on the stack"), 1);
    EXPECT_EQ(second->stack.size(), 1u);

    // A weak_ptr watches the shared dialog. Deleting the first menu leaves it alive but takes its
    // file out of the cache, so the next preload builds a new item; deleting the second menu frees
    // it.
    const std::weak_ptr<krGameMenuItem> shared = PreloadMenuFile(krString(u"Two.krMenu"), true, nullptr);
    first.reset();
    EXPECT_FALSE(shared.expired());
    EXPECT_NE(PreloadMenuFile(krString(u"Two.krMenu"), true, nullptr).get(), second->GetRoot())
        << "the file left the cache: the next read is new";
    second.reset();
    EXPECT_TRUE(shared.expired());

    krMenu lonely(krString(u"TopButton.krMenu"), false, false);
    ASSERT_NE(lonely.GetRoot(), nullptr);
    // TopButton.krMenu's root is not a dialog, so retiring a menu of it logs the createlist error
    // once.
    RetireMenu(std::make_unique<krMenu>(krString(u"TopButton.krMenu"), false, false));
    EXPECT_EQ(console.Count(u"ERROR: Non-dialog item found on createlist"), 1);
}

// Input and drawing place a panel-aligned item alike, by the menu's screen.
TEST_F(MenuTest, PanelAlignmentTakesTheVirtualSizeWhateverTheBackBuffer)
{
    // The back buffer is 1920 by 1080, yet x Center and y Max move the button by 400 and 600,
    // figures taken from the virtual screen.
    krVideo* video = krEngine::Global().GetVideo();
    video->Width = 1920;
    video->Height = 1080;
    const char* alignment[] = {"x", "Center", "y", "Max", nullptr};
    krTextButton button;
    button.ReadProperty(nullptr, "PanelAlign", alignment);
    button.RefreshText();
    EXPECT_EQ(button.GetRect(1).left, button.GetRect(0).left + 400.0f);
    EXPECT_EQ(button.GetRect(1).top, button.GetRect(0).top + 600.0f);
    // A krPanel reads PanelAlign, but its rect stays at the origin.
    krPanel panel;
    panel.ReadProperty(nullptr, "PanelAlign", alignment);
    EXPECT_EQ(panel.GetRect(1).left, 0.0f) << "a panel stays where it is";
    EXPECT_EQ(panel.GetRect(1).top, 0.0f);
}

} // namespace
