#pragma once
// Per-user folders of the desktop, as UTF-8 paths.
#include <string>

namespace os
{

// Where applications keep their per-user data: $XDG_DATA_HOME, else
// $HOME/.local/share. No trailing separator. Empty when the environment names
// neither as an absolute path.
std::string GetUserDataFolder();

} // namespace os
