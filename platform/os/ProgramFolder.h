#pragma once
// Where the running program's executable lies, as UTF-8 text.
#include <string>

namespace os
{

// The executable's full path; empty when the system cannot tell.
std::string GetProgramPath();

// The folder that holds the executable, without a trailing separator ("/" for a
// program at the root); empty when the system cannot tell.
std::string GetProgramFolder();

} // namespace os
