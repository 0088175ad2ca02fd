// The demo's options screen and video section as written: every function they
// name is one the options register, and every value a video preset sets is an
// entry the section's list of that variable offers.
#include "engine/app/commands/krAppCommandsTables.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFunc.h"
#include "game/menus/krLoadOptions.h"
#include "game/menus/krVideoOptions.h"
#include "tests/game/menus/krMenuTestInput.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krSourceRoot.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The demo's data files, under their names in the data set.
struct DemoVideoFiles
{
    // The constructor reads each listed file from demo/data in the source tree and keeps it twice.
    // The text goes into texts under its slash name, for the tests' regex scans. The same bytes go
    // into files under the backslash form of the name, so "Menu/Options.krMenu" is also stored as
    // "Menu\Options.krMenu". A file that cannot be opened leaves an empty text, and the first test
    // asserts against that.
    DemoVideoFiles()
    {
        for (const char* name :
             {"Menu/Options.krMenu", "Menu/Options_Video.krMenu", "Menu/Options_Video_ModeTemplate.krMenu",
              "Misc/VideoPreset0.cfg", "Misc/VideoPreset1.cfg", "Misc/VideoPreset2.cfg"})
        {
            std::stringstream bytes;
            // Streaming rdbuf() copies the whole file in one step, and the binary mode keeps its
            // bytes, line endings included, as stored.
            bytes << std::ifstream(krSourcePath(std::string("demo/data/") + name), std::ios::binary).rdbuf();
            texts[name] = bytes.str();
            std::string engineName = name;
            // The engine names files with backslashes, as the preset test's RunFile call with
            // "Misc\\VideoPreset%ls.cfg" shows.
            std::replace(engineName.begin(), engineName.end(), '/', '\\');
            files.Put(std::u16string(krString::FromUtf8(engineName.c_str()).View()), texts[name]);
        }
    }
    std::map<std::string, std::string> texts;
    MemoryFileSystem files;
};

// The entries of the section's list bound to the variable.
std::vector<std::u16string> ListEntries(const krGameMenuItem& section, const krString& variable)
{
    // Takes every child whose internal name equals the variable and collects the internal names of
    // its own children, in order. A variable with no such child gives an empty list, which the
    // preset test reads as "no list for this variable".
    std::vector<std::u16string> entries;
    for (const auto& item : section.children)
        if (item->GetIntName().Equals(variable))
            for (const auto& entry : item->children)
                entries.emplace_back(entry->GetIntName().View());
    return entries;
}

TEST(DemoVideoOptions, TheMenusNameRegisteredFunctions)
{
    SavedVariables saved;
    MenuTestVideo video;
    // LoadOptions runs before any lookup, so that the functions the options register can be found
    // by name below.
    LoadOptions();
    const DemoVideoFiles demo;
    for (const auto& [name, text] : demo.texts)
    {
        ASSERT_FALSE(text.empty()) << name;
        // rfind with position 0 is a prefix test. Only the menu files are scanned, while the
        // preset files are only checked for being non-empty.
        if (name.rfind("Menu/", 0) != 0) continue;
        // substr(5) drops "Menu/", so ReadMenuTemplate gets a bare name such as "Options.krMenu".
        EXPECT_NE(ReadMenuTemplate(krString::FromUtf8(name.substr(5).c_str())), nullptr) << name;
        // Captures the value of each Func="..." attribute. A name in kEngineFunctions is skipped,
        // and every other name must resolve through FindMenuFuncByName.
        const std::regex function("Func=\"([^\"]+)\"");
        for (auto match = std::sregex_iterator(text.begin(), text.end(), function);
             match != std::sregex_iterator(); ++match)
        {
            const std::string named = (*match)[1];
            // The engine's own menu functions are registered with the script host.
            static const std::set<std::string> kEngineFunctions = {
                "krPushLinkFunc",   "krPopLinkFunc", "krLuaFunc", "krAutoClick",
                "krRunCommandFunc", "krListUpdater", "krTextKey"};
            if (kEngineFunctions.count(named) != 0) continue;
            EXPECT_NE(FindMenuFuncByName(krString::FromUtf8(named.c_str())), nullptr)
                << name << ": " << named;
        }
    }
}

TEST(DemoVideoOptions, EachPresetSetsValuesTheListsOffer)
{
    SavedVariables saved;
    MenuTestVideo video;
    const DemoVideoFiles demo;
    const std::unique_ptr<krGameMenuItem> section = ReadMenuTemplate(krString(u"Options_Video.krMenu"));
    ASSERT_NE(section, nullptr);
    // The preset list must offer exactly these four entries, in this order.
    EXPECT_EQ(ListEntries(*section, krString(u"VideoPreset")),
              (std::vector<std::u16string>{u"0", u"1", u"2", u"-1"}));
    krLuaHost host{size_t(4) << 20};
    // Registering the app's variable commands lets the var(...) calls in a preset set variables
    // when the host runs the file.
    RegisterScriptCommands(host, GetAppVariableCommands());
    for (const char* preset : {"0", "1", "2"})
    {
        const std::string text = demo.texts.at(std::string("Misc/VideoPreset") + preset + ".cfg");
        // Matches calls such as var("Name", "value"); the value may be empty. Each match counts
        // toward settings, even one skipped for having no list.
        const std::regex setting("var\\(\"(\\w+)\", \"([^\"]*)\"\\)");
        int32_t settings = 0;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), setting);
             match != std::sregex_iterator(); ++match, ++settings)
        {
            const krString variable = krString::FromUtf8(std::string((*match)[1]).c_str());
            const std::vector<std::u16string> offered = ListEntries(*section, variable);
            if (offered.empty()) continue; // a variable the section has no list for
            const std::u16string value(krString::FromUtf8(std::string((*match)[2]).c_str()).View());
            EXPECT_NE(std::find(offered.begin(), offered.end(), value), offered.end())
                << "preset " << preset << ": " << variable.ToUtf8() << " " << krString(value).ToUtf8();
        }
        // Each preset must make at least five var calls, so an unread or emptied file fails here.
        EXPECT_GE(settings, 5) << preset;
        // The presets run in the order 0, 1, 2. A non-empty TextureQuality afterwards shows that
        // the file really ran, beyond the static regex check.
        host.RunFile(krString::Format(u"Misc\\VideoPreset%ls.cfg", krString::FromUtf8(preset)));
        EXPECT_FALSE(krVariables.Get(u"TextureQuality").GetValue().IsEmpty()) << "the preset ran: " << preset;
    }
    // ReflectionQuality ends as "3" only if preset 2, the last one run, set it.
    EXPECT_EQ(krVariables.Get(u"ReflectionQuality").GetValue().View(), u"3") << "the high preset ran last";
}

} // namespace
