/*
 * Checks the POSIX file layer in a fresh FileTestFolder per test: reading and writing refuse
 * anything but regular files, writes replace old content, renames never overwrite, removal, the
 * probes that touch nothing, folder creation and listing, and an exclusive lock file.
 */
#include "platform/os/File.h"

#include "tests/platform/os/FileTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace
{

TEST(File, ReadsRegularFilesOnly)
{
    FileTestFolder folder;
    folder.Write("a.bin", "hello");
    folder.MakeFolder("sub");
    // mkfifo makes a named pipe, a path that exists but is not a regular file.
    ASSERT_EQ(::mkfifo(folder.Path("pipe").c_str(), 0600), 0);

    auto file = os::File::OpenRead(folder.Path("a.bin"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), 5);
    char buffer[8] = {};
    EXPECT_EQ(file->Read(buffer, 8), 5u);
    EXPECT_STREQ(buffer, "hello");
    // Seeking back 2 from the end of 5 bytes leaves the position at 3.
    EXPECT_TRUE(file->Seek(-2, os::File::FromEnd));
    EXPECT_EQ(file->Tell(), 3);

    // A pipe would block a plain open; a folder opens on this system but is no file.
    // Only what is there is said to be unreadable, with the reason.
    const struct
    {
        const char* name;
        const char* failure;
    } unread[] = {
        {"sub", "Is a directory"}, {"pipe", "not a regular file"}, {"missing", ""}, {"a.bin/x", ""}};
    for (const auto& c : unread)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(os::File::OpenRead(folder.Path(c.name)));
        EXPECT_FALSE(os::CanReadFile(folder.Path(c.name)));
        EXPECT_EQ(os::GetReadFailure(folder.Path(c.name)), c.failure);
    }
    EXPECT_EQ(os::GetReadFailure(folder.Path("a.bin")), "");
    // Nor is anything but a regular file opened (or emptied) for writing.
    EXPECT_FALSE(os::File::OpenWrite(folder.Path("sub")));
    EXPECT_FALSE(os::File::OpenWrite(folder.Path("pipe")));
    EXPECT_EQ(os::GetFileKind(folder.Path("a.bin")), os::FileKind::Regular);
    EXPECT_EQ(os::GetFileKind(folder.Path("sub")), os::FileKind::Folder);
    EXPECT_EQ(os::GetFileKind(folder.Path("pipe")), os::FileKind::Other);
    EXPECT_EQ(os::GetFileKind(folder.Path("missing")), os::FileKind::Missing);
}

TEST(File, WritingReplacesAndSizeCountsBufferedBytes)
{
    FileTestFolder folder;
    folder.Write("out.txt", "old content");
    auto file = os::File::OpenWrite(folder.Path("out.txt"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Write("new", 3), 3u);
    EXPECT_EQ(file->Size(), 3);
    EXPECT_EQ(file->Tell(), 3);
    EXPECT_TRUE(file->Flush());
    file.reset();
    // Opening for writing emptied the old content, so only "new" remains.
    EXPECT_EQ(folder.Read("out.txt"), "new");
}

TEST(File, RenamingToANewPathNeverReplaces)
{
    FileTestFolder folder;
    folder.Write("a", "first");
    folder.Write("taken", "kept");
    folder.MakeFolder("sub");
    // An existing file or folder as the target is refused, and the target is left as it was.
    EXPECT_FALSE(os::RenameFileToNewPath(folder.Path("a"), folder.Path("taken")));
    EXPECT_FALSE(os::RenameFileToNewPath(folder.Path("a"), folder.Path("sub")));
    EXPECT_FALSE(os::RenameFileToNewPath(folder.Path("missing"), folder.Path("new")));
    EXPECT_EQ(folder.Read("taken"), "kept");
    EXPECT_TRUE(os::RenameFileToNewPath(folder.Path("a"), folder.Path("new")));
    EXPECT_EQ(folder.Read("new"), "first");
    EXPECT_EQ(os::GetFileKind(folder.Path("a")), os::FileKind::Missing);
}

TEST(File, RemoveFileRemovesOnceAndTagsNeverRepeat)
{
    FileTestFolder folder;
    folder.Write("free.tmp", "new");
    EXPECT_TRUE(os::RemoveFile(folder.Path("free.tmp")));
    EXPECT_FALSE(os::RemoveFile(folder.Path("free.tmp")));
    // Two calls in a row give different tags.
    EXPECT_NE(os::UniqueNameTag(), os::UniqueNameTag());
}

TEST(File, CanWriteTestsWithoutTouching)
{
    FileTestFolder folder;
    folder.Write("keep.txt", "precious");
    folder.Write("blocker", "a file where a folder would go");
    EXPECT_TRUE(os::CanWriteFile(folder.Path("keep.txt")));
    EXPECT_EQ(folder.Read("keep.txt"), "precious");
    // Missing parent folders still count as writable, but the probe creates none of them.
    EXPECT_TRUE(os::CanWriteFile(folder.Path("new/deeper/file.txt")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("new")));
    // A regular file in the parent path makes the path unwritable.
    EXPECT_FALSE(os::CanWriteFile(folder.Path("blocker/file.txt")));
    folder.MakeFolder("sub");
    EXPECT_FALSE(os::CanWriteFile(folder.Path("sub")));
}

TEST(File, FoldersAreListedAndMade)
{
    FileTestFolder folder;
    EXPECT_TRUE(os::CreateParentFolders(folder.Path("a/b/c/file.txt")));
    EXPECT_EQ(os::GetFileKind(folder.Path("a/b/c")), os::FileKind::Folder);
    EXPECT_TRUE(os::CreateFolder(folder.Path("a")));
    folder.Write("a/x.txt", "");
    folder.Write("blocker", "");
    EXPECT_FALSE(os::CreateFolder(folder.Path("blocker")));
    // A file on the way blocks the creation of parent folders.
    EXPECT_FALSE(os::CreateParentFolders(folder.Path("blocker/y/z.txt")));

    auto names = os::ListFolder(folder.Path("a"));
    ASSERT_TRUE(names);
    // Listing order is not fixed, so the names are sorted before comparing; the result holds the
    // folder b and the file.
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"b", "x.txt"}));
    EXPECT_FALSE(os::ListFolder(folder.Path("missing")));
}

TEST(File, LockIsExclusiveUntilReleased)
{
    FileTestFolder folder;
    auto first = os::FileLock::Acquire(folder.Path("App_tmp"));
    ASSERT_TRUE(first);
    // While the first lock is held, a second Acquire on the same path fails; releasing the first
    // lets it succeed.
    EXPECT_FALSE(os::FileLock::Acquire(folder.Path("App_tmp")));
    first.reset();
    EXPECT_TRUE(os::FileLock::Acquire(folder.Path("App_tmp")));
}

} // namespace
