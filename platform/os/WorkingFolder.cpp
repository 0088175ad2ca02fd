/*
 * Reads and sets the process's working folder with getcwd and chdir.
 */
#include "platform/os/WorkingFolder.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace os
{

std::string GetWorkingFolder()
{
    std::vector<char> buffer(1024);
    while (getcwd(buffer.data(), buffer.size()) == nullptr)
    {
        // Only ERANGE means the buffer was too small. The buffer doubles from 1 KiB and gives up
        // at 1 MiB; any other error returns empty.
        if (errno != ERANGE || buffer.size() >= (1u << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

bool SetWorkingFolder(const std::string& folder)
{
    return !folder.empty() && chdir(folder.c_str()) == 0;
}

} // namespace os
