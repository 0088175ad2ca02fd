/*
 * Tests a resolver that maps names written with either slash or backslash onto existing files. It
 * compares each part with the supplied case-blind order and prefers an exact spelling. For writes
 * it keeps the spelling of the parts that exist and appends the missing parts as given. Each test
 * builds its files in a fresh folder and resolves names under that folder's prefix.
 */
#include "platform/os/PathResolver.h"

#include "tests/platform/os/FileTestFolder.h"

#include <gtest/gtest.h>

namespace
{

// ASCII folding is enough here; the engine passes its full case order.
int CompareAsciiNoCase(std::u16string_view a, std::u16string_view b)
{
    // Adding 32 turns 'A'..'Z' into 'a'..'z'; every other code unit is left as it is.
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]) ? -1 : 1;
    // When one name is a prefix of the other, the shorter one sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// One resolver, using the ASCII comparison, is shared by every test in this file.
const os::PathResolver resolver(&CompareAsciiNoCase);

TEST(PathResolver, FindsMixedCaseNamesThroughEitherSeparator)
{
    FileTestFolder folder;
    folder.Write("Textures/Cars/Red.dds", "r");
    const std::string base = folder.Prefix();
    const std::string expected = folder.Path("Textures/Cars/Red.dds");
    // The last name shows that an empty part from a doubled backslash, and a "." part, are both
    // skipped.
    for (const char* name : {"textures\\cars\\red.dds", "TEXTURES\\CARS\\RED.DDS", "Textures/cars\\RED.dds",
                             "textures\\\\.\\cars\\red.dds"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(resolver.Resolve(base + name), expected);
    }
    EXPECT_EQ(resolver.Resolve(base + "textures\\cars\\blue.dds"), std::nullopt);
    // Treating an existing file as a folder gives no match.
    EXPECT_EQ(resolver.Resolve(base + "textures\\cars\\red.dds\\x"), std::nullopt);
}

TEST(PathResolver, ExactSpellingWinsThenFirstInCodeUnitOrder)
{
    FileTestFolder folder;
    for (const char* name : {"data.txt", "DATA.txt", "Data.txt"})
        folder.Write(name, name);
    const std::string base = folder.Prefix();
    EXPECT_EQ(resolver.Resolve(base + "Data.txt"), folder.Path("Data.txt"));
    EXPECT_EQ(resolver.Resolve(base + "data.txt"), folder.Path("data.txt"));
    // No exact match: 'D' (0x44) sorts before 'd'; "DATA" before "Data".
    EXPECT_EQ(resolver.Resolve(base + "dATA.TXT"), folder.Path("DATA.txt"));
}

TEST(PathResolver, WritePathsKeepTheSpellingOfWhatExists)
{
    FileTestFolder folder;
    folder.Write("Saves/Old.sav", "");
    const std::string base = folder.Prefix();
    EXPECT_EQ(resolver.ResolveForWrite(base + "SAVES\\old.SAV"), folder.Path("Saves/Old.sav"));
    // The existing "Saves" keeps its spelling; the missing "New/Slot1.sav" is appended as written,
    // with its separators turned into slashes.
    EXPECT_EQ(resolver.ResolveForWrite(base + "saves\\New\\Slot1.sav"), folder.Path("Saves/New/Slot1.sav"));
    EXPECT_EQ(resolver.ResolveForWrite(base + "Fresh\\A.txt"), folder.Path("Fresh/A.txt"));
}

TEST(PathResolver, RelativeNamesStartAtTheWorkingFolder)
{
    // An empty name finds nothing, while a lone backslash names the root.
    EXPECT_EQ(resolver.Resolve(""), std::nullopt);
    EXPECT_EQ(resolver.Resolve("\\"), "/");
    EXPECT_EQ(resolver.ResolveForWrite("Surely\\Missing\\x.txt"), "Surely/Missing/x.txt");
    // A ".." part is passed through unchanged rather than being resolved.
    EXPECT_EQ(resolver.ResolveForWrite("..\\x.txt"), "../x.txt");
}

} // namespace
