/*
 * Tests krFolderFS through the free file functions on a real folder mounted by MountedTestFolder.
 * Reads match each path component regardless of case and accept either separator. Writes go below
 * the WritePath variable, refuse names that leave it, and reuse existing folders of another case.
 * Further tests cover the stream seek rules, renames, write checks, copying reads into an Output
 * folder, and pattern listing. WritePath is process-wide, so a value set by one test is still
 * there in the next unless it is cleared.
 */
#include "engine/core/io/krFolderFileSystem.h"
#include "engine/core/io/krFile.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krStreamBytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// A missing file shows up as a stream of size -1, reported here as "<missing>".
std::string ReadAll(const char16_t* name)
{
    auto stream = OpenFileRead(krString(name));
    return stream->GetSize() < 0 ? "<missing>" : ReadRest(*stream);
}

// Sets the shared WritePath variable, which decides where writes land.
void SetWritePath(const std::string& path)
{
    krVariables.Set(krString(u"WritePath"), krString::FromUtf8(path.c_str()));
}

std::vector<std::u16string> ListedTexts(const krStringArray& list)
{
    std::vector<std::u16string> texts;
    for (const krString& s : list)
        texts.emplace_back(s.View());
    return texts;
}

TEST(krFolderFS, MixedCaseTreeIsFoundThroughAnyCase)
{
    MountedTestFolder folder;
    folder.Write("Textures/Cars/RedCar.dds", "red");
    folder.Write("Menu/Images/Logo.PNG", "logo");
    folder.Write("menu/Loading.krMenu", "second menu folder");
    folder.Write("KRD/Vehicles/Truck.KRX", "truck");
    const struct
    {
        const char16_t* name;
        const char* contents;
    } cases[] = {
        {u"textures\\cars\\redcar.dds", "red"},
        {u"TEXTURES\\CARS\\REDCAR.DDS", "red"},
        {u"Textures/Cars\\RedCar.dds", "red"},
        {u"MENU\\IMAGES\\LOGO.PNG", "logo"},
        {u"Menu\\images\\logo.png", "logo"},
        // "Menu" and "menu" both exist: each component takes the exact spelling,
        // else the first in code-unit order ("Menu"), and does not try the other.
        {u"menu\\Loading.krMenu", "second menu folder"},
        {u"MENU\\loading.krmenu", "<missing>"},
        {u"menu\\images\\logo.png", "<missing>"},
        {u"krd\\vehicles\\TRUCK.krx", "truck"},
        {u"Textures\\Cars", "<missing>"},
        {u"Textures\\Cars\\Blue.dds", "<missing>"},
    };
    // E.g. "MENU\loading.krmenu" takes "Menu", since no folder is spelled "MENU", and
    // Loading.krMenu exists only in "menu", so the file is missing. "Textures\Cars" names a
    // folder, not a file.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(krString(c.name).ToUtf8());
        EXPECT_EQ(ReadAll(c.name), c.contents);
        // FileExists agrees with the read in every case.
        EXPECT_EQ(FileExists(krString(c.name)), std::string(c.contents) != "<missing>");
    }
    // Opening trims the name (testing does not).
    EXPECT_EQ(ReadAll(u"  krd\\vehicles\\truck.krx  "), "truck");
    // The opened stream is named by the trimmed request, in the case it was asked for.
    EXPECT_TRUE(OpenFileRead(krString(u" textures\\cars\\redcar.dds "))
                    ->GetName()
                    .EqualsW(u"textures\\cars\\redcar.dds"));
    // An empty name cannot be read.
    EXPECT_FALSE(FileCanRead(krString()));
}

TEST(krFolderFS, ReadsOnlyRegularFiles)
{
    MountedTestFolder folder;
    folder.MakeFolder("Folder.dds");
    // mkfifo makes a named pipe; both the folder and the pipe count as missing.
    ASSERT_EQ(::mkfifo(folder.Path("Pipe.dds").c_str(), 0600), 0);
    for (const char16_t* name : {u"folder.dds", u"pipe.dds"})
    {
        EXPECT_EQ(OpenFileRead(krString(name))->GetSize(), -1);
        EXPECT_FALSE(FileCanRead(krString(name)));
    }
}

TEST(krFolderFS, StreamsFollowTheSeekContract)
{
    MountedTestFolder folder;
    folder.Write("Data.bin", std::string("\x01\x02\x03\x04\x05\x06", 6));
    auto stream = OpenFileRead(krString(u"data.bin"));
    EXPECT_EQ(stream->GetFlags(), 3);
    // Seek returns 0 on success; two bytes before the end of the 6-byte file is offset 4.
    EXPECT_EQ(stream->Seek(-2, krStream::FromEnd), 0);
    // Only 05 and 06 remain, read low byte first, so the int comes back as 0x0605 and the position
    // ends at 6.
    EXPECT_EQ(stream->ReadInt32(), 0x0605);
    EXPECT_EQ(stream->Tell(), 6);
    EXPECT_EQ(stream->Seek(1, krStream::FromStart), 0);
    // Offset 1 plus 2 gives 3, and the byte there is 4.
    EXPECT_EQ(stream->Seek(2, krStream::FromCurrent), 0);
    EXPECT_EQ(stream->ReadInt8(), 4);
    // Offset 7 lies beyond the 6-byte file, so Seek gives -1 and the position stays at 4.
    EXPECT_EQ(stream->Seek(7, krStream::FromStart), -1);
    EXPECT_EQ(stream->Tell(), 4);
}

TEST(krFolderFS, WritesLandBelowWritePath)
{
    MountedTestFolder folder;
    folder.MakeFolder("User");
    SetWritePath(folder.Path("User")); // no separator: one is added
    // Writing names nothing on standard output, which is the terminal's console.
    testing::internal::CaptureStdout();
    {
        auto stream = OpenFileWrite(krString(u"Saves/Slot1.sav"));
        EXPECT_TRUE(stream->IsOpen());
        // The name joins the write folder, the "/" that was added to it, and the request with its
        // slash turned into a backslash.
        EXPECT_EQ(stream->GetName().ToUtf8(), folder.Path("User") + "/Saves\\Slot1.sav");
        // The int's bytes are stored least significant first, which reads back as "abcd".
        stream->WriteInt32(0x64636261);
        EXPECT_EQ(stream->Flush(), 0);
        EXPECT_FALSE(stream->HasFailed());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(folder.Read("User/Saves/Slot1.sav"), "abcd");
    // An existing folder of another case is used, not doubled.
    OpenFileWrite(krString(u"SAVES\\Slot2.sav"))->Write("x", 1);
    EXPECT_EQ(folder.Read("User/Saves/Slot2.sav"), "x");

    // With WritePath empty, writes land in the mounted folder itself.
    SetWritePath("");
    OpenFileWrite(krString(u"Screens\\Shot.TGA"))->Write("tga", 3);
    EXPECT_EQ(folder.Read("Screens/Shot.TGA"), "tga");
}

TEST(krFolderFS, WritesOutsideTheWriteFolderAreRefused)
{
    MountedTestFolder folder;
    folder.MakeFolder("User");
    SetWritePath(folder.Prefix() + "User/");
    // Parent steps, absolute Unix and drive paths and a leading backslash are all refused,
    // whichever separators they use.
    for (const char16_t* name : {u"..\\Escape.txt", u"Logs\\..\\..\\Escape.txt", u"/tmp/Escape.txt",
                                 u"\\Escape.txt", u"C:\\Escape.txt", u"Logs/../Escape.txt"})
    {
        SCOPED_TRACE(krString(name).ToUtf8());
        folder.console.lines.clear();
        EXPECT_FALSE(FileCanWrite(krString(name)));
        auto stream = OpenFileWrite(krString(name));
        EXPECT_FALSE(stream->IsOpen());
        EXPECT_TRUE(stream->HasFailed());
        stream->Write("x", 1);
        // Checking, opening and writing together print only one "refused" line per name.
        EXPECT_EQ(folder.console.lines.size(), 1u);
        EXPECT_TRUE(folder.Printed(u"refused"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Escape.txt")));
    // Names that only look alike are fine.
    EXPECT_TRUE(OpenFileWrite(krString(u"..hidden\\a..b.txt"))->IsOpen());
}

TEST(krFolderFS, RenameReplacesAWrittenFileBelowWritePath)
{
    MountedTestFolder folder;
    folder.MakeFolder("User/Scripts");
    folder.Write("User/Scripts/Race.krScript", "old");
    SetWritePath(folder.Prefix() + "User/");
    OpenFileWrite(krString(u"scripts\\Race.krScript.tmp"))->Write("new", 3);
    // The destination matches the existing file regardless of case and replaces it; the temporary
    // name is gone afterwards.
    EXPECT_TRUE(RenameFile(krString(u"scripts\\Race.krScript.tmp"), krString(u"Scripts\\race.krscript")));
    EXPECT_EQ(folder.Read("User/Scripts/Race.krScript"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("User/Scripts/Race.krScript.tmp")));
    // Nothing to move, or a place outside the write folder: the files stay.
    EXPECT_FALSE(RenameFile(krString(u"Scripts\\Gone.tmp"), krString(u"Scripts\\Race.krScript")));
    OpenFileWrite(krString(u"Scripts\\Out.tmp"))->Write("x", 1);
    EXPECT_FALSE(RenameFile(krString(u"Scripts\\Out.tmp"), krString(u"..\\Escape.txt")));
    EXPECT_EQ(folder.Read("User/Scripts/Race.krScript"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Escape.txt")));
    // Clears the shared WritePath for the tests that follow.
    SetWritePath("");
}

TEST(krFolderFS, CanWriteTestsTheWrittenFileWithoutTouchingIt)
{
    MountedTestFolder folder;
    folder.MakeFolder("User");
    folder.Write("User/Keep.txt", "precious");
    folder.Write("Blocker", "a file");
    SetWritePath(folder.Prefix() + "User/");
    // A write check on an existing file leaves its contents as they were.
    EXPECT_TRUE(FileCanWrite(krString(u"keep.txt")));
    EXPECT_EQ(folder.Read("User/Keep.txt"), "precious");
    // The check does not create the folders a write would need.
    EXPECT_TRUE(FileCanWrite(krString(u"New\\Folder\\File.txt")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("User/New")));
    // The mount's own folder is not where writes go.
    SetWritePath(folder.Prefix() + "Blocker/");
    // With WritePath pointing at a file, nothing below it can be written.
    EXPECT_FALSE(FileCanWrite(krString(u"keep.txt")));
}

TEST(krFolderFS, OutputFilesCopyEveryRead)
{
    MountedTestFolder folder;
    folder.MakeFolder("User");
    folder.Write("Scripts/Start.lua", "print(1)");
    SetWritePath(folder.Prefix() + "User/");
    // While copying is on, each read also writes a copy under the write folder's Output folder,
    // using the path as it was requested.
    SetOutputFiles(true);
    const std::string read = ReadAll(u"scripts\\start.lua");
    // Switched off before the checks, so later reads make no copies.
    SetOutputFiles(false);
    EXPECT_EQ(read, "print(1)");
    EXPECT_EQ(folder.Read("User/Output/scripts/start.lua"), "print(1)");
}

TEST(krFolderFS, ListsByPattern)
{
    MountedTestFolder folder;
    for (const char* name : {"Vehicles/Truck.KRC", "Vehicles/car.krc", "Vehicles/Car.KRCX",
                             "Vehicles/Notes.txt", "Vehicles/README"})
        folder.Write(name, "");
    folder.MakeFolder("Vehicles/Sub.KRC");

    krStringArray bare;
    // Matching ignores case and includes folders (Sub.KRC), and "*.krc" does not take Car.KRCX.
    // With the last flag set, the names come back sorted without regard to case.
    EXPECT_TRUE(ListFiles(bare, krString(u"vehicles\\*.krc"), false, true));
    EXPECT_EQ(ListedTexts(bare), (std::vector<std::u16string>{u"car.krc", u"Sub.KRC", u"Truck.KRC"}));

    krStringArray withFolder;
    // ? stands for one character; with the third flag set, each name carries its folder as spelled
    // on disk.
    EXPECT_TRUE(ListFiles(withFolder, krString(u"Vehicles\\T?uck.*"), true, false));
    EXPECT_EQ(ListedTexts(withFolder), (std::vector<std::u16string>{u"Vehicles\\Truck.KRC"}));

    krStringArray merged{krString(u"b")};
    folder.Write("Letters/A", "");
    folder.Write("Letters/c", "");
    // Sorting takes in what was already in the list, so "b" lands between "A" and "c".
    EXPECT_TRUE(ListFiles(merged, krString(u"Letters\\*"), false, true));
    EXPECT_EQ(ListedTexts(merged), (std::vector<std::u16string>{u"A", u"b", u"c"}));

    // Six entries: the five files and the folder, README included although it has no dot.
    EXPECT_EQ(ListFilesSorted(krString(u"Vehicles\\*.*")).size(), 6u);
    // An exact name without wildcards lists the file in its on-disk case.
    EXPECT_EQ(ListedTexts(ListFilesSorted(krString(u"Vehicles\\readme"))),
              (std::vector<std::u16string>{u"README"}));

    krStringArray kept{krString(u"kept")};
    // No match still returns true and leaves the list alone; a missing folder returns false.
    EXPECT_TRUE(ListFiles(kept, krString(u"Vehicles\\*.none"), false, true));
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_FALSE(ListFiles(bare = {}, krString(u"Missing\\*"), false, false));
}

TEST(krFolderFS, FolderPathGoesInFrontAsItStands)
{
    MountedTestFolder folder;
    folder.Write("User/Profile.cfg", "user");
    krFolderFS user(krString::FromUtf8((folder.Prefix() + "user/").c_str()));
    // Mounted first, so this folder is searched ahead of the test folder's own mount.
    krFileSystem::MountFirst(&user);
    EXPECT_EQ(ReadAll(u"profile.cfg"), "user");
    EXPECT_TRUE(user.CanRead(krString(u"PROFILE.CFG")));
    krStringArray list;
    // Names come back relative to this mount, so its folder path does not appear even with the
    // third flag set.
    EXPECT_TRUE(user.ListFiles(list, krString(u"*.cfg"), true, false));
    EXPECT_EQ(ListedTexts(list), (std::vector<std::u16string>{u"Profile.cfg"}));
}

} // namespace
