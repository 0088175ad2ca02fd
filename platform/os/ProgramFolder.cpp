#include "platform/os/ProgramFolder.h"

#include <unistd.h>

#include <vector>

namespace os
{

namespace
{

std::string ReadProgramPath()
{
    std::vector<char> buffer(4096);
    for (;;)
    {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length <= 0) return std::string();
        if (size_t(length) < buffer.size()) return std::string(buffer.data(), size_t(length));
        if (buffer.size() >= (1u << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::string GetProgramFolder()
{
    const std::string path = ReadProgramPath();
    const size_t separator = path.rfind('/');
    if (separator == std::string::npos) return std::string();
    return separator == 0 ? std::string("/") : path.substr(0, separator);
}

} // namespace os
