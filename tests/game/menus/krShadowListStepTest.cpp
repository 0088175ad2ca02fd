// The demo's options screen as written: its shadow list's arrow buttons and a
// script's selection request step the list, the option takes the entry and
// the video preset turns custom.
#include "engine/app/commands/krAppCommandsTables.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krImageButton.h"
#include "engine/menu/krListUpdaterSelections.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuMessages.h"
#include "engine/menu/krMultiList.h"
#include "engine/menuscript/krMenuFunctions.h"
#include "game/menus/krLoadOptions.h"
#include "tests/game/menus/krMenuTestInput.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krSourceRoot.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Reads a file from the source tree's demo/data folder in binary and returns its whole contents.
std::string DemoText(const std::string& relative)
{
    std::stringstream bytes;
    bytes << std::ifstream(krSourcePath("demo/data/" + relative), std::ios::binary).rdbuf();
    return bytes.str();
}

// Loads the demo's real Options screen with a live Lua host and finds its two multi-lists and two
// image buttons.
class DemoShadowList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Pending list selections live in a shared table; clearing it keeps requests from earlier
        // tests out.
        ListUpdaterSelections().clear();
        RegisterMenuFunctions(host);
        RegisterScriptCommands(host, GetAppVariableCommands());
        // The global script host is swapped for this fixture's host and put back in TearDown.
        previousHost_ = scriptHost;
        scriptHost = &host;
        // The demo script's functions the screen calls, as no-ops.
        host.RunString(0,
                       krString(u"function DemoMenuStepDone() end function DemoMenuStep() return false end"));
        // Options are loaded before the menu template is read, and the preset files are put in
        // place before the template needs them.
        LoadOptions();
        files.Put(u"Menu\\Options.krMenu", DemoText("Menu/Options.krMenu"));
        // Makes VideoPreset-1.cfg to VideoPreset2.cfg in memory from the demo's files of the same
        // names.
        for (const char* preset : {"-1", "0", "1", "2"})
            files.Put(u"Misc\\VideoPreset" + std::u16string(krString::FromUtf8(preset).View()) + u".cfg",
                      DemoText(std::string("Misc/VideoPreset") + preset + ".cfg"));
        // The demo's start values.
        krVariables.Set(krString(u"VideoPreset"), krString(u"2"));
        krVariables.Set(krString(u"ShadowQuality"), krString(u"2"));
        screen = ReadMenuTemplate(krString(u"Menu\\Options.krMenu"));
        ASSERT_NE(screen, nullptr);
        // Only the screen's direct children are searched; the image buttons are taken in file
        // order as back, then forward.
        for (const auto& child : screen->children)
        {
            if (child->IsKindOf(krMultiList::ClassId) && (child->GetIntName().EqualsW(u"VideoPreset") ||
                                                          child->GetIntName().EqualsW(u"ShadowQuality")))
                lists.push_back(child.get());
            if (child->IsKindOf(krImageButton::ClassId)) arrows.push_back(child.get());
        }
        ASSERT_EQ(lists.size(), 2u);
        ASSERT_EQ(arrows.size(), 2u) << "back and forward";
        // A first update, so both lists start from the start values.
        UpdateLists();
    }
    void TearDown() override
    {
        // The screen is destroyed before the selections are cleared and the previous host is
        // restored.
        screen.reset();
        ListUpdaterSelections().clear();
        scriptHost = previousHost_;
    }

    // The lists' updates of the frame, in file order.
    void UpdateLists()
    {
        krGameMenuUpdateData record;
        record.stack = &stack;
        for (krGameMenuItem* list : lists)
            krSendMessage<krGameMenuUpdate>(*list, record);
    }
    void Click(krGameMenuItem& button)
    {
        krMenuCallData click;
        click.stack = &stack;
        krSendMessage<krMenuClicked>(button, click);
    }
    std::u16string Variable(const char16_t* name)
    {
        return std::u16string(krVariables.Get(name).GetValue().View());
    }

    SavedVariables saved;
    MenuTestVideo video;
    MemoryFileSystem files;
    // The host is given size_t(4) << 20, that is 4194304.
    krLuaHost host{size_t(4) << 20};
    krMenuElementStack stack;
    std::unique_ptr<krGameMenuItem> screen;
    std::vector<krGameMenuItem*> lists;
    std::vector<krGameMenuItem*> arrows;

private:
    krLuaHost* previousHost_ = nullptr;
};

TEST_F(DemoShadowList, ArrowsStepTheListAndStopAtItsEnds)
{
    EXPECT_EQ(Variable(u"ShadowQuality"), u"2");
    struct Step
    {
        size_t arrow; // 0 back, 1 forward
        const char16_t* shadows;
    };
    // Starting from 2: back gives 1, then 0, then stays at 0; forward gives 1, then 2, then stays
    // at 2.
    const Step steps[] = {{0, u"1"}, {0, u"0"}, {0, u"0"}, {1, u"1"}, {1, u"2"}, {1, u"2"}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(&step - steps);
        Click(*arrows[step.arrow]);
        UpdateLists();
        UpdateLists(); // the preset list hears of the custom preset
        EXPECT_EQ(Variable(u"ShadowQuality"), step.shadows);
        EXPECT_EQ(Variable(u"VideoPreset"), u"-1");
    }
}

TEST_F(DemoShadowList, AScriptRequestMovesTheList)
{
    // Asks for index 1 of the ShadowQuality list; two updates let the list take it and the preset
    // list notice the change.
    RequestListSelection(krString(u"ShadowQuality"), 1);
    UpdateLists();
    UpdateLists();
    EXPECT_EQ(Variable(u"ShadowQuality"), u"1");
    EXPECT_EQ(Variable(u"VideoPreset"), u"-1");
}

} // namespace
