// WriteWholeFile on a disk folder: writers that share the folder, and writes the
// system refuses.
#include "engine/core/io/krFile.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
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
    EXPECT_EQ(whyNot.ToUtf8(), "the written file could not take the old one's place");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"Config.cfg"});
}

} // namespace
