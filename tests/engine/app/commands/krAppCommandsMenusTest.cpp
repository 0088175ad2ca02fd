/*
 * Tests the menu script commands createmenu, pushmenu, popmenu, clearmenustack and menuenabled,
 * along with pending popups and menu archives. The fixture writes menu files into an in-memory
 * file system. Each dialog there is tagged and carries a Deactivate entry served by
 * NotingMenuFunc, so tests can read the shown stack by tag and the deactivations in order. The
 * engine gets a script texture video device for the fixture's life. Teardown drops the current
 * menu before clearing the cache, unregistering the function and releasing devices.
 */
#include "engine/app/commands/krAppCommandsMenus.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuMessages.h"
#include "engine/menu/krPanel.h"
#include "engine/menu/krPendingPopups.h"
#include "platform/os/WorkingFolder.h"
#include "tests/engine/app/commands/krAppCommandsTestFixture.h"
#include "tests/engine/app/scripttypes/krScriptTextureVideo.h"
#include "tests/platform/os/FileTestFolder.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/krx/KrxWriter.h"

#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

// Notes the deactivations it serves by the "Tag" of the entry.
class NotingMenuFunc : public krMessageReceiver
{
    KR_CLASS(NotingMenuFunc, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<NotingMenuFunc>& messages)
    {
        messages.Handle<krMenuDeactivate, &NotingMenuFunc::OnDeactivate>();
    }
    // Logs the Tag property of the Deactivate entry that triggered it, so the log reads in
    // deactivation order.
    void OnDeactivate(krMenuDeactivateData* data)
    {
        log.push_back(data->properties.Get(u"Tag").GetValue().ToUtf8() + " deactivate");
    }
    Log log;
};

class AppMenusTest : public AppCommandsTest
{
protected:
    AppMenusTest()
    {
        // The menus are built against this device, and the destructor releases it only after the
        // menu is gone.
        krEngine::Global().Init(std::make_unique<ScriptTextureVideo>(), nullptr, nullptr);
        RegisterMenuFunc(&noting);
    }
    ~AppMenusTest() override
    {
        // Dropped first, before the cache, the menu function and the devices it was built with go.
        settings.currentMenu.reset();
        ClearMenuCache();
        UnregisterMenuFunc(&noting);
        krEngine::Global().ReleaseDevices();
    }

    // A menu file of dialogs named by tags, each at x = its tag's length; a tag
    // ending with '!' overlaps what is shown.
    void DefineMenu(const char16_t* fileName, std::vector<std::string> tags)
    {
        std::string text = "<Menu>";
        for (std::string tag : tags)
        {
            // length is taken before the '!' is dropped, so "d!" gives tag "d" at x = 2.
            const bool overlaps = tag.back() == '!';
            const size_t length = tag.size();
            if (overlaps) tag.pop_back();
            text += "<krDialog><Ref IntName=\"" + tag + "\"/><Pos x=\"" + std::to_string(length) + "\"/>" +
                    "<Deactivate Tag=\"" + tag + "\" Func=\"NotingMenuFunc\"/>" +
                    (overlaps ? "<Overlapping/>" : "") + "</krDialog>";
        }
        files.Put(u"Menu\\" + std::u16string(fileName), text + "</Menu>");
    }

    // The tags of the elements shown, bottom first.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> tags;
        // Needs a current menu; each caller creates one first.
        for (krGameMenuItem* element : settings.currentMenu->stack)
            tags.push_back(element->GetIntName().ToUtf8());
        return tags;
    }

    MemoryFileSystem files;
    NotingMenuFunc noting;
    Log& log = noting.log;
};

TEST_F(AppMenusTest, CreateMenuAddsTheSuffixOnlyWhenMissing)
{
    DefineMenu(u"Main.krMenu", {"root"});
    // Both files differ only in case, and the in-memory file system keeps them apart, so each
    // createmenu below opens its own.
    DefineMenu(u"main.KRMENU", {"root"}); // the test's files tell letter case apart
    // 'Main' has no suffix, so ".krMenu" is added.
    host.RunUtf8(0, "createmenu('Main')");
    ASSERT_NE(settings.currentMenu, nullptr);
    EXPECT_TRUE(settings.currentMenu->GetName().EqualsW(u"Main.krMenu"));
    EXPECT_TRUE(settings.currentMenu->enabled);
    ASSERT_NE(settings.currentMenu->GetRoot(), nullptr);
    const krHandle first = settings.currentMenu->GetHandle();

    // The name already ends with the suffix in another case, so nothing is added. menuenabled(0)
    // disables, and a nonzero value such as 2 enables.
    host.RunUtf8(0, "createmenu('main.KRMENU') menuenabled(0)");
    // Creating a menu destroys the previous one, so its handle no longer resolves.
    EXPECT_EQ(krMenu::FromHandle(first), nullptr); // the earlier menu is gone
    EXPECT_TRUE(settings.currentMenu->GetName().EqualsW(u"main.KRMENU"));
    EXPECT_NE(settings.currentMenu->GetRoot(), nullptr);
    EXPECT_FALSE(settings.currentMenu->enabled);
    host.RunUtf8(0, "menuenabled(2)");
    EXPECT_TRUE(settings.currentMenu->enabled);
}

TEST_F(AppMenusTest, WithoutAMenuTheStackCommandsDoNothing)
{
    DefineMenu(u"Dialog.krMenu", {"a"});
    // With no menu created, every stack command is silent and pushmenu's result still answers
    // getpos with 0.
    host.RunUtf8(
        0, "item = pushmenu('Dialog') x, y = item:getpos() popmenu() popmenu('Dialog') clearmenustack() "
           "menuenabled(1)");
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(GlobalText("x"), "0");
    EXPECT_TRUE(log.empty());
}

TEST_F(AppMenusTest, PushMenuStacksTheElementsAndDeactivatesTheShownOnesWhenAsked)
{
    DefineMenu(u"Main.krMenu", {});
    DefineMenu(u"First.krMenu", {"a", "bb"});
    DefineMenu(u"Second.krMenu", {"ccc"});
    DefineMenu(u"Over.krMenu", {"d!", "e"});
    // pushmenu returns its file's first element, "a", whose x is its tag length, 1.
    host.RunUtf8(0, "createmenu('Main') item = pushmenu('First') x = item:getpos()");
    EXPECT_EQ(GlobalText("x"), "1"); // the result is the first element read
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "bb"}));

    host.RunUtf8(0, "pushmenu('Second')");
    // An update activates every dialog shown (the empty main menu sends none).
    krGameMenuUpdateData update;
    update.stack = &settings.currentMenu->stack;
    // Sent to the top element with the whole stack, this marks the shown dialogs active. No
    // deactivation is logged yet.
    krSendMessage<krGameMenuUpdate>(*update.stack->back(), update);
    EXPECT_TRUE(log.empty());
    // "d!" overlaps, so pushing Over deactivates everything shown beneath it (a, bb and ccc) in
    // stack order. e is pushed along with it.
    host.RunUtf8(0, "pushmenu('Over')");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "bb", "ccc", "d", "e"}));
    EXPECT_EQ(log, (Log{"a deactivate", "bb deactivate", "ccc deactivate"}));

    // The suffix is always added.
    log.clear();
    // 'Second.krMenu' becomes 'Second.krMenu.krMenu', which is not defined, so nothing is pushed
    // and getpos answers 0.
    host.RunUtf8(0, "item = pushmenu('Second.krMenu') x = item:getpos()");
    EXPECT_EQ(GlobalText("x"), "0");
    EXPECT_EQ(Shown().size(), 5u);
    EXPECT_TRUE(log.empty());
}

// A file pushed again comes to the top: its elements are taken off first, not
// left where they were.
TEST_F(AppMenusTest, PushingAShownFileAgainBringsItsElementsToTheTop)
{
    DefineMenu(u"Main.krMenu", {});
    DefineMenu(u"First.krMenu", {"a", "bb"});
    DefineMenu(u"Second.krMenu", {"ccc"});
    host.RunUtf8(0, "createmenu('Main') pushmenu('First') pushmenu('Second')");
    TakeLines();
    // First's a and bb are taken out and pushed again above ccc, with no warning about already
    // being on the stack.
    host.RunUtf8(0, "pushmenu('First')");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ccc", "a", "bb"}));
    for (const std::u16string& line : TakeLines())
        EXPECT_EQ(line.find(u"already on the stack"), std::u16string::npos) << krString(line).ToUtf8();
    // popmenu() removes only the top element, bb.
    host.RunUtf8(0, "popmenu()");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ccc", "a"}));
}

// Each push consumes the first pair naming its menu; a popup that asks for its
// own menu again, or a file that cannot be read, still ends; at most
// kPendingPopupLimit wait.
TEST_F(AppMenusTest, AQueuedPopupOpensRightAfterItsMenuOnce)
{
    DefineMenu(u"Main.krMenu", {});
    DefineMenu(u"First.krMenu", {"a"});
    DefineMenu(u"Confirm.krMenu", {"cc"});
    DefineMenu(u"Again.krMenu", {"ddd"});
    // Pair names are matched without regard to case, so this first pair fires for First.krMenu.
    AddPendingPopup(krString(u"first.krMenu"), krString(u"Confirm.krMenu"));
    AddPendingPopup(krString(u"First.krMenu"), krString(u"Again.krMenu"));
    AddPendingPopup(krString(u"Again.krMenu"), krString(u"Again.krMenu"));
    AddPendingPopup(krString(u"Missing.krMenu"), krString(u"Confirm.krMenu"));
    // Pushing First consumes the first pair and opens Confirm, giving a, cc.
    host.RunUtf8(0, "createmenu('Main') pushmenu('First')");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "cc"}));
    // The next push of First consumes the First to Again pair. Again's own pair is consumed once,
    // bringing ddd up again and then stopping: cc, a, ddd.
    host.RunUtf8(0, "pushmenu('First')");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"cc", "a", "ddd"}));
    // No pairs for First remain, so a just moves to the top. Missing cannot be read, yet its pair
    // is still consumed, and Confirm moves cc to the top.
    host.RunUtf8(0, "pushmenu('First') pushmenu('Missing')");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ddd", "a", "cc"}));
    EXPECT_TRUE(PendingPopupList().empty());

    ConsoleCapture console;
    // Three more than the limit are added: the extra three are dropped, each with a "too many
    // popups" line.
    for (size_t i = 0; i < kPendingPopupLimit + 3; ++i)
        AddPendingPopup(krString(u"Never.krMenu"), krString(u"First.krMenu"));
    EXPECT_EQ(PendingPopupList().size(), kPendingPopupLimit);
    EXPECT_EQ(console.Count(u"too many popups"), 3);
    // The pending list is shared, so it is emptied for later tests.
    ClearPendingPopups();
}

TEST_F(AppMenusTest, PopMenuTakesTheTopOrTheElementsOfANamedFile)
{
    DefineMenu(u"Main.krMenu", {});
    DefineMenu(u"Options.krMenu", {"opt1", "opt2"});
    DefineMenu(u"5.krMenu", {"five"});
    DefineMenu(u"Top.krMenu", {"top"});
    host.RunUtf8(0, "createmenu('Main') pushmenu('Options') pushmenu(5) pushmenu('Top')");
    ASSERT_EQ(Shown(), (std::vector<std::string>{"opt1", "opt2", "five", "top"}));

    host.RunUtf8(0, "popmenu()");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"opt1", "opt2", "five"}));
    // The number 5 is read as the name "5", so 5.krMenu's element goes.
    host.RunUtf8(0, "popmenu(5)"); // a number counts as a name
    EXPECT_EQ(Shown(), (std::vector<std::string>{"opt1", "opt2"}));
    host.RunUtf8(0, "popmenu('Options')");
    EXPECT_TRUE(Shown().empty());
    // On an empty stack, both forms of popmenu report nothing.
    host.RunUtf8(0, "popmenu() popmenu('Options')");
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(AppMenusTest, ClearingTheStackKeepsTheElements)
{
    DefineMenu(u"Main.krMenu", {});
    DefineMenu(u"Options.krMenu", {"opt1", "opt2"});
    // Both spellings behave alike. Each round creates a fresh menu and pushes again.
    for (const char* clear : {"clearmenustack()", "ClearMenuStack()"})
    {
        host.RunUtf8(0, "createmenu('Main') pushmenu('Options')");
        const krHandle element = krGameMenuItem::HandleOf(settings.currentMenu->stack.front());
        host.RunUtf8(0, clear);
        EXPECT_TRUE(settings.currentMenu->stack.empty()) << clear;
        // The element's handle still resolves: clearing only empties the stack.
        EXPECT_NE(krGameMenuItem::FromHandle(element), nullptr) << clear;
    }
}

// The menu's archive is there while the menu is built and goes afterwards.
TEST_F(AppMenusTest, TheMenuArchiveIsMountedWhileTheMenuIsBuilt)
{
    FileTestFolder folder;
    std::string error;
    const std::string dialog = "<krDialog><Ref IntName=\"packed\"/></krDialog>";
    // No in-memory file defines Main in this test, so the packed dialog can only come from this
    // archive, placed at KRD/Main.krMenu.KRX.
    const auto archive = krx::Pack({{"Menu\\Main.krMenu", {dialog.begin(), dialog.end()}}}, error);
    ASSERT_TRUE(archive) << error;
    folder.Write("KRD/Main.krMenu.KRX", std::string(archive->begin(), archive->end()));
    const std::string oldFolder = os::GetWorkingFolder();
    ASSERT_TRUE(os::SetWorkingFolder(folder.Root().string()));
    krFolderFS workingFolder{krString()};
    krFileSystem::MountLast(&workingFolder);

    const size_t mounts = krFileSystem::GetMounts().size();
    host.RunUtf8(0, "createmenu('Main')");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"packed"}));
    // After the build, the path no longer finds the packed file and the mount count is back where
    // it was: the archive was mounted only while the menu was built.
    EXPECT_EQ(OpenFileRead(krString(u"Menu\\Main.krMenu"))->GetSize(), -1);
    EXPECT_EQ(krFileSystem::GetMounts().size(), mounts);
    // The menu is dropped and the working folder restored before folder removes its files.
    settings.currentMenu.reset();
    os::SetWorkingFolder(oldFolder);
}

} // namespace
