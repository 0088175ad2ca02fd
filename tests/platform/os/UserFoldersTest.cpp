#include "platform/os/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{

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
    for (const auto& c : cases)
    {
        SetOrUnset("XDG_DATA_HOME", c.data);
        SetOrUnset("HOME", c.home);
        EXPECT_EQ(os::GetUserDataFolder(), c.folder)
            << (c.data ? c.data : "-") << " " << (c.home ? c.home : "-");
    }
    SetOrUnset("XDG_DATA_HOME", savedData ? savedData->c_str() : nullptr);
    SetOrUnset("HOME", savedHome ? savedHome->c_str() : nullptr);
}

} // namespace
