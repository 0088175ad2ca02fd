/*
 * Checks the archive writer on three fronts: the exact bytes of a packed table followed by the
 * data, the sets of names it refuses with an error, and a folder packed to disk that the packed
 * file system then opens and reads back.
 */
#include "tools/krx/KrxWriter.h"
#include "tools/krx/KrxFolder.h"

#include "engine/core/io/krPackedFileSystem.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krStreamBytes.h"

#include <gtest/gtest.h>

namespace
{

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(KrxWriter, LaysOutTheTableThenTheDataInOrder)
{
    std::string error;
    // Each entry is a 4-byte name length, the name, a 4-byte offset from the archive start and a
    // 4-byte size; an empty entry takes the offset where the next data begins, so C and D both sit
    // at 47.
    const auto archive = krx::Pack({{"A\\B", Bytes("xy")}, {"C", {}}, {"D", Bytes("z")}}, error);
    ASSERT_TRUE(archive) << error;
    // 4 + (12 + 3) + (12 + 1) + (12 + 1) = 45 bytes of table.
    const uint8_t expected[] = {
        3,   0,   0,   0,                                          // entry count
        3,   0,   0,   0, 'A', '\\', 'B', 45, 0, 0, 0, 2, 0, 0, 0, // A\B at 45, 2 bytes
        1,   0,   0,   0, 'C', 47,   0,   0,  0, 0, 0, 0, 0,       // C at 47, empty
        1,   0,   0,   0, 'D', 47,   0,   0,  0, 1, 0, 0, 0,       // D at 47, 1 byte
        'x', 'y', 'z',
    };
    EXPECT_EQ(*archive, std::vector<uint8_t>(std::begin(expected), std::end(expected)));
}

TEST(KrxWriter, RefusesNamesTheReadersCannotTellApart)
{
    // A single name of kTableWindow characters is enough to overflow, since the entry count and
    // that entry's 12 header bytes come on top of it.
    const std::pair<const char*, std::vector<krx::Entry>> cases[] = {
        {"empty name", {{"", Bytes("a")}}},
        {"repeated ignoring case", {{"Menu\\A.txt", {}}, {"MENU\\a.TXT", {}}}},
        {"not ASCII", {{"caf\xC3\xA9", {}}}},
        {"table over 1 MiB", {{std::string(krx::kTableWindow, 'n'), {}}}},
    };
    for (const auto& [what, entries] : cases)
    {
        std::string error;
        EXPECT_FALSE(krx::Pack(entries, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

TEST(KrxWriter, PacksAFolderThatThePackedFileSystemReadsBack)
{
    MountedTestFolder folder;
    folder.Write("data/Menu/Main.krMenu", "main menu");
    folder.Write("data/Menu/Images/Back.tga", std::string(70000, 'b'));
    folder.Write("data/Readme.txt", "");
    std::string error;
    ASSERT_TRUE(krx::PackFolder(folder.Path("data"), folder.Path("KRD/Menu.KRX"), error)) << error;

    // The archive and its entries are looked up in a different case from the one they were written
    // in, and the folder's slashes come back as backslashes in names relative to data/.
    const auto archive = krFastTableFS::Open(krString(u"krd\\menu.krx"));
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->GetEntryCount(), 3);
    const std::pair<const char16_t*, std::string> files[] = {
        {u"menu\\main.KRMENU", "main menu"},
        {u"Menu\\Images\\Back.tga", std::string(70000, 'b')},
        {u"README.txt", ""},
    };
    for (const auto& [name, bytes] : files)
    {
        const std::unique_ptr<krReadStream> stream = archive->OpenRead(krString(name));
        ASSERT_TRUE(stream);
        EXPECT_EQ(ReadRest(*stream), bytes);
    }

    EXPECT_FALSE(krx::PackFolder(folder.Path("missing"), folder.Path("Other.KRX"), error));
    EXPECT_FALSE(error.empty());
}

} // namespace
