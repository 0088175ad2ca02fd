/*
 * Tests krZipFS, which serves the entries of zip archives as files. It covers case-blind lookups
 * with backslash separators, reads and seeks on stored and deflated entries, wildcard listing, and
 * the console lines printed for a wrong password or a damaged archive or entry. Each
 * ZipArchiveTest builds Data.bin with the zip program from files that MountedTestFolder writes, so
 * a test can also patch the archive's bytes before it mounts them. In the damaged cases no data
 * comes out, and a console line names the archive or the entry but never the password.
 */
#include "engine/core/io/krZipFileSystem.h"

#include "engine/core/config/krVariables.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krZipFileSystemPassword.h"
#include "tests/engine/core/io/krZipTestArchive.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

const std::string kPassword = "Test9Pass7Word3X";
const std::string kWrongPassword = "Wrong1Pass2Word3";
// Both entries are over 64 KiB; the different seeds keep their contents apart.
const std::string kBig = TestBytes(100000, 1);
const std::string kStored = TestBytes(70000, 2);

krString ZipText(const char16_t* text)
{
    return krString(text);
}

// "Data.bin" in the working folder, made with zip -P from mixed-case files, a
// folder entry, an empty file, an entry over 64 KiB deflated and one stored.
class ZipArchiveTest : public testing::Test
{
protected:
    // Both zip runs write to ../Data.bin: the second, with -0, adds stored.bin uncompressed to the
    // archive the first made, so one encrypted archive holds both methods.
    void SetUp() override
    {
        folder.Write("pack/Textures/Car.tga", "car-texture");
        folder.Write("pack/Menu/Main.krMenu", "menu");
        // The names cover extensions in mixed case, a name with two dots, an extension that only
        // begins with KRC, and a file one folder deeper.
        for (const char* name : {"A.KRC", "b.krc", "Car.old.KRC", "Car.KRCX", "Sub/X.KRC"})
            folder.Write(std::string("pack/Vehicles/") + name, name);
        folder.Write("pack/empty.txt", "");
        folder.Write("pack/big.bin", kBig);
        folder.Write("pack/stored.bin", kStored);
        ASSERT_TRUE(RunZip(folder, "pack",
                           "-r -P " + kPassword + " ../Data.bin Textures Menu Vehicles empty.txt big.bin"));
        ASSERT_TRUE(RunZip(folder, "pack", "-0 -P " + kPassword + " ../Data.bin stored.bin"));
    }

    std::string Archive() const { return folder.Path("Data.bin"); }

    // Converts text to a krString and asks the folder's console whether it was printed; the tests
    // use it to show that passwords never appear.
    bool AnyLineHolds(const std::string& text) const
    {
        const krString wide = krString::FromUtf8(text.c_str());
        return folder.Printed(wide.View());
    }

    // Mounts archive afresh: big.bin is listed or not, gives no data, and the
    // console says why.
    void ExpectNoDataFrom(const char16_t* archive, bool listed, std::u16string_view line)
    {
        // Clearing first means Printed sees only what this mount prints.
        folder.console.lines.clear();
        krZipFS zip({ZipText(archive)}, kPassword);
        // listed is false where the whole archive is damaged and nothing is listed, and true where
        // only the entry is damaged and it stays listed.
        EXPECT_EQ(zip.CanRead(ZipText(u"big.bin")), listed);
        EXPECT_FALSE(zip.OpenRead(ZipText(u"big.bin")));
        EXPECT_TRUE(folder.Printed(line));
    }

    MountedTestFolder folder;
};

TEST_F(ZipArchiveTest, ReadsStoredAndDeflatedEntriesWhateverTheCaseAsked)
{
    // LookUpZipEntry reads the directory through minizip, apart from krZipFS, and shows that
    // big.bin is deflated (method 8) and stored.bin stored (method 0), both encrypted, so the
    // reads below cover both paths.
    const ZipEntryFacts big = LookUpZipEntry(Archive(), "big.bin");
    const ZipEntryFacts stored = LookUpZipEntry(Archive(), "stored.bin");
    ASSERT_TRUE(big.found && stored.found);
    EXPECT_EQ(big.method, 8u);
    EXPECT_EQ(stored.method, 0u);
    EXPECT_TRUE(big.encrypted && stored.encrypted);

    krZipFS zip({ZipText(u"Data.bin")}, kPassword);
    const struct
    {
        const char16_t* name;
        std::string bytes;
    } cases[] = {
        {u"Textures\\car.TGA", "car-texture"},
        {u"BIG.BIN", kBig},
        {u"stored.bin", kStored},
        {u"vehicles\\sub\\x.krc", "Sub/X.KRC"},
    };
    // Each name is asked in a case other than the stored one and with backslashes, yet returns the
    // stored bytes and full size.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(krString(c.name).ToUtf8());
        EXPECT_TRUE(zip.Exists(ZipText(c.name)));
        const std::unique_ptr<krReadStream> stream = zip.OpenRead(ZipText(c.name));
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->GetSize(), int32_t(c.bytes.size()));
        EXPECT_EQ(stream->GetFlags(), 3);
        EXPECT_EQ(ReadRest(*stream), c.bytes);
    }
    // The archive's own separator is not a name of this file system.
    EXPECT_FALSE(zip.Exists(ZipText(u"Textures/Car.tga")));
    EXPECT_FALSE(zip.OpenRead(ZipText(u"Textures/Car.tga")));
}

TEST_F(ZipArchiveTest, MountedBehindTheWorkingFolderWithEmptyFilesInvisible)
{
    krZipFS zip({ZipText(u"Data.bin")}, kPassword);
    // MountLast puts the archive behind the working folder, so the loose Textures/car.tga written
    // after mounting is read instead of the archive's copy.
    krFileSystem::MountLast(&zip);
    folder.Write("Textures/car.tga", "loose");
    EXPECT_EQ(ReadRest(*OpenFileRead(ZipText(u"Textures\\Car.tga"))), "loose");
    // empty.txt is in the archive, but a zero-length entry is neither found nor opened, and
    // OpenFileRead then returns a stream of size -1.
    EXPECT_FALSE(zip.Exists(ZipText(u"empty.txt")));
    EXPECT_FALSE(zip.OpenRead(ZipText(u"empty.txt")));
    EXPECT_EQ(OpenFileRead(ZipText(u"empty.txt"))->GetSize(), -1);
    // Folders count as existing, and the Sub folder is found in another case.
    EXPECT_TRUE(zip.Exists(ZipText(u"Menu")));
    EXPECT_TRUE(zip.Exists(ZipText(u"vehicles\\SUB")));
    EXPECT_EQ(OpenFileRead(ZipText(u"Menu\\main.krmenu"))->GetSize(), 4);
}

TEST_F(ZipArchiveTest, ListsOneFolderMatchingStemAndExtensionAsPrefixes)
{
    krZipFS zip({ZipText(u"Data.bin")}, kPassword);
    // Returns the names ListFiles added; withFolder keeps the folder part in front of each name.
    const auto list = [&](const char16_t* pattern, bool withFolder)
    {
        std::vector<std::u16string> names;
        krStringArray found;
        zip.ListFiles(found, ZipText(pattern), withFolder, false);
        for (const krString& name : found)
            names.emplace_back(name.View());
        return names;
    };
    using Names = std::vector<std::u16string>;
    // Car.KRCX matches because the extension is matched as a prefix; Sub/X.KRC is left out because
    // only the named folder is listed.
    EXPECT_EQ(list(u"Vehicles\\*.KRC", false), (Names{u"A.KRC", u"b.krc", u"Car.KRCX", u"Car.old.KRC"}));
    EXPECT_EQ(list(u"vehicles\\*.krc", true), (Names{u"Vehicles\\A.KRC", u"Vehicles\\b.krc",
                                                     u"Vehicles\\Car.KRCX", u"Vehicles\\Car.old.KRC"}));
    // A pattern without wildcards still matches stem "Car." and extension "KRC" as prefixes,
    // giving Car.KRCX and Car.old.KRC.
    EXPECT_EQ(list(u"Vehicles\\Car.KRC", false), (Names{u"Car.KRCX", u"Car.old.KRC"}));
    // empty.txt is not listed, just as it cannot be found.
    EXPECT_EQ(list(u"*.txt", false), Names{});
    EXPECT_EQ(list(u"*.bin", false), (Names{u"big.bin", u"stored.bin"}));

    // ListFiles appends: the existing element stays, and a pattern matching nothing still returns
    // true.
    krStringArray kept{ZipText(u"earlier")};
    EXPECT_TRUE(zip.ListFiles(kept, ZipText(u"Nothing\\*.*"), false, false));
    EXPECT_EQ(kept.size(), 1u);
}

// Cases: an empty pattern matches only empty text, '?' also matches past the end of the text but a
// literal after it does not, and case folding does not join é with É.
TEST(ZipWildcard, MatchesStemsAndExtensionsAsPrefixesWithoutReadingPastTheText)
{
    const struct
    {
        const char16_t* text;
        const char16_t* pattern;
        bool match;
    } cases[] = {
        {u"", u"", true},         {u"KRC", u"", false},    {u"", u"KRC", false},
        {u"krc", u"KRC", true},   {u"KRCX", u"KRC", true}, {u"KR", u"KRC", false},
        {u"Car.", u"C?R.", true}, {u"abc", u"*", true},    {u"", u"?", true},
        {u"A", u"A??", true},     {u"A", u"A??x", false},  {u"\u00e9", u"\u00c9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(krZipFS::WildcardMatch(c.text, c.pattern), c.match)
            << krString(c.text).ToUtf8() << " / " << krString(c.pattern).ToUtf8();

    // The folder runs up to and including the last backslash, the extension follows the last dot,
    // and the stem keeps that dot; a dot in the folder part, as in "a.b\\", gives no extension.
    const auto parts = krZipFS::SplitName(u"Vehicles\\*.KRC");
    EXPECT_EQ(parts.folder, u"Vehicles\\");
    EXPECT_EQ(parts.stem, u"*.");
    EXPECT_EQ(parts.extension, u"KRC");
    const auto plain = krZipFS::SplitName(u"a.b\\Menu");
    EXPECT_EQ(plain.folder, u"a.b\\");
    EXPECT_EQ(plain.stem, u"Menu");
    EXPECT_EQ(plain.extension, u"");
}

TEST_F(ZipArchiveTest, SeeksHonourTheirOriginForwardAndBackward)
{
    krZipFS zip({ZipText(u"Data.bin")}, kPassword);
    // The deflated and the stored entry go through the same seeks: backward after a read, relative
    // to the current position, and from the end.
    for (const char16_t* name : {u"big.bin", u"stored.bin"})
    {
        const std::string& bytes = krString(name).EqualsW(u"big.bin") ? kBig : kStored;
        const auto size = int32_t(bytes.size());
        const std::unique_ptr<krReadStream> stream = zip.OpenRead(ZipText(name));
        ASSERT_TRUE(stream);
        char part[20];
        stream->Read(part, 10);
        // Seek returns 0 when it moves and -1 when it refuses.
        EXPECT_EQ(stream->Seek(100, krStream::FromStart), 0);
        EXPECT_EQ(stream->Tell(), 100);
        EXPECT_EQ(stream->Seek(50, krStream::FromStart), 0);
        EXPECT_EQ(stream->Tell(), 50);
        EXPECT_EQ(stream->Read(part, 20), 20);
        EXPECT_EQ(std::string(part, 20), bytes.substr(50, 20));
        // After reading 20 bytes from 50 the position is 70, and 70 - 30 gives 40.
        EXPECT_EQ(stream->Seek(-30, krStream::FromCurrent), 0);
        EXPECT_EQ(stream->Tell(), 40);

        EXPECT_EQ(stream->Seek(-5, krStream::FromEnd), 0);
        // Only 5 bytes remain, so Read returns 5, and the 15 bytes it could not fill come back as
        // zero rather than as what the buffer held before.
        EXPECT_EQ(stream->Read(part, 20), 5);
        EXPECT_EQ(std::string(part, 20), bytes.substr(size_t(size) - 5) + std::string(15, '\0'));
        // Both refused seeks leave the position at the end, as the Tell below shows.
        EXPECT_EQ(stream->Seek(1, krStream::FromCurrent), -1);
        EXPECT_EQ(stream->Seek(-1, krStream::FromStart), -1);
        EXPECT_EQ(stream->Tell(), size);
    }
}

// The inflater may have taken the last input while it still holds output (as
// it does at the end of this entry): the last bytes come out whatever pieces
// they are asked for in.
TEST_F(ZipArchiveTest, DeflatedEntriesReadToTheirEndInPiecesOfAnySize)
{
    const std::string tail = TestBytes(300, 3);
    folder.Write("tail/tail.bin", tail);
    ASSERT_TRUE(RunZip(folder, "tail", "../Tail.bin tail.bin"));
    // Tail.bin is made without -P and mounted without a password.
    krZipFS zip({ZipText(u"Tail.bin")});
    // The piece sizes split the 300 bytes differently; with 299 a last read takes the single byte
    // left.
    for (const int32_t piece : {1, 7, 64, 299})
    {
        SCOPED_TRACE(piece);
        const std::unique_ptr<krReadStream> stream = zip.OpenRead(ZipText(u"tail.bin"));
        ASSERT_TRUE(stream);
        std::string bytes;
        std::string part(size_t(piece), '\0');
        // The loop stops on a read of 0; a negative result appends nothing.
        while (const int32_t got = stream->Read(part.data(), piece))
            bytes.append(part, 0, size_t(std::max(got, 0)));
        EXPECT_EQ(bytes, tail);
    }
    // Seeking to 1, 2 or 3 bytes before the end of the deflated entry must still give those last
    // bytes.
    for (const int32_t last : {1, 2, 3})
    {
        SCOPED_TRACE(last);
        const std::unique_ptr<krReadStream> stream = zip.OpenRead(ZipText(u"tail.bin"));
        ASSERT_EQ(stream->Seek(-last, krStream::FromEnd), 0);
        EXPECT_EQ(ReadRest(*stream), tail.substr(tail.size() - size_t(last)));
    }
    EXPECT_TRUE(folder.console.lines.empty());
}

TEST_F(ZipArchiveTest, WrongPasswordGivesAConsoleLineAndNoData)
{
    krZipFS zip({ZipText(u"Data.bin")}, kWrongPassword);
    krFileSystem::MountLast(&zip);
    // A wrong password still lists the entry; only the read fails.
    EXPECT_TRUE(zip.CanRead(ZipText(u"big.bin")));
    EXPECT_FALSE(zip.OpenRead(ZipText(u"big.bin")));
    EXPECT_TRUE(folder.Printed(u"big.bin in Data.bin cannot be read"));
    // stored.bin fails too, and OpenFileRead returns a stream of size -1.
    EXPECT_EQ(OpenFileRead(ZipText(u"stored.bin"))->GetSize(), -1);
    EXPECT_FALSE(AnyLineHolds(kPassword));
    EXPECT_FALSE(AnyLineHolds(kWrongPassword));
}

TEST_F(ZipArchiveTest, WrongPasswordThatPassesTheHeaderCheckIsCaughtByTheData)
{
    for (const char* entry : {"big.bin", "stored.bin"})
    {
        SCOPED_TRACE(entry);
        const ZipEntryFacts facts = LookUpZipEntry(Archive(), entry);
        ASSERT_TRUE(facts.found);
        // About one wrong password in 256 gets past the header's check byte; the
        // entry is decoded once, and what it decodes to is what fails the check.
        bool passedTheHeader = false;
        // With about one guess in 256 passing, 20000 guesses almost surely reach one that passes
        // the header check.
        for (int i = 0; i < 20000 && !passedTheHeader; ++i)
        {
            folder.console.lines.clear();
            // Decodes the entry at its directory position with the guess, naming it "x" in
            // messages; each guess prints exactly one line.
            EXPECT_FALSE(
                krDecodeZipEntry(Archive(), facts.position, "guess" + std::to_string(i), ZipText(u"x")));
            ASSERT_EQ(folder.console.lines.size(), 1u);
            // This line differs from the one printed for a header failure, so seeing it means the
            // guess passed the header check.
            passedTheHeader = folder.Printed(u"x cannot be read: wrong password or damaged data");
        }
        EXPECT_TRUE(passedTheHeader);
    }
}

TEST_F(ZipArchiveTest, PasswordComesFromTheDataPasswordVariable)
{
    // No password is given here, so the one used comes from DataPassword, and changing the
    // variable between opens changes the outcome.
    krZipFS zip({ZipText(u"Data.bin")});
    krVariables.Set(ZipText(u"DataPassword"), krString::FromUtf8(kPassword.c_str()));
    EXPECT_TRUE(zip.OpenRead(ZipText(u"big.bin")));
    krVariables.Set(ZipText(u"DataPassword"),
                    krString::FromUtf8(std::string(krGetDefaultDataPassword()).c_str()));
    EXPECT_FALSE(zip.OpenRead(ZipText(u"big.bin")));
}

TEST_F(ZipArchiveTest, KeepsReadingAfterTheWorkingFolderChanges)
{
    krZipFS zip({ZipText(u"Data.bin")}, kPassword);
    // The archive named at mount is still read after the working folder moves into pack/Vehicles.
    std::filesystem::current_path(folder.Path("pack/Vehicles"));
    const std::unique_ptr<krReadStream> stream = zip.OpenRead(ZipText(u"Textures\\Car.tga"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(ReadRest(*stream), "car-texture");
}

TEST_F(ZipArchiveTest, NameInSeveralArchivesComesFromTheLastListed)
{
    folder.Write("other/Textures/Car.tga", "other-texture");
    ASSERT_TRUE(RunZip(folder, "other", "-r ../Other.bin Textures"));
    // other.BIN names Other.bin in another case; Car.tga comes from it as the last listed, while
    // big.bin, which only Data.bin holds, still comes from Data.bin.
    krZipFS zip({ZipText(u"Data.bin"), ZipText(u"other.BIN")}, kPassword);
    EXPECT_EQ(ReadRest(*zip.OpenRead(ZipText(u"Textures\\Car.tga"))), "other-texture");
    EXPECT_EQ(ReadRest(*zip.OpenRead(ZipText(u"big.bin"))), kBig);
}

TEST_F(ZipArchiveTest, DamagedArchivesAreRefusedWithAConsoleLine)
{
    const std::string good = folder.Read("Data.bin");
    std::string moreEntriesThanListed = good;
    // The last PK\x05\x06 marks the end-of-directory record; its bytes 8 to 11 hold the entry
    // counts, set to 0xFFFF here so the count exceeds the directory.
    const size_t end = moreEntriesThanListed.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(end, std::string::npos);
    for (size_t at : {end + 8, end + 9, end + 10, end + 11})
        moreEntriesThanListed[at] = '\xFF';
    const std::pair<const char*, std::string> cases[] = {
        {"not a zip", "this is plainly not a zip archive"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"count beyond the directory", moreEntriesThanListed},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        folder.Write("Bad.bin", bytes);
        ExpectNoDataFrom(u"Bad.bin", false, u"Bad.bin is not a readable zip archive");
    }

    folder.console.lines.clear();
    // A missing archive is skipped without a word: nothing is listed and no console line is
    // printed.
    krZipFS missing({ZipText(u"Missing.bin")});
    EXPECT_FALSE(missing.CanRead(ZipText(u"big.bin")));
    EXPECT_TRUE(folder.console.lines.empty());
}

TEST_F(ZipArchiveTest, DamagedEntryDataGivesAConsoleLineAndNoData)
{
    // The same damage is tried without and with encryption.
    for (const std::string& options : {std::string(), "-P " + kPassword})
    {
        SCOPED_TRACE(options);
        std::filesystem::remove(folder.Path("Single.bin"));
        ASSERT_TRUE(RunZip(folder, "pack", options + " ../Single.bin big.bin"));
        std::string bytes = folder.Read("Single.bin");
        // Flips 64 bytes in the middle of the file; the entry stays listed, but its read fails.
        for (size_t i = 0; i < 64; ++i)
            bytes[bytes.size() / 2 + i] ^= '\x5A';
        folder.Write("Single.bin", bytes);
        ExpectNoDataFrom(u"Single.bin", true, u"big.bin in Single.bin cannot be read");
    }
}

TEST_F(ZipArchiveTest, SizesTheDataCannotHoldAreRefusedBeforeRoomIsMadeForThem)
{
    // The sizes in both headers of a one-entry archive, set to claims the entry's
    // data cannot back: 2 GiB out of a few hundred deflated bytes, or stored
    // bytes that run past the end of the archive.
    const auto patched = [&](const std::string& options, bool compressedToo)
    {
        std::filesystem::remove(folder.Path("Single.bin"));
        EXPECT_TRUE(RunZip(folder, "pack", options + " ../Single.bin big.bin"));
        std::string bytes = folder.Read("Single.bin");
        // Writes value low byte first, as zip headers store their numbers.
        const auto set = [&](size_t at, uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
                bytes[at + size_t(i)] = char(value >> (8 * i));
        };
        const size_t local = bytes.find(std::string("PK\x03\x04", 4));
        const size_t central = bytes.find(std::string("PK\x01\x02", 4));
        EXPECT_TRUE(local != std::string::npos && central != std::string::npos);
        set(local + 22, 0x7FFF0000);
        set(central + 24, 0x7FFF0000);
        if (compressedToo)
        {
            set(local + 18, 0x7FFF0000);
            set(central + 20, 0x7FFF0000);
        }
        folder.Write("Single.bin", bytes);
    };
    for (const std::string& options : {std::string(), "-P " + kPassword})
    {
        SCOPED_TRACE(options);
        // The deflated entry keeps its true compressed size, so only the uncompressed claim is
        // false.
        patched(options, false);
        ExpectNoDataFrom(u"Single.bin", true, u"big.bin in Single.bin cannot be read: damaged entry");
        // The stored entry, made with -0, gets both sizes patched alike, so the claimed bytes run
        // past the archive's end.
        patched("-0 " + options, true);
        ExpectNoDataFrom(u"Single.bin", true, u"big.bin in Single.bin cannot be read: damaged entry");
    }
}

} // namespace
