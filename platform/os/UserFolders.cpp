#include "platform/os/UserFolders.h"

#include <cstdlib>

namespace os
{

namespace
{
// Relative values are invalid by the desktop's rules and are ignored.
std::string AbsoluteEnvironmentPath(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::string();
    std::string path(value);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

std::string GetUserDataFolder()
{
    std::string folder = AbsoluteEnvironmentPath("XDG_DATA_HOME");
    if (!folder.empty()) return folder;
    const std::string home = AbsoluteEnvironmentPath("HOME");
    if (home.empty()) return std::string();
    return (home == "/" ? std::string() : home) + "/.local/share";
}

} // namespace os
