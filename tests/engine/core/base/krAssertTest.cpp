/*
 * Tests that a failed KR_ASSERT reports its expression and aborts. They also check that
 * weak-handle lookup and file-system mounting from a thread other than the main one fail the
 * krIsMainThread() check. CheckRecorder installs a handler that stores each failed expression
 * under a mutex and restores the earlier handler when destroyed; Taken hands over the list and
 * empties it. Both tests skip when KR_CHECKS is zero.
 */
#include "engine/core/base/krAssert.h"
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/io/krFileSystem.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

// Failed checks are kept instead of aborting while the recorder lives.
class CheckRecorder
{
public:
    // Clears failures left by an earlier recorder so a test sees only its own.
    CheckRecorder() : previous_(SetCheckFailureHandler(&Record)) { Failures().clear(); }
    ~CheckRecorder() { SetCheckFailureHandler(previous_); }

    static std::vector<std::string> Taken()
    {
        std::lock_guard<std::mutex> guard(Mutex());
        // Swaps the list for an empty one under the lock, so each call returns only the failures
        // since the last call.
        return std::exchange(Failures(), {});
    }

private:
    // Runs on whichever thread failed the check, hence the lock.
    static void Record(const char* expression, const char*, int)
    {
        std::lock_guard<std::mutex> guard(Mutex());
        Failures().emplace_back(expression);
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::string>& Failures()
    {
        static std::vector<std::string> failures;
        return failures;
    }

    krCheckFailureHandler previous_;
};

struct Target : krWeakTarget<Target>
{
};

class EmptyFileSystem : public krFileSystem
{
public:
    std::unique_ptr<krReadStream> OpenRead(const krString&) override { return nullptr; }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }
};

TEST(krAssert, AFailedCheckNamesItsExpressionAndAborts)
{
    if (!KR_CHECKS) GTEST_SKIP() << "checks are compiled out in this build";
    // The backslashes escape the plus signs in the death-test pattern.
    EXPECT_DEATH(KR_ASSERT(1 + 1 == 3), "check failed: 1 \\+ 1 == 3");
}

TEST(krAssert, MainThreadOnlyCallsFromAnotherThreadAreCaught)
{
    if (!KR_CHECKS) GTEST_SKIP() << "checks are compiled out in this build";
    CheckRecorder checks;
    Target target;
    EXPECT_EQ(Target::FromHandle(target.GetHandle()), &target);
    EXPECT_TRUE(CheckRecorder::Taken().empty()) << "the main thread may";

    // The same lookup that passed on the main thread must now record exactly one failure.
    std::thread([&] { Target::FromHandle(target.GetHandle()); }).join();
    EXPECT_EQ(CheckRecorder::Taken(), std::vector<std::string>{"krIsMainThread()"});
    // Mounted once, so that going at the end of the test unmounts it.
    EmptyFileSystem fileSystem;
    std::thread([&] { krFileSystem::MountFirst(&fileSystem); }).join();
    EXPECT_EQ(CheckRecorder::Taken(), std::vector<std::string>{"krIsMainThread()"});
}

} // namespace
