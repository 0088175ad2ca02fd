#include "engine/core/io/krPackedFileSystem.h"

#include "engine/core/io/krFile.h"
#include "engine/core/io/krMemoryStream.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krStreamBytes.h"
#include "tools/krx/KrxWriter.h"

#include <gtest/gtest.h>

namespace
{

constexpr int32_t kBlock = 0x8000;
const krString kArchive(u"KRD\\Test.KRX");

std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A table written record by record, then filler up to fileSize.
std::string TableFile(int32_t count, const std::vector<krx::Record>& records, size_t fileSize)
{
    krMemoryWriteStream out;
    krx::WriteTable(out, count, records);
    std::string bytes = AsText(out.GetBytes());
    for (size_t i = bytes.size(); i < fileSize; ++i)
        bytes.push_back(char(i % 251));
    return bytes;
}

// Raw int32 values, little-endian, then filler up to fileSize.
std::string RawFile(std::initializer_list<int32_t> values, size_t fileSize)
{
    krMemoryWriteStream out;
    for (int32_t value : values)
        out.WriteInt32(value);
    std::string bytes = AsText(out.GetBytes());
    bytes.resize(std::max(bytes.size(), fileSize), 'x');
    return bytes;
}

class PackedArchiveTest : public testing::Test
{
protected:
    // Stored as krd/test.krx, so opening also has to find it whatever its case.
    void WriteArchive(const std::string& bytes) { folder.Write("krd/test.krx", bytes); }

    MountedTestFolder folder;
};

TEST_F(PackedArchiveTest, OpensEntriesByTheirRecordWhateverTheCase)
{
    const std::string bytes = TableFile(1, {{"A\\B.tga", 4096, 10}}, 5000);
    WriteArchive(bytes);
    folder.Write("A/B.tga", "loose file");

    auto archive = std::make_unique<krFastTableFS>(kArchive);
    ASSERT_TRUE(archive->IsOpen());
    EXPECT_TRUE(folder.Printed(u"Opening FastTableFS: KRD\\Test.KRX"));
    const std::unique_ptr<krReadStream> stream = archive->OpenRead(krString(u"a\\b.TGA"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetSize(), 10);
    EXPECT_EQ(ReadRest(*stream), bytes.substr(4096, 10));
    EXPECT_FALSE(archive->OpenRead(krString(u"A\\B")));

    // Mounted first, its entries win over loose files; opening and FileCanRead
    // (through which the resource factories find files) see them, FileExists not.
    EXPECT_EQ(ReadRest(*OpenFileRead(krString(u"A\\B.tga"))), "loose file");
    krFileSystem::MountFirst(archive.get());
    EXPECT_EQ(ReadRest(*OpenFileRead(krString(u"A\\B.tga"))), bytes.substr(4096, 10));
    EXPECT_FALSE(archive->Exists(krString(u"A\\B.tga")));
    EXPECT_TRUE(archive->CanRead(krString(u"a\\b.TGA")));
    EXPECT_FALSE(archive->CanRead(krString(u"A\\C.tga")));
    krStringArray listed;
    EXPECT_FALSE(archive->ListFiles(listed, krString(u"A\\*.*"), false, false));

    archive.reset();
    EXPECT_TRUE(folder.Printed(u"Closing FastTableFS: ReadCount = 1"));
    EXPECT_EQ(ReadRest(*OpenFileRead(krString(u"A\\B.tga"))), "loose file");
}

TEST_F(PackedArchiveTest, ReadsThroughTheBlockCacheWithReadAhead)
{
    // 40 entries of one block each, every one straddling a block boundary.
    std::vector<krx::Entry> entries;
    for (int i = 0; i < 40; ++i)
    {
        std::vector<uint8_t> bytes(kBlock);
        for (size_t j = 0; j < bytes.size(); ++j)
            bytes[j] = uint8_t(i * 31 + j * 7 + j / 1000);
        entries.push_back({"E" + std::to_string(100 + i), std::move(bytes)});
    }
    std::string error;
    const auto packed = krx::Pack(entries, error);
    ASSERT_TRUE(packed) << error;
    WriteArchive(AsText(*packed));

    krFastTableFS archive(kArchive);
    // The table's block and the one read ahead after it.
    EXPECT_EQ(archive.GetReadCount(), 2);
    for (const krx::Entry& entry : entries)
    {
        const std::unique_ptr<krReadStream> stream = archive.OpenRead(krString::FromUtf8(entry.name.c_str()));
        ASSERT_TRUE(stream);
        EXPECT_EQ(ReadRest(*stream), AsText(entry.bytes)) << entry.name;
    }
    // Read straight through, every block of the file was loaded exactly once.
    const int32_t blocks = int32_t((packed->size() + kBlock - 1) / kBlock);
    EXPECT_EQ(archive.GetReadCount(), blocks);

    // The first blocks have since been pushed out of the 32 slots.
    uint8_t first = 0;
    archive.OpenRead(krString(u"e100"))->Read(&first, 1);
    EXPECT_EQ(first, entries[0].bytes[0]);
    EXPECT_GT(archive.GetReadCount(), blocks);
}

TEST_F(PackedArchiveTest, ReadsAheadOnlyForStraightReads)
{
    // One entry of blocks 4 to 11 in a file of 14 blocks.
    const std::string bytes = TableFile(1, {{"E", 4 * kBlock, 8 * kBlock}}, 14 * kBlock);
    WriteArchive(bytes);
    krFastTableFS archive(kArchive);
    ASSERT_EQ(archive.GetReadCount(), 2);
    const auto expect = [&](krReadStream& stream, int32_t at, int32_t count, int32_t reads)
    {
        SCOPED_TRACE(testing::Message() << "at " << at << ", " << count << " bytes");
        std::string got(size_t(count), '\0');
        stream.Seek(at, krStream::FromStart);
        EXPECT_EQ(stream.Read(got.data(), count), count);
        EXPECT_EQ(got, bytes.substr(size_t(4 * kBlock + at), size_t(count)));
        EXPECT_EQ(archive.GetReadCount(), reads);
    };

    // Random reads load the blocks they touch and nothing more.
    const auto random = archive.OpenRead(krString(u"E"));
    expect(*random, 5 * kBlock + 100, 10, 3);
    expect(*random, 2 * kBlock + 50, 10, 4);
    expect(*random, 5 * kBlock - 5, 10, 5);
    expect(*random, 2 * kBlock + 500, 10, 5);

    // Reading on from the last read (a new stream from its start) reads the
    // next block ahead.
    const auto straight = archive.OpenRead(krString(u"E"));
    expect(*straight, 0, 10, 7);
    std::string rest(size_t(kBlock), '\0');
    EXPECT_EQ(straight->Read(rest.data(), kBlock - 10), kBlock - 10);
    EXPECT_EQ(archive.GetReadCount(), 7); // block 5 was read ahead already

    // Whole blocks go straight to the caller; the head and tail of a straight
    // request that is not aligned come through the cache.
    const auto whole = archive.OpenRead(krString(u"E"));
    expect(*whole, 0, 8 * kBlock, 7 + 8 + 1);
    expect(*whole, 100, 5 * kBlock, 16 + 4);
    expect(*whole, 5 * kBlock + 100, kBlock, 20 + 1 + 1);

    // A jump elsewhere for a page or more whose blocks are not loaded is read
    // straight, in one read, loading nothing (entry block 3 is the only one not
    // loaded by now); smaller ones, or ones that touch a loaded block, come
    // through the cache.
    const auto jumping = archive.OpenRead(krString(u"E"));
    expect(*jumping, 3 * kBlock + 100, 4096, 23);
    expect(*jumping, 3 * kBlock + 200, 10, 24);
    expect(*jumping, 3 * kBlock + 300, 4096, 24);
}

TEST_F(PackedArchiveTest, SeeksHonourTheirOriginAndShortReadsAreZeroFilled)
{
    const std::string bytes = TableFile(1, {{"E", 100, 10}}, 200);
    WriteArchive(bytes);
    krFastTableFS archive(kArchive);
    const std::unique_ptr<krReadStream> stream = archive.OpenRead(krString(u"E"));
    ASSERT_TRUE(stream);

    EXPECT_EQ(stream->Seek(8, krStream::FromStart), 0);
    EXPECT_EQ(stream->Tell(), 8);
    EXPECT_EQ(stream->Seek(-5, krStream::FromEnd), 0);
    EXPECT_EQ(stream->Tell(), 5);
    EXPECT_EQ(stream->Seek(100, krStream::FromStart), -1);
    EXPECT_EQ(stream->Seek(-6, krStream::FromCurrent), -1);
    EXPECT_EQ(stream->Tell(), 5);

    char buffer[10];
    EXPECT_EQ(stream->Read(buffer, 10), 5);
    EXPECT_EQ(std::string(buffer, 10), bytes.substr(105, 5) + std::string(5, '\0'));
    EXPECT_EQ(stream->Seek(0, krStream::FromStart), 0);
    EXPECT_EQ(ReadRest(*stream), bytes.substr(100, 10));
}

TEST_F(PackedArchiveTest, FirstOfRepeatedNamesCountsAndEntriesMayShareBytes)
{
    const std::string bytes =
        TableFile(4, {{"Same", 100, 4}, {"SAME", 120, 4}, {"Overlap", 102, 4}, {"Table", 0, 4}}, 200);
    WriteArchive(bytes);
    krFastTableFS archive(kArchive);
    EXPECT_EQ(archive.GetEntryCount(), 3);
    EXPECT_EQ(ReadRest(*archive.OpenRead(krString(u"same"))), bytes.substr(100, 4));
    EXPECT_EQ(ReadRest(*archive.OpenRead(krString(u"Overlap"))), bytes.substr(102, 4));
    EXPECT_EQ(ReadRest(*archive.OpenRead(krString(u"Table"))), std::string("\x04\x00\x00\x00", 4));
}

TEST_F(PackedArchiveTest, RefusesTablesThatDoNotFitTheFile)
{
    const size_t window = krFastTableFS::kTableWindow;
    const std::pair<const char*, std::string> cases[] = {
        {"shorter than its count", "\x01\x00"},
        {"count beyond the table", RawFile({0x7FFFFFFF}, 100)},
        {"more records counted than written", TableFile(2, {{"A", 0, 4}}, 0)},
        {"negative name length", RawFile({1, -1, 0, 4}, 100)},
        {"name length past the end", RawFile({1, 1000, 0, 4}, 100)},
        {"negative offset", TableFile(1, {{"A", -1, 4}}, 100)},
        {"negative size", TableFile(1, {{"A", 0, -4}}, 100)},
        {"entry past the end", TableFile(1, {{"A", 90, 11}}, 100)},
        {"offset and size overflowing", TableFile(1, {{"A", 0x7FFFFFF0, 0x7FFFFFF0}}, 100)},
        {"record crossing the first MiB", RawFile({1, int32_t(window) - 8}, window + 100)},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        WriteArchive(bytes);
        folder.console.lines.clear();
        EXPECT_FALSE(krFastTableFS::Open(kArchive));
        EXPECT_TRUE(folder.Printed(u"KRD\\Test.KRX: the table of contents does not fit the file"));
    }

    EXPECT_FALSE(krFastTableFS::Open(krString(u"KRD\\Missing.KRX")));
    EXPECT_TRUE(folder.Printed(u"KRD\\Missing.KRX cannot be opened"));

    // A count of zero or below is an archive without entries.
    for (int32_t count : {0, -5})
    {
        WriteArchive(RawFile({count}, 10));
        const auto empty = krFastTableFS::Open(kArchive);
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->GetEntryCount(), 0);
    }
}

TEST_F(PackedArchiveTest, StreamsStayReadableAfterTheArchiveIsUnmounted)
{
    const std::string bytes = TableFile(1, {{"E", 50, 20}}, 100);
    WriteArchive(bytes);
    auto archive = std::make_unique<krFastTableFS>(kArchive);
    const std::unique_ptr<krReadStream> stream = archive->OpenRead(krString(u"E"));
    ASSERT_TRUE(stream);
    archive.reset();
    EXPECT_EQ(ReadRest(*stream), bytes.substr(50, 20));
}

} // namespace
