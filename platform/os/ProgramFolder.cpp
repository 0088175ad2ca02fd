/*
 * Finds the executable through the /proc/self/exe link and cuts off its last component to get the
 * folder.
 */
#include "platform/os/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace os
{

std::string GetProgramPath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string GetProgramFolder()
{
    const std::string path = GetProgramPath();
    const size_t separator = path.rfind('/');
    if (separator == std::string::npos) return std::string();
    // A path such as "/prog" has its separator at 0, which yields "/" rather than an empty string.
    return separator == 0 ? std::string("/") : path.substr(0, separator);
}

} // namespace os
