/*
 * Checks how ResourceFactory resolves a bare file name against its folder list, reports misses on
 * the console and removes folders, and how the program-wide Texture, Shader and Model factories
 * get their default folders. Found wraps FindFile so each case compares one string that carries
 * both the outcome and the resolved path.
 */
#include "engine/core/io/krResourceFactory.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

namespace
{

std::u16string Found(const ResourceFactory& factory, const char16_t* name, bool report = true)
{
    // FindFile is seeded with "unchanged" so a miss shows that the result is left untouched; on
    // success the prefix is empty.
    krString result(u"unchanged");
    const bool found = factory.FindFile(result, krString(name), report);
    return (found ? u"" : u"not found, ") + std::u16string(result.View());
}

TEST(ResourceFactory, ResolvesAgainstItsFoldersLastAddedFirst)
{
    MountedTestFolder folder;
    folder.Write("Both.dds", "");
    folder.Write("Textures/Both.dds", "");
    folder.Write("Textures/Twice.dds", "");
    folder.Write("Menu/Images/Twice.dds", "");
    folder.Write("Textures/Cars/Car.dds", "");
    ResourceFactory factory(krString(u"TextureFactory"), krString(u"Texture"));
    // Textures is added twice, which matters once Menu\Images is removed.
    for (const char16_t* name : {u"Textures", u"Textures\\Cars", u"Textures", u"Menu\\Images"})
        factory.AddFolder(krString(name));

    // The bare name is tried before any folder: Both.dds exists at the top and in Textures, and
    // the top one wins.
    EXPECT_EQ(Found(factory, u"Both.dds"), u"Both.dds");
    // Twice.dds is in Textures and Menu\Images; the last folder added wins, and the caller's
    // spelling of the name is kept in the result.
    EXPECT_EQ(Found(factory, u"twice.dds"), u"Menu\\Images\\twice.dds");
    EXPECT_EQ(Found(factory, u"car.dds"), u"Textures\\Cars\\car.dds");
    EXPECT_TRUE(folder.console.lines.empty());

    // Passing false for report keeps a miss silent; with true, one line names the factory, the
    // type word and the file between ^1 and ^7.
    EXPECT_EQ(Found(factory, u"Gone.dds", false), u"not found, unchanged");
    EXPECT_TRUE(folder.console.lines.empty());
    EXPECT_EQ(Found(factory, u"Gone.dds"), u"not found, unchanged");
    EXPECT_EQ(folder.console.lines,
              (std::vector<std::u16string>{u"TextureFactory: Texture ^1Gone.dds^7 not found!"}));

    // Removal matches the folder without regard to case and reports false once the folder is gone.
    EXPECT_TRUE(factory.RemoveFolder(krString(u"MENU\\images")));
    EXPECT_FALSE(factory.RemoveFolder(krString(u"Menu\\Images")));
    EXPECT_EQ(Found(factory, u"twice.dds"), u"Textures\\twice.dds");
}

TEST(ResourceFactory, DefaultsNameTheGenericFactory)
{
    MountedTestFolder folder;
    // A default-built factory reports itself as ResourceFactory and the type as Resource.
    const ResourceFactory models;
    EXPECT_EQ(Found(models, u"Tree.KRM"), u"not found, unchanged");
    EXPECT_EQ(folder.console.lines,
              (std::vector<std::u16string>{u"ResourceFactory: Resource ^1Tree.KRM^7 not found!"}));
}

// The factories are program-wide, so other tests may have filled them already.
void ClearFolders(ResourceFactory& factory)
{
    // Removes the front entry until the list is empty, so duplicates left by earlier tests go too.
    while (!factory.GetFolders().empty())
        factory.RemoveFolder(krString(factory.GetFolders().front()));
}

TEST(ResourceFactory, EngineFactoriesGetTheirDefaultFolders)
{
    for (ResourceFactory* factory :
         {static_cast<ResourceFactory*>(&TextureFactory), &ShaderFactory, &ModelFactory})
        ClearFolders(*factory);
    // Clearing first makes the count exact, since folders left by other tests would otherwise add
    // to the eight expected.
    AddDefaultFactoryFolders();
    EXPECT_EQ(TextureFactory.GetFolders().size(), 8u);
    EXPECT_TRUE(TextureFactory.GetFolders().back().EqualsW(u"Menu\\Images"));
    EXPECT_TRUE(ShaderFactory.GetFolders().front().EqualsW(u"Shaders\\Wii"));
    EXPECT_TRUE(ModelFactory.GetName().EqualsW(u"ResourceFactory"));
    EXPECT_TRUE(ModelFactory.GetFolders().front().EqualsW(u"Models"));
}

} // namespace
