/*
 * Tests how user folders are found. The data folder comes from XDG_DATA_HOME when that is
 * absolute, and otherwise from HOME plus ".local/share". A single entry of a user-dirs file is
 * parsed, with $HOME replaced by the given home folder. The music folder comes from that file,
 * under XDG_CONFIG_HOME or else HOME/.config, and otherwise is HOME/Music; it is returned only
 * when the folder exists. The tests put back every environment variable they change.
 */
#include "platform/os/UserFolders.h"

#include "tests/platform/os/FileTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A null value unsets the variable rather than setting it to an empty string.
void SetOrUnset(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST(UserFoldersTest, TheDataFolderFollowsTheDesktopRules)
{
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied, because setenv and unsetenv may invalidate the pointers that getenv
    // returned.
    const std::optional<std::string> savedData = oldData ? std::optional<std::string>(oldData) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;

    const struct
    {
        const char* data;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/srv/data", "/home/u", "/srv/data"},
        {"/srv/data/", "/home/u", "/srv/data"},
        {nullptr, "/home/u", "/home/u/.local/share"},
        {"", "/home/u/", "/home/u/.local/share"},
        {"relative/data", "/home/u", "/home/u/.local/share"}, // relative values are ignored
        {nullptr, "/", "/.local/share"},
        {nullptr, nullptr, ""},
        {nullptr, "home", ""},
    };
    // Each case sets both variables before the folder is read, so no case depends on the one
    // before it. The table shows that a trailing slash is dropped, that an empty or relative
    // XDG_DATA_HOME falls back to HOME, that HOME "/" gives "/.local/share" without a doubled
    // slash, and that a missing or relative HOME gives an empty folder.
    for (const auto& c : cases)
    {
        SetOrUnset("XDG_DATA_HOME", c.data);
        SetOrUnset("HOME", c.home);
        EXPECT_EQ(os::GetUserDataFolder(), c.folder)
            << (c.data ? c.data : "-") << " " << (c.home ? c.home : "-");
    }
    // The saved values are put back only here, after the loop, so a failing case still leaves the
    // environment restored.
    SetOrUnset("XDG_DATA_HOME", savedData ? savedData->c_str() : nullptr);
    SetOrUnset("HOME", savedHome ? savedHome->c_str() : nullptr);
}

// Keeps the variables a test changes and puts them back.
class SavedEnvironment
{
public:
    // Only the name pointers are kept, so the names must outlive the object; string literals do.
    explicit SavedEnvironment(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    // Restoring in the destructor puts the variables back even when a test returns early after a
    // failed assertion.
    ~SavedEnvironment()
    {
        for (const auto& [name, value] : saved_)
            SetOrUnset(name, value ? value->c_str() : nullptr);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(UserFoldersTest, TheMusicEntryIsQuotedUnderHomeOrAbsolute)
{
    const struct
    {
        const char* text;
        std::optional<std::string> folder;
    } cases[] = {
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/u/Music"},
        {"# comment\n  XDG_MUSIC_DIR = \"/srv/music\"", "/srv/music"},
        {"XDG_MUSIC_DIR=\"$HOME/My \\\"Songs\\\"\"\n", "/home/u/My \"Songs\""},
        {"XDG_MUSIC_DIR=\"$HOME\"", "/home/u"},
        {"XDG_MUSIC_DIR=\"/a\"\nXDG_MUSIC_DIR=\"/b\"\n", "/b"}, // the last line counts
        {"XDG_MUSIC_DIR=\"/a\"\nXDG_MUSIC_DIR=\"b\"\n", "/a"},  // relative values are ignored
        {"XDG_MUSIC_DIR=$HOME/Music", std::nullopt},            // unquoted
        {"XDG_MUSIC_DIR=\"$HOMEMusic\"", std::nullopt},
        {"XDG_MUSIC_DIRS=\"/a\"", std::nullopt},
        {"XDG_MUSIC_DIR=\"/a", std::nullopt}, // unterminated
        {"XDG_VIDEOS_DIR=\"$HOME/Videos\"", std::nullopt},
        {"", std::nullopt},
    };
    // "/home/u" is passed as the home folder, which stands for $HOME in each entry. As the cases
    // show, only a quoted, absolute value, or one starting with "$HOME" or "$HOME/", counts, and
    // the last matching line wins.
    for (const auto& c : cases)
        EXPECT_EQ(os::ReadUserDirsEntry(c.text, "XDG_MUSIC_DIR", "/home/u"), c.folder) << c.text;
    // With an empty home folder, an entry that depends on $HOME gives no answer.
    EXPECT_EQ(os::ReadUserDirsEntry("XDG_MUSIC_DIR=\"$HOME/Music\"", "XDG_MUSIC_DIR", ""), std::nullopt);
}

TEST(UserFoldersTest, TheMusicFolderComesFromTheConfigurationElseHomeAndMustExist)
{
    // The saved environment is declared first, so it is destroyed after the folder and the
    // variables come back last.
    const SavedEnvironment saved{"HOME", "XDG_CONFIG_HOME"};
    const FileTestFolder folder;
    const std::string home = folder.Root().string();
    SetOrUnset("HOME", home.c_str());
    SetOrUnset("XDG_CONFIG_HOME", nullptr);
    // Without a user-dirs file the folder falls back to HOME/Music, which does not exist yet, so
    // the answer is empty.
    EXPECT_EQ(os::GetUserMusicFolder(), "") << "a folder that is not there is no answer";
    std::filesystem::create_directories(folder.Path("Music"));
    EXPECT_EQ(os::GetUserMusicFolder(), home + "/Music");

    folder.Write(".config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    // Music exists by now, yet the configured Tunes entry wins, so a missing Tunes gives an empty
    // answer rather than falling back to Music.
    EXPECT_EQ(os::GetUserMusicFolder(), "") << "nothing is created";
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Tunes")));
    std::filesystem::create_directories(folder.Path("Tunes"));
    EXPECT_EQ(os::GetUserMusicFolder(), home + "/Tunes");

    folder.Write("elsewhere/user-dirs.dirs", "XDG_MUSIC_DIR=\"" + home + "/Music\"\n");
    const std::string config = folder.Path("elsewhere");
    // A user-dirs file under XDG_CONFIG_HOME takes precedence over the one in HOME/.config.
    SetOrUnset("XDG_CONFIG_HOME", config.c_str());
    EXPECT_EQ(os::GetUserMusicFolder(), home + "/Music");
}

} // namespace
