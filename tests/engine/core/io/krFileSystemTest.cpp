/*
 * Tests the mount list behind the free file functions. File systems are searched in mount order:
 * MountFirst puts one in front, MountLast puts one behind, and destroying a file system takes it
 * off the list, which is how each test's mounts go away. MemoryFS is a minimal in-memory
 * krFileSystem used for this. Missing files still yield stream objects, and a debug mode reports
 * names written with a slash.
 */
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krMemoryStream.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krStreamBytes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

// Files in memory, listed in the order they were added, without sorting.
class MemoryFS : public krFileSystem
{
public:
    // Keeps the files in the order given, so ListFiles reports them unsorted and duplicates across
    // mounts stay visible.
    explicit MemoryFS(std::initializer_list<std::pair<const char16_t*, const char*>> files)
    {
        for (const auto& [name, bytes] : files)
            files_.emplace_back(name, bytes);
    }
    ~MemoryFS() override = default;

    bool Exists(const krString& name) override { return Find(name) != nullptr; }
    bool CanRead(const krString& name) override { return Find(name) != nullptr; }
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
        const std::string* bytes = Find(name);
        if (!bytes) return nullptr;
        return std::make_unique<krMemoryReadStream>(std::vector<uint8_t>(bytes->begin(), bytes->end()), name);
    }
    // Returns no writer at all, so the test can see what OpenFileWrite does when a mount cannot
    // write.
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }
    bool ListFiles(krStringArray& list, const krString&, bool, bool) override
    {
        for (const auto& [name, bytes] : files_)
            list.emplace_back(name.c_str());
        // Returns true only when there is something to list; the pattern and the flags are
        // ignored.
        return !files_.empty();
    }

private:
    const std::string* Find(const krString& name) const
    {
        for (const auto& [stored, bytes] : files_)
            if (name.EqualsW(stored.c_str())) return &bytes;
        return nullptr;
    }
    std::vector<std::pair<std::u16string, std::string>> files_;
};

// Copies the global mount list so it can be compared as a vector.
std::vector<const krFileSystem*> Mounts()
{
    const auto& mounts = krFileSystem::GetMounts();
    return {mounts.begin(), mounts.end()};
}

TEST(krFileSystem, DestroyedFileSystemsLeaveTheListInOrder)
{
    MemoryFS first({}), third({});
    {
        MemoryFS second({});
        krFileSystem::MountLast(&first);
        krFileSystem::MountLast(&second);
        krFileSystem::MountLast(&third);
        EXPECT_EQ(Mounts(), (std::vector<const krFileSystem*>{&first, &second, &third}));
    }
    // second left the list when its scope ended; first and third keep their order.
    EXPECT_EQ(Mounts(), (std::vector<const krFileSystem*>{&first, &third}));
    {
        MemoryFS neverMounted({});
    }
    // Destroying a file system that was never mounted leaves the list as it was.
    EXPECT_EQ(Mounts(), (std::vector<const krFileSystem*>{&first, &third}));
}

TEST(krFileSystem, FirstMountWithTheFileWins)
{
    MemoryFS folder({{u"Menu\\Main.krMenu", "folder"}, {u"Only.txt", "only"}});
    MemoryFS archive({{u"Menu\\Main.krMenu", "archive"}});
    krFileSystem::MountLast(&folder);
    krFileSystem::MountLast(&archive);
    // folder was mounted before archive, so its copy is read, although the requested name differs
    // in case from the stored one.
    EXPECT_EQ(ReadRest(*OpenFileRead(krString(u"menu\\main.krmenu"))), "folder");
    {
        MemoryFS packed({{u"Menu\\Main.krMenu", "packed"}});
        krFileSystem::MountFirst(&packed);
        // MountFirst puts packed ahead of folder until packed is destroyed below.
        EXPECT_EQ(ReadRest(*OpenFileRead(krString(u"Menu\\Main.krMenu"))), "packed");
    }
    EXPECT_EQ(ReadRest(*OpenFileRead(krString(u"Menu\\Main.krMenu"))), "folder");
    EXPECT_TRUE(FileExists(krString(u"Only.txt")));
    EXPECT_TRUE(FileCanRead(krString(u"Only.txt")));
    // MemoryFS gives no writer, so the file cannot be written.
    EXPECT_FALSE(FileCanWrite(krString(u"Only.txt")));
}

TEST(krFileSystem, MissingFilesAreEmptyStreams)
{
    MemoryFS folder({});
    krFileSystem::MountLast(&folder);
    auto reader = OpenFileRead(krString(u"Nowhere.bin"));
    // A missing file still gives a stream, not null: its size is -1, it keeps the requested name,
    // and reads return 0 bytes and clear the buffer.
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetSize(), -1);
    EXPECT_TRUE(reader->GetName().EqualsW(u"Nowhere.bin"));
    uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(reader->Read(bytes, 4), 0);
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);
    EXPECT_FALSE(FileExists(krString(u"Nowhere.bin")));

    auto writer = OpenFileWrite(krString(u"Out.bin"));
    // A failed write open likewise yields a stream, and its HasFailed is true.
    ASSERT_TRUE(writer);
    EXPECT_TRUE(writer->HasFailed());
    EXPECT_TRUE(writer->GetName().EqualsW(u"Out.bin"));
}

TEST(krFileSystem, DebugModeReportsSlashNames)
{
    RecordingSink sink;
    krConsoleHub::Global()->AddSink(&sink);
    MemoryFS folder({{u"A/B.txt", "x"}, {u"C.txt", "y"}});
    krFileSystem::MountLast(&folder);
    // In debug mode a name with a slash is still looked up, but a ^1 line reports it.
    SetFileDebugMode(true);
    EXPECT_TRUE(FileExists(krString(u"A/B.txt")));
    EXPECT_EQ(sink.lines, (std::vector<std::u16string>{u"^1A/B.txt is an invalid filename"}));
    krStringArray list;
    // A listing pattern with a slash lists nothing and adds a second report; C.txt below adds
    // none.
    EXPECT_FALSE(ListFiles(list, krString(u"A/*"), false, false));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(sink.lines.size(), 2u);
    EXPECT_TRUE(FileExists(krString(u"C.txt")));
    SetFileDebugMode(false);
    // With debug mode off, the same name is found silently.
    EXPECT_TRUE(FileExists(krString(u"A/B.txt")));
    EXPECT_EQ(sink.lines.size(), 2u);
    krConsoleHub::Global()->RemoveSink(&sink);
}

TEST(krFileSystem, ListingAddsFromEveryMount)
{
    MemoryFS folder({{u"b", ""}}), archive({{u"Z", ""}, {u"b", ""}});
    krFileSystem::MountLast(&folder);
    krFileSystem::MountLast(&archive);
    krStringArray list{krString(u"before")};
    // Results are appended after "before": b from folder, then Z and b from archive, so the
    // duplicate b sits at index 3.
    EXPECT_TRUE(ListFiles(list, krString(u"*"), false, false));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(list[3].EqualsW(u"b"));
    // The sorted listing keeps all three names, the duplicate included.
    EXPECT_EQ(ListFilesSorted(krString(u"*")).size(), 3u);
}

} // namespace
