/*
 * Starts the handler with posix_spawnp, which searches PATH, passing a copy of the environment
 * without its LD_PRELOAD entries. It records each child's pid so that later calls reap the
 * finished ones with non-blocking waitpid. A global pointer lets another opener stand in for the
 * desktop one.
 */
#include "platform/os/WebPage.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace os
{

namespace
{

WebPageOpener* g_opener = nullptr;

bool IsPreloadEntry(const char* entry)
{
    return std::strncmp(entry, "LD_PRELOAD=", 11) == 0;
}

} // namespace

bool DesktopWebPageOpener::Open(const std::string& url, std::string& why)
{
    // Reaping first keeps finished handlers from staying zombies and stops children_ from growing
    // with every call.
    Reap();
    std::vector<char*> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        if (!IsPreloadEntry(*entry)) environment.push_back(*entry);
    environment.push_back(nullptr);

    // Writable copies, since the argument array takes char* and the url is const.
    std::string program = program_;
    std::string page = url;
    char* arguments[] = {program.data(), page.data(), nullptr};
    pid_t child = 0;
    const int failure =
        posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environment.data());
    if (failure != 0)
    {
        // posix_spawnp returns the error number instead of setting errno.
        why = program_ + ": " + std::strerror(failure);
        return false;
    }
    children_.push_back(child);
    return true;
}

size_t DesktopWebPageOpener::Reap()
{
    std::erase_if(children_,
                  [](pid_t child)
                  {
                      int status = 0;
                      const pid_t done = waitpid(child, &status, WNOHANG);
                      // Gone already (reaped elsewhere) counts as ended too.
                      return done == child || (done < 0 && errno == ECHILD);
                  });
    return children_.size();
}

WebPageOpener& GetWebPageOpener()
{
    // Built on first use. A set opener is not owned and must stay alive while it is set.
    static DesktopWebPageOpener desktop;
    return g_opener != nullptr ? *g_opener : desktop;
}

void SetWebPageOpener(WebPageOpener* opener)
{
    g_opener = opener;
}

} // namespace os
