#pragma once
// Per-user folders of the desktop, as UTF-8 paths.
#include <optional>
#include <string>
#include <string_view>

namespace os
{

// Where applications keep their per-user data: $XDG_DATA_HOME, else
// $HOME/.local/share. No trailing separator. Empty when the environment names
// neither as an absolute path.
std::string GetUserDataFolder();

// The user's music folder: XDG_MUSIC_DIR of "user-dirs.dirs" in
// $XDG_CONFIG_HOME (else $HOME/.config), else $HOME/Music. Empty when that
// folder does not exist; nothing is created.
std::string GetUserMusicFolder();

// The value of key in the text of a "user-dirs.dirs" file: the last line
// key="value" whose value is "$HOME" or "$HOME/..." (home put in its place) or
// an absolute path; a backslash takes the next character as it is. Nothing when
// no line gives one.
std::optional<std::string> ReadUserDirsEntry(std::string_view text, std::string_view key,
                                             const std::string& home);

} // namespace os
