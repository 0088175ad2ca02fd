#pragma once
// The process's working folder, as UTF-8 text.
#include <string>

namespace os
{

// Empty when the system cannot tell.
std::string GetWorkingFolder();

// False when the folder cannot be made the working folder.
bool SetWorkingFolder(const std::string& folder);

} // namespace os
