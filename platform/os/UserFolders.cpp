/*
 * Finds the per-user data and music folders from the desktop's environment variables and its
 * user-dirs.dirs file. Environment values count only when absolute, with trailing slashes cut. The
 * music folder comes from the config file (at most 64 KiB), whose lines are scanned with
 * QuotedValue and $HOME resolved; failing that it is $HOME/Music. It is returned only if it exists
 * as a folder. A home of "/" is joined as an empty prefix, so no "//" appears.
 */
#include "platform/os/UserFolders.h"

#include "platform/os/File.h"

#include <cstdlib>
#include <memory>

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
    // Trailing slashes go but a lone "/" stays: "/home/u//" becomes "/home/u".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

void SkipBlanks(std::string_view line, size_t& at)
{
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
}

// The quoted value of one line key="value", unescaped; nothing for any other line.
std::optional<std::string> QuotedValue(std::string_view line, std::string_view key)
{
    size_t at = 0;
    SkipBlanks(line, at);
    // The key must come first after blanks and be followed by blanks and '=': for key
    // XDG_MUSIC_DIR, the line XDG_MUSIC_DIRX="..." fails at the '=' test.
    if (line.substr(at, key.size()) != key) return std::nullopt;
    at += key.size();
    SkipBlanks(line, at);
    if (at >= line.size() || line[at] != '=') return std::nullopt;
    ++at;
    SkipBlanks(line, at);
    if (at >= line.size() || line[at] != '"') return std::nullopt;
    std::string value;
    for (++at; at < line.size(); ++at)
    {
        if (line[at] == '"') return value;
        // A backslash keeps the next character even when it is a quote, so a\"b gives a"b. A value
        // with no closing quote gives nothing.
        if (line[at] == '\\' && at + 1 < line.size()) ++at;
        value += line[at];
    }
    return std::nullopt;
}

std::optional<std::string> ReadTextFile(const std::string& path)
{
    const std::unique_ptr<File> file = File::OpenRead(path);
    if (!file) return std::nullopt;
    // The file holds a handful of lines; anything far larger is not one.
    constexpr int64_t kLimit = 1 << 16;
    const int64_t size = file->Size();
    // A negative size is rejected along with anything over the limit.
    if (size < 0 || size > kLimit) return std::nullopt;
    std::string text(size_t(size), '\0');
    // The string shrinks to the count Read returns, so a short read leaves no trailing NULs.
    text.resize(file->Read(text.data(), text.size()));
    return text;
}
} // namespace

std::string GetUserDataFolder()
{
    std::string folder = AbsoluteEnvironmentPath("XDG_DATA_HOME");
    if (!folder.empty()) return folder;
    const std::string home = AbsoluteEnvironmentPath("HOME");
    if (home.empty()) return std::string();
    // With HOME set to "/", the result is "/.local/share" rather than "//.local/share".
    return (home == "/" ? std::string() : home) + "/.local/share";
}

std::optional<std::string> ReadUserDirsEntry(std::string_view text, std::string_view key,
                                             const std::string& home)
{
    std::optional<std::string> found;
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack a newline; npos empties the text and ends the scan after it.
        text = end == text.npos ? std::string_view() : text.substr(end + 1);
        std::optional<std::string> value = QuotedValue(line, key);
        if (!value) continue;
        constexpr std::string_view kHome = "$HOME";
        // $HOME counts only as a whole path segment: "$HOME/Music" becomes home + "/Music", while
        // "$HOMEX" is neither that nor absolute and is skipped. Later lines overwrite found, so
        // the last usable line wins.
        if (value->starts_with(kHome) && (value->size() == kHome.size() || (*value)[kHome.size()] == '/'))
        {
            // Without a home, a $HOME line is skipped and any earlier entry still stands.
            if (home.empty()) continue;
            found = home + value->substr(kHome.size());
        }
        else if (value->starts_with('/'))
            found = std::move(value);
    }
    return found;
}

std::string GetUserMusicFolder()
{
    const std::string home = AbsoluteEnvironmentPath("HOME");
    std::string config = AbsoluteEnvironmentPath("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = (home == "/" ? std::string() : home) + "/.config";
    std::string folder;
    if (!config.empty())
        if (const std::optional<std::string> text = ReadTextFile(config + "/user-dirs.dirs"))
            if (std::optional<std::string> entry = ReadUserDirsEntry(*text, "XDG_MUSIC_DIR", home))
                folder = std::move(*entry);
    if (folder.empty() && !home.empty()) folder = (home == "/" ? std::string() : home) + "/Music";
    // A configured folder that does not exist gives empty here rather than falling back to
    // $HOME/Music.
    if (folder.empty() || GetFileKind(folder) != FileKind::Folder) return std::string();
    return folder;
}

} // namespace os
