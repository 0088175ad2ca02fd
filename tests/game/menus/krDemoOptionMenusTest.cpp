// The demo's hand-written option menus and start values: every function a
// menu names is one the options register, every key button names its slot,
// and every default key is a key of the keyboard's table bound to a slot the
// bindings follow.
#include "engine/devices/input/krInput.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuFile.h"
#include "game/menus/krInputOptions.h"
#include "game/menus/krKeyBindingTable.h"
#include "game/menus/krKeyControl.h"
#include "game/menus/krLanguageFunc.h"
#include "game/menus/krOptionFunctions.h"
#include "tests/game/menus/krMenuTestInput.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krSourceRoot.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace
{

std::string DemoFile(const std::string& relative)
{
    std::stringstream bytes;
    bytes << std::ifstream(krSourcePath("demo/data/" + relative), std::ios::binary).rdbuf();
    return bytes.str();
}

// The first capture of every match.
std::vector<std::string> Captures(const std::string& text, const char* pattern)
{
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto match = std::sregex_iterator(text.begin(), text.end(), expression);
         match != std::sregex_iterator(); ++match)
        found.push_back((*match)[1]);
    return found;
}

// A function name the options register: an option class, a player's device
// list or a key binding. (The options themselves are not loaded here: other
// tests see their first loading.)
bool IsOptionFunctionName(const std::string& name)
{
    static const std::vector<int32_t> classes = {krFXVolume::ClassId,        krMusicVolume::ClassId,
                                                 krMusicPreference::ClassId, krLanguageFunc::ClassId,
                                                 krInputType::ClassId,       krFFLevel::ClassId};
    const int32_t id = ComputeClassId(name.c_str(), name.size());
    return std::find(classes.begin(), classes.end(), id) != classes.end() ||
           std::regex_match(name, std::regex("krInputDevice[0-3]")) ||
           krKeyBinding::Find(krString::FromUtf8(name.c_str())) != nullptr;
}

TEST(DemoOptionMenus, NameOnlyRegisteredFunctionsAndKeySlots)
{
    SavedVariables saved;
    MenuTestVideo video;
    MenuTestInput input;
    RegisterKeyBindings();
    MemoryFileSystem files;
    for (const char* name :
         {"Options_Audio", "Options_Language", "Options_Controls", "Options_Controls_ListBoxTemplate"})
    {
        const std::string text = DemoFile(std::string("Menu/") + name + ".krMenu");
        ASSERT_FALSE(text.empty()) << name;
        const std::u16string path = u"Menu\\" + std::u16string(krString::FromUtf8(name).View()) + u".krMenu";
        files.Put(path, text);
        EXPECT_NE(ReadMenuTemplate(krString(std::u16string_view(path))), nullptr) << name;
        for (const std::string& function : Captures(text, "Func=\"([^\"]+)\""))
            EXPECT_TRUE(IsOptionFunctionName(function)) << name << ": " << function;
        for (const std::string& key : Captures(text, "IntName=\"(\\w+Key\\w*)\""))
            EXPECT_GE(KeySlotOfItemName(krString::FromUtf8(key.c_str())), 0) << name << ": " << key;
    }

    // The controls' device list laid out from the demo's template.
    krInputDevice devices(0);
    krGameMenuItem list;
    krMenuItemUpdateItemsData update;
    update.item = &list;
    krSendMessage<krMenuItemUpdateItems>(devices, update);
    ASSERT_EQ(list.children.size(), 1u);
    EXPECT_EQ(list.children[0]->GetIntName().View(), u"Keyboard");
}

TEST(DemoOptionMenus, DefaultKeysAreKeysOfBoundSlots)
{
    RegisterKeyBindings();
    const std::string script = DemoFile("Scripts/DemoOptions.lua");
    const std::vector<std::string> slots = Captures(script, "(\\w+_[0-9]) = \"KRK_");
    const std::vector<std::string> keys = Captures(script, "= \"(KRK_\\w+)\"");
    ASSERT_EQ(slots.size(), keys.size());
    ASSERT_GE(keys.size(), 4u);
    for (size_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_TRUE(krInput::FindKeyCode(krString::FromUtf8(keys[i].c_str())).has_value()) << keys[i];
        const krString slot = krString::FromUtf8(slots[i].c_str());
        bool bound = false;
        for (const krKeyControl* binding : AllKeyControls())
            for (const krString& name : binding->slotNames)
                bound = bound || name.Equals(slot);
        EXPECT_TRUE(bound) << slots[i];
    }
}

} // namespace
