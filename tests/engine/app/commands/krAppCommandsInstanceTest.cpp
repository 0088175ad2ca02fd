/*
 * Tests single-instance detection through krAppInstance::Detect and the detectinstance script
 * command. Detection picks a writable folder under XDG_DATA_HOME, creates it with a _tmp lock file
 * and mounts it first. The fixture points XDG_DATA_HOME into a throwaway folder for each test. A
 * second detection fails while the first one holds the lock.
 */
#include "engine/app/commands/krAppCommandsInstance.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "platform/os/File.h"
#include "tests/engine/app/commands/krAppCommandsTestFixture.h"
#include "tests/platform/os/FileTestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace
{

// Sets an environment variable for the test's lifetime.
class ScopedEnvironment
{
public:
    // Keeps any existing value so the destructor can put it back. name_ keeps only the pointer, so
    // the name must outlive this object.
    ScopedEnvironment(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class AppInstanceTest : public AppCommandsTest
{
protected:
    // folder is declared before data_, so it already exists when its path is read here, and data_
    // restores the variable before folder goes.
    AppInstanceTest() : data_("XDG_DATA_HOME", folder.Path("home/data")) {}
    // Clears WritePath so the next test does not start with this one's folder.
    ~AppInstanceTest() override { krVariables.Set(krString(u"WritePath"), krString()); }

    std::string WriteFolder() const { return folder.Path("home/data/RuvexTest/"); }

    FileTestFolder folder;

private:
    ScopedEnvironment data_;
};

// The data folder does not exist yet, as on a fresh account: it is made.
TEST_F(AppInstanceTest, TheWritableFolderIsMadeMountedFirstAndLocked)
{
    {
        krAppInstance instance;
        ASSERT_TRUE(instance.Detect(krString(u"RuvexTest")));
        EXPECT_EQ(krVariables.Get(u"WritePath").GetValue().ToUtf8(), WriteFolder());
        EXPECT_TRUE(std::filesystem::is_directory(WriteFolder()));
        EXPECT_TRUE(std::filesystem::is_regular_file(WriteFolder() + "_tmp"));

        const auto* first = dynamic_cast<krFolderFS*>(krFileSystem::GetMounts().front());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetPath().ToUtf8(), WriteFolder());
        folder.Write("home/data/RuvexTest/Saved.txt", "x");
        // The lookup finds Saved.txt through the mount despite the different letter case.
        EXPECT_TRUE(FileExists(krString(u"saved.TXT")));

        // A second copy cannot take the lock while this one holds it.
        EXPECT_EQ(os::FileLock::Acquire(WriteFolder() + "_tmp"), nullptr);
        krAppInstance second;
        EXPECT_FALSE(second.Detect(krString(u"RuvexTest")));
        EXPECT_TRUE(instance.HoldsLock());
    }
    // Leaving the scope releases the lock and removes the mount, so the file is no longer found.
    EXPECT_NE(os::FileLock::Acquire(WriteFolder() + "_tmp"), nullptr);
    EXPECT_FALSE(FileExists(krString(u"saved.TXT")));
}

TEST_F(AppInstanceTest, TheCommandEndsASecondCopyWithExitCodeMinusOne)
{
    host.RunUtf8(0, "setappname('RuvexTest')");
    // The child process runs the command; the lock is free, then held by this process.
    EXPECT_EXIT(
        {
            host.RunUtf8(0, "detectinstance()");
            const bool chosen = krVariables.Get(u"WritePath").GetValue().ToUtf8() == WriteFolder();
            std::_Exit(chosen ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // With the lock held here, the child's detectinstance ends it with -1, which the exit status
    // reports as 255, its low eight bits.
    const auto held = os::FileLock::Acquire(WriteFolder() + "_tmp");
    ASSERT_NE(held, nullptr);
    EXPECT_EXIT(host.RunUtf8(0, "detectinstance() print('still running')"), testing::ExitedWithCode(255), "");
}

} // namespace
