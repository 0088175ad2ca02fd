// WriteWholeFile on a disk folder: writers that share the folder, and writes the
// system refuses.
#include "engine/core/io/krFile.h"
#include "platform/os/File.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The names in the folder, sorted.
std::vector<std::string> FolderNames(const MountedTestFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A child process that saves name over and over with its own bytes once the
// start pipe closes; its exit code counts the saves that failed.
pid_t StartWriter(char fill, const int startPipe[2])
{
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::close(startPipe[1]);
    char go = 0;
    [[maybe_unused]] const ssize_t got = ::read(startPipe[0], &go, 1);
    const std::string bytes(size_t(1) << 18, fill);
    int failures = 0;
    for (int i = 0; i < 40; ++i)
        if (!WriteWholeFile(krString(u"Shared.bin"), bytes.data(), int32_t(bytes.size()))) ++failures;
    std::_Exit(failures);
}

TEST(krWholeFileWrite, TwoProcessesSavingOneFileAtOnceLeaveOneWholeCopy)
{
    MountedTestFolder folder;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const pid_t writers[] = {StartWriter('a', start), StartWriter('b', start)};
    ASSERT_GT(writers[0], 0);
    ASSERT_GT(writers[1], 0);
    // Both begin together: the close wakes both reads.
    ::close(start[1]);
    ::close(start[0]);
    for (const pid_t writer : writers)
    {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed";
    }
    const std::string saved = folder.Read("Shared.bin");
    ASSERT_EQ(saved.size(), size_t(1) << 18);
    EXPECT_TRUE(saved == std::string(saved.size(), 'a') || saved == std::string(saved.size(), 'b'));
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"Shared.bin"});
}

// Under a file-size limit of 1 KiB, saves 4 KiB; exits with 0 when the save
// failed, after printing its reason.
[[noreturn]] void SaveBeyondTheSizeLimit()
{
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 1024;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string bytes(4096, 'x');
    krString whyNot;
    const bool saved = WriteWholeFile(krString(u"Config.cfg"), bytes.data(), int32_t(bytes.size()), &whyNot);
    std::fprintf(stderr, "%s\n", whyNot.ToUtf8().c_str());
    std::_Exit(saved ? 1 : 0);
}

TEST(krWholeFileWrite, ARefusedWriteFailsWithItsReasonAndLeavesNothingBehind)
{
    MountedTestFolder folder;
    folder.Write("Config.cfg", "old");
    // In a child, where the file-size limit cannot reach the test program; by
    // default the system ends a process that writes beyond it.
    EXPECT_EXIT(SaveBeyondTheSizeLimit(), testing::ExitedWithCode(0),
                "did not take its bytes \\(File too large\\)");
    EXPECT_EQ(folder.Read("Config.cfg"), "old");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"Config.cfg"});
}

TEST(krWholeFileWrite, AFileThatCannotTakeTheOldOnesPlaceIsRemoved)
{
    MountedTestFolder folder;
    folder.MakeFolder("Config.cfg");
    krString whyNot;
    EXPECT_FALSE(WriteWholeFile(krString(u"Config.cfg"), "new", 3, &whyNot));
    EXPECT_EQ(whyNot.ToUtf8(), "the written file could not take the old one's place (Is a directory)");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"Config.cfg"});
}

// Where the folder takes no new file, the save says what the system said.
TEST(krWholeFileWrite, AFolderThatTakesNoNewFileGivesTheSystemsReason)
{
    struct Case
    {
        std::u16string name;
        const char* whyNot;
    };
    const Case cases[] = {
        {u"Blocker\\Config.cfg", "the write folder did not take a new file (Not a directory)"},
        {u"Blocker\\Deeper\\Config.cfg", "the write folder did not take a new file (Not a directory)"},
        {std::u16string(300, u'n'), "the write folder did not take a new file (File name too long)"},
    };
    for (const Case& c : cases)
    {
        MountedTestFolder folder;
        folder.Write("Blocker", "a file where a folder would go");
        krString whyNot;
        EXPECT_FALSE(WriteWholeFile(krString(std::u16string_view(c.name)), "new", 3, &whyNot));
        EXPECT_EQ(whyNot.ToUtf8(), c.whyNot);
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"Blocker"});
    }
}

// A child that makes a temporary for name, as a save does, and either dies
// at once or holds it until its pipe closes.
pid_t StartTemporaryWriter(const std::string& name, bool dies, const int holdPipe[2], const int madePipe[2])
{
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::close(holdPipe[1]);
    std::string tag, whyNot;
    const std::unique_ptr<os::File> file = os::File::CreateTemporary(name, tag, whyNot);
    [[maybe_unused]] const ssize_t told = ::write(madePipe[1], file ? "1" : "0", 1);
    if (dies) std::_Exit(0);
    char done = 0;
    [[maybe_unused]] const ssize_t got = ::read(holdPipe[0], &done, 1);
    std::_Exit(0);
}

// Temporaries a crashed run left (this process's own id among them, as a
// restarted program in a container gets its old id) go at the next save;
// one a live writer holds stays.
TEST(krWholeFileWrite, TemporariesThatNoLiveWriterHoldsAreRemovedAndDoNotStopASave)
{
    MountedTestFolder folder;
    int hold[2], made[2];
    ASSERT_EQ(::pipe(hold), 0);
    ASSERT_EQ(::pipe(made), 0);
    const pid_t dead = StartTemporaryWriter(folder.Path("Config.cfg"), true, hold, made);
    const pid_t live = StartTemporaryWriter(folder.Path("Config.cfg"), false, hold, made);
    // One byte from each child: '1' when it made its temporary.
    std::string result;
    for (char byte = 0; result.size() < 2 && ::read(made[0], &byte, 1) == 1;)
        result += byte;
    EXPECT_EQ(result, "11");
    int status = 0;
    ASSERT_EQ(::waitpid(dead, &status, 0), dead);
    // The tags this process gives next, left by a run that had its id.
    const std::string own = os::UniqueNameTag();
    const std::string pid = own.substr(0, own.find('-'));
    const int next = std::stoi(own.substr(own.find('-') + 1)) + 1;
    for (int i = next; i < next + 80; ++i)
        folder.Write("Config.cfg." + pid + "-" + std::to_string(i) + ".tmp", "stale");
    // Not of the writer's form: someone else's.
    folder.Write("Config.cfg.backup.tmp", "other");

    krString whyNot;
    EXPECT_TRUE(WriteWholeFile(krString(u"Config.cfg"), "new", 3, &whyNot)) << whyNot.ToUtf8();
    EXPECT_EQ(folder.Read("Config.cfg"), "new");
    const std::vector<std::string> names = FolderNames(folder);
    ::close(hold[1]);
    ASSERT_EQ(::waitpid(live, &status, 0), live);
    for (const int end : {hold[0], made[0], made[1]})
        ::close(end);
    ASSERT_EQ(names.size(), 3u) << "the live writer's temporary stays, no other";
    EXPECT_EQ(names[0], "Config.cfg");
    EXPECT_EQ(names[1].rfind("Config.cfg." + std::to_string(live) + "-", 0), 0u) << names[1];
    EXPECT_EQ(names[2], "Config.cfg.backup.tmp");
}

} // namespace
