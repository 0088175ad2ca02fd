/*
 * Checks ReadGarageSkinList, which reads a car's skin XML from the mounted files into a list of
 * texture additions. When the file exists, the list passed in is replaced and the call returns
 * true, even after a reading error. When the file is missing, the list is left as it was and the
 * call returns false.
 */
#include "game/carattach/krLuaGarageSkins.h"

#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/car/CarWriter.h"

#include <gtest/gtest.h>

namespace
{

// Copies each skin into a std::u16string so gtest can compare and print whole lists.
std::vector<std::u16string> Texts(const std::vector<krString>& skins)
{
    std::vector<std::u16string> texts;
    for (const krString& skin : skins)
        texts.emplace_back(skin.View());
    return texts;
}

TEST(GarageSkinList, OnlyTheTextureAdditionsOfSkinElementsAreRead)
{
    const struct
    {
        const char* name;
        std::string text;
        std::vector<std::u16string> skins;
        bool error;
    } cases[] = {
        {"second without an addition", "<Car><Skin TextureAdd=\"_A\"/><Skin Name=\"B\"/></Car>", {u"_A", u""}, false},
        {"two additions", "<Car><Skin TextureAdd=\"_A\" textureadd=\"_B\"/></Car>", {u"_B"}, false},
        {"any case, any depth",
         "<Car><skin TextureAdd=\"_1\"/><SKIN TextureAdd=\"_2\"/><Skins TextureAdd=\"_3\"/>"
         "<Group><Skin TextureAdd=\"_4\"/></Group></Car>",
         {u"_1", u"_2", u"_4"},
         false},
        {"no skins", "<Car><Image Name=\"x\"/></Car>", {}, false},
        {"cut after a skin", "<Car><Skin TextureAdd=\"_A\"/><Sk", {u"_A"}, true},
        {"empty", "", {}, true},
        {"an entity", "<!DOCTYPE Car [<!ENTITY e \"_E\">]><Car><Skin TextureAdd=\"&e;\"/></Car>", {}, true},
        {"too large", "<Car>" + std::string(size_t(kMaxGarageSkinListSize), ' ') + "</Car>", {}, true},
    };
    for (const auto& c : cases)
    {
        MemoryFileSystem files;
        files.Put(u"Vehicles\\Car\\Skins.xml", c.text);
        ConsoleCapture console;
        // It starts as "_old" to show that the list is replaced, not appended to.
        std::vector<krString> skins{krString(u"_old")};
        EXPECT_TRUE(ReadGarageSkinList(krString(u"Vehicles\\Car\\Skins.xml"), skins)) << c.name;
        EXPECT_EQ(Texts(skins), c.skins) << c.name;
        EXPECT_EQ(console.Count(u"Reading error in Vehicles\\Car\\Skins.xml"), c.error ? 1 : 0) << c.name;
    }
}

TEST(GarageSkinList, AMissingFileLeavesTheListAlone)
{
    MemoryFileSystem files;
    std::vector<krString> skins{krString(u"_old")};
    EXPECT_FALSE(ReadGarageSkinList(krString(u"Vehicles\\Gone\\Skins.xml"), skins));
    EXPECT_EQ(Texts(skins), std::vector<std::u16string>{u"_old"});
}

TEST(GarageSkinList, TheDemoCarsDefinitionFileGivesItsTwoSkins)
{
    MemoryFileSystem files;
    // WriteCar gives name and bytes pairs for the demo car's files.
    for (const auto& [name, bytes] : carfile::WriteCar(carfile::DemoCar()))
        files.Put(name, bytes);
    std::vector<krString> skins;
    EXPECT_TRUE(ReadGarageSkinList(krString(u"Vehicles\\SkarDemo\\Skins.XML"), skins));
    // The demo list gives an unnamed plain skin followed by "_Blue".
    EXPECT_EQ(Texts(skins), (std::vector<std::u16string>{u"", u"_Blue"}));
}

} // namespace
