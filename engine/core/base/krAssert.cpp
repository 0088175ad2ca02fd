/*
 * Sends failed debug checks to a handler set with SetCheckFailureHandler; the handler receives the
 * failure and control returns to the caller. With no handler set, the failure is written to
 * standard error and the process aborts. The file also records the thread that runs static
 * initialisation, which krIsMainThread compares against.
 */
#include "engine/core/base/krAssert.h"

#include "platform/os/Terminal.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

std::atomic<krCheckFailureHandler> s_checkFailureHandler{nullptr};

// Recorded on first use at the latest during static initialisation, which runs
// on the thread that starts the process.
std::thread::id MainThreadId()
{
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}

[[maybe_unused]] const bool s_mainThreadRecorded = (MainThreadId(), true);

} // namespace

krCheckFailureHandler SetCheckFailureHandler(krCheckFailureHandler handler)
{
    return s_checkFailureHandler.exchange(handler);
}

void krCheckFailed(const char* expression, const char* file, int line)
{
    if (krCheckFailureHandler handler = s_checkFailureHandler.load())
    {
        handler(expression, file, line);
        // A handler that returns lets the code after the failed check run on.
        return;
    }
    constexpr int kStandardError = 2;
    os::WriteAll(kStandardError,
                 std::string(file) + ":" + std::to_string(line) + ": check failed: " + expression + "\n");
    std::abort();
}

bool krIsMainThread()
{
    return std::this_thread::get_id() == MainThreadId();
}
