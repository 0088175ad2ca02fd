#include "engine/app/commands/krAppCommandsMenus.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/menu/krMenuFileStandIn.h"
#include "engine/menu/krMenuMessages.h"
#include "engine/menu/krMenuStackStandIn.h"
#include "engine/menu/krMenuStandIn.h"
#include "engine/menu/krMenuWidgetsStandIn.h"
#include "platform/os/WorkingFolder.h"
#include "tests/engine/app/commands/krAppCommandsTestFixture.h"
#include "tests/platform/os/FileTestFolder.h"
#include "tools/krx/KrxWriter.h"

#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

// A dialog that notes the menu messages it receives; it may ask for the shown
// elements to be deactivated.
class NotingElement : public krButton
{
    KR_CLASS(NotingElement, krButton)
public:
    static void DeclareMessages(krMessageDeclarer<NotingElement>& messages)
    {
        messages.Handle<krMenuSwitchMessage, &NotingElement::OnSwitch>();
    }
    void OnSwitch(krMenuSwitchData* data)
    {
        log->push_back(tag + " switch");
        if (overlaps) ++data->overlapCount;
    }
    void OnDeactivate(krMenuDeactivateData* data) override
    {
        log->push_back(tag + " deactivate");
        EXPECT_EQ(data->item, this);
    }

    Log* log = nullptr;
    std::string tag;
    bool overlaps = false;
};

class AppMenusTest : public AppCommandsTest
{
protected:
    ~AppMenusTest() override
    {
        settings.currentMenu.reset();
        ClearMenuFilesStandIn();
    }

    // A menu file of dialogs named by tags; a tag ending with '!' overlaps what is shown.
    void DefineMenu(const char16_t* fileName, std::vector<std::string> tags)
    {
        DefineMenuFileStandIn(krString(fileName),
                              [this, fileName, tags]
                              {
                                  krMenuItemList elements;
                                  for (const std::string& tag : tags)
                                  {
                                      auto element = std::make_unique<NotingElement>();
                                      element->log = &log;
                                      element->overlaps = tag.back() == '!';
                                      element->tag = element->overlaps ? tag.substr(0, tag.size() - 1) : tag;
                                      element->x = float(tag.size());
                                      element->attributes.Set(krString(kMenuFileAttributeStandIn),
                                                              krString::Format(u"Menu\\%ls", fileName));
                                      elements.push_back(std::move(element));
                                  }
                                  return elements;
                              });
    }

    // The tags of the elements shown, bottom first.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> tags;
        for (krGameMenuItem* element : settings.currentMenu->elementStack)
            tags.push_back(static_cast<NotingElement*>(element)->tag);
        return tags;
    }

    Log log;
};

TEST_F(AppMenusTest, CreateMenuAddsTheSuffixOnlyWhenMissing)
{
    DefineMenu(u"Main.krMenu", {"root"});
    host.RunUtf8(0, "createmenu('Main')");
    ASSERT_NE(settings.currentMenu, nullptr);
    EXPECT_TRUE(settings.currentMenu->GetFileName().EqualsW(u"Main.krMenu"));
    EXPECT_TRUE(settings.currentMenu->enabled);
    ASSERT_NE(settings.currentMenu->GetRootPanel(), nullptr);
    const krHandle first = settings.currentMenu->GetHandle();

    host.RunUtf8(0, "createmenu('main.KRMENU') menuenabled(0)");
    EXPECT_EQ(krMenu::FromHandle(first), nullptr); // the earlier menu is gone
    EXPECT_TRUE(settings.currentMenu->GetFileName().EqualsW(u"main.KRMENU"));
    EXPECT_NE(settings.currentMenu->GetRootPanel(), nullptr);
    EXPECT_FALSE(settings.currentMenu->enabled);
    host.RunUtf8(0, "menuenabled(2)");
    EXPECT_TRUE(settings.currentMenu->enabled);
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(AppMenusTest, WithoutAMenuTheStackCommandsDoNothing)
{
    DefineMenu(u"Dialog.krMenu", {"a"});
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
    host.RunUtf8(0, "createmenu('Main') item = pushmenu('First') x = item:getpos()");
    EXPECT_EQ(GlobalText("x"), "1"); // the result is the first element read
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "bb"}));
    EXPECT_EQ(log, (Log{"a switch", "bb switch"}));

    log.clear();
    host.RunUtf8(0, "pushmenu('Second') pushmenu('Over')");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "bb", "ccc", "d", "e"}));
    EXPECT_EQ(log,
              (Log{"ccc switch", "d switch", "e switch", "a deactivate", "bb deactivate", "ccc deactivate"}));

    // The suffix is always added.
    log.clear();
    host.RunUtf8(0, "item = pushmenu('Second.krMenu') x = item:getpos()");
    EXPECT_EQ(GlobalText("x"), "0");
    EXPECT_EQ(Shown().size(), 5u);
    EXPECT_TRUE(log.empty());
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
    host.RunUtf8(0, "popmenu(5)"); // a number counts as a name
    EXPECT_EQ(Shown(), (std::vector<std::string>{"opt1", "opt2"}));
    host.RunUtf8(0, "popmenu('Options')");
    EXPECT_TRUE(Shown().empty());
    host.RunUtf8(0, "popmenu() popmenu('Options')");
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(AppMenusTest, ClearingTheStackKeepsTheElements)
{
    DefineMenu(u"Main.krMenu", {});
    DefineMenu(u"Options.krMenu", {"opt1", "opt2"});
    for (const char* clear : {"clearmenustack()", "ClearMenuStack()"})
    {
        host.RunUtf8(0, "createmenu('Main') pushmenu('Options')");
        const krHandle element = krGameMenuItem::HandleOf(settings.currentMenu->elementStack.front());
        host.RunUtf8(0, clear);
        EXPECT_TRUE(settings.currentMenu->elementStack.empty()) << clear;
        EXPECT_NE(krGameMenuItem::FromHandle(element), nullptr) << clear;
    }
}

// The menu's archive is there while the menu is built, and only the archive
// mounted for it goes afterwards, whatever the menu mounted meanwhile.
TEST_F(AppMenusTest, TheMenuArchiveIsMountedWhileTheMenuIsBuilt)
{
    FileTestFolder folder;
    std::string error;
    const auto archive = krx::Pack({{"Menu\\Probe.txt", {'o', 'k'}}}, error);
    ASSERT_TRUE(archive) << error;
    folder.Write("KRD/Main.krMenu.KRX", std::string(archive->begin(), archive->end()));
    const std::string oldFolder = os::GetWorkingFolder();
    ASSERT_TRUE(os::SetWorkingFolder(folder.Root().string()));
    krFolderFS workingFolder{krString()};
    krFileSystem::MountLast(&workingFolder);

    krFolderFS mountedByTheMenu{krString(u"elsewhere/")};
    int32_t probeSize = -2;
    DefineMenuFileStandIn(krString(u"Main.krMenu"),
                          [&]
                          {
                              probeSize = OpenFileRead(krString(u"menu\\probe.TXT"))->GetSize();
                              krFileSystem::MountFirst(&mountedByTheMenu);
                              return krMenuItemList();
                          });
    const size_t mounts = krFileSystem::GetMounts().size();
    host.RunUtf8(0, "createmenu('Main')");
    EXPECT_EQ(probeSize, 2);
    EXPECT_EQ(OpenFileRead(krString(u"Menu\\Probe.txt"))->GetSize(), -1);
    // The menu's own mount stays where the menu put it.
    ASSERT_EQ(krFileSystem::GetMounts().size(), mounts + 1);
    EXPECT_EQ(krFileSystem::GetMounts().front(), &mountedByTheMenu);

    // Without an archive nothing is mounted.
    probeSize = -2;
    DefineMenuFileStandIn(krString(u"Other.krMenu"),
                          [&]
                          {
                              probeSize = OpenFileRead(krString(u"Menu\\Probe.txt"))->GetSize();
                              return krMenuItemList();
                          });
    host.RunUtf8(0, "createmenu('Other')");
    EXPECT_EQ(probeSize, -1);
    os::SetWorkingFolder(oldFolder);
}

} // namespace
