// A mission and its copy written together on a disk folder: writers that share
// the folder, a reader between their saves, and renames the system refuses.
#include "editor/krFilesWrittenTogether.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr size_t kSize = size_t(1) << 16;

std::vector<krFileToWrite> MissionAndCopy(char fill)
{
    const std::vector<uint8_t> bytes(kSize, uint8_t(fill));
    return {{krString(u"Scripts\\Race.krScript"), bytes}, {krString(u"Scripts\\Race.krScriptWII"), bytes}};
}

// The files below the folder, sorted; folders end with '/'.
std::vector<std::string> FolderNames(const MountedTestFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Root()))
        names.push_back(std::filesystem::relative(entry.path(), folder.Root()).string() +
                        (entry.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

// A child that saves the mission with its own bytes over and over once the
// start pipe closes; its exit code counts the saves that failed.
pid_t StartSaver(char fill, const int startPipe[2])
{
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::close(startPipe[1]);
    char go = 0;
    [[maybe_unused]] const ssize_t got = ::read(startPipe[0], &go, 1);
    const std::vector<krFileToWrite> files = MissionAndCopy(fill);
    int failures = 0;
    for (int i = 0; i < 60; ++i)
    {
        krString whyNot;
        if (!WriteFilesTogether(files, whyNot)) ++failures;
    }
    std::_Exit(failures);
}

// Whole: one of the three missions, every byte of it.
bool IsWholeMission(const std::string& bytes)
{
    if (bytes.size() != kSize) return false;
    return std::any_of(std::begin("oab"), std::end("oab") - 1,
                       [&bytes](char fill) { return bytes == std::string(kSize, fill); });
}

TEST(krFilesWrittenTogether, TwoEditorsSavingOneMissionBothSucceedAndAReaderSeesOnlyWholeMissions)
{
    MountedTestFolder folder;
    folder.Write("Scripts/Race.krScript", std::string(kSize, 'o'));
    folder.Write("Scripts/Race.krScriptWII", std::string(kSize, 'o'));
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const pid_t savers[] = {StartSaver('a', start), StartSaver('b', start)};
    ASSERT_GT(savers[0], 0);
    ASSERT_GT(savers[1], 0);
    ::close(start[1]);
    ::close(start[0]);
    // Read while they save, until both are done.
    int torn = 0, reads = 0;
    std::vector<pid_t> running(std::begin(savers), std::end(savers));
    while (!running.empty())
    {
        const std::string mission = folder.Read("Scripts/Race.krScript");
        ++reads;
        if (!IsWholeMission(mission)) ++torn;
        for (auto it = running.begin(); it != running.end();)
        {
            int status = 0;
            const pid_t done = ::waitpid(*it, &status, WNOHANG);
            if (done == 0)
            {
                ++it;
                continue;
            }
            ASSERT_EQ(done, *it);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed";
            it = running.erase(it);
        }
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_TRUE(IsWholeMission(folder.Read("Scripts/Race.krScript")));
    EXPECT_TRUE(IsWholeMission(folder.Read("Scripts/Race.krScriptWII")));
    EXPECT_EQ(FolderNames(folder),
              (std::vector<std::string>{"Scripts/", "Scripts/Race.krScript", "Scripts/Race.krScriptWII"}));
}

// A link at "<name>.tmp", where saves once put their bytes, is not followed:
// the file it points to stays as it was, and the mission becomes a file.
TEST(krFilesWrittenTogether, ALinkWhereATemporaryOnceWentIsNotFollowed)
{
    MountedTestFolder folder;
    folder.Write("Victim.txt", "untouched");
    folder.MakeFolder("Scripts");
    std::filesystem::create_symlink(folder.Root() / "Victim.txt",
                                    folder.Root() / "Scripts/Race.krScript.tmp");
    krString whyNot;
    ASSERT_TRUE(WriteFilesTogether(MissionAndCopy('a'), whyNot)) << whyNot.ToUtf8();
    EXPECT_EQ(folder.Read("Victim.txt"), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(folder.Root() / "Scripts/Race.krScript"));
    EXPECT_TRUE(folder.Read("Scripts/Race.krScript") == std::string(kSize, 'a'));
}

// A folder where the copy goes: its rename fails after the mission's, and
// the mission is put back as it was (no mission when there was none).
TEST(krFilesWrittenTogether, WhenTheCopyCannotTakeItsPlaceTheMissionIsPutBack)
{
    for (const bool missionWasThere : {true, false})
    {
        SCOPED_TRACE(missionWasThere);
        MountedTestFolder folder;
        if (missionWasThere) folder.Write("Scripts/Race.krScript", "old mission");
        folder.MakeFolder("Scripts/Race.krScriptWII/in");
        krString whyNot;
        EXPECT_FALSE(WriteFilesTogether(MissionAndCopy('a'), whyNot));
        EXPECT_EQ(whyNot.ToUtf8(), "Scripts\\Race.krScriptWII: the written file could not take the old one's "
                                   "place (Is a directory)");
        EXPECT_EQ(folder.Read("Scripts/Race.krScript").substr(0, 20),
                  missionWasThere ? "old mission" : "<missing>");
        std::vector<std::string> expected{"Scripts/", "Scripts/Race.krScriptWII/",
                                          "Scripts/Race.krScriptWII/in/"};
        if (missionWasThere) expected.insert(expected.begin() + 1, "Scripts/Race.krScript");
        EXPECT_EQ(FolderNames(folder), expected);
    }
}

// Files that refuse the copy's rename and keep no second names: the mission
// cannot be put back, and the reason says that it is the new one.
class NoCopyFiles : public MemoryFileSystem
{
public:
    bool Rename(const krString& from, const krString& to, krString& whyNot) override
    {
        return !to.EndsWithW(u"WII") && MemoryFileSystem::Rename(from, to, whyNot);
    }
};

TEST(krFilesWrittenTogether, AMissionThatCannotBePutBackIsNamedAsTheNewOne)
{
    NoCopyFiles files;
    files.Put(u"Scripts\\Race.krScript", "old mission");
    krString whyNot;
    EXPECT_FALSE(WriteFilesTogether(MissionAndCopy('a'), whyNot));
    EXPECT_EQ(whyNot.ToUtf8(),
              "Scripts\\Race.krScriptWII: the written file could not take the old one's place; "
              "Scripts\\Race.krScript holds the new version already");
    EXPECT_TRUE(files.Get(u"Scripts\\Race.krScript") == std::string(kSize, 'a'));
}

} // namespace
