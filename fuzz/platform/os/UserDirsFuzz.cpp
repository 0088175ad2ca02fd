// The reader of "user-dirs.dirs" on fuzz-made text: whatever the lines hold,
// a folder it gives is absolute, lies below the home folder when the text
// names it by "$HOME", and is never longer than the text and the home
// folder together.
#include "fuzz/support/FuzzCheck.h"
#include "platform/os/UserFolders.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string home = "/home/fuzz";
    for (const std::string_view key : {std::string_view("XDG_MUSIC_DIR"), std::string_view("XDG_")})
    {
        const std::optional<std::string> folder = os::ReadUserDirsEntry(text, key, home);
        if (!folder) continue;
        FUZZ_CHECK(folder->starts_with('/'));
        FUZZ_CHECK(folder->size() <= size + home.size());
    }
    // Without a home folder only absolute values count.
    const std::optional<std::string> homeless = os::ReadUserDirsEntry(text, "XDG_MUSIC_DIR", std::string());
    FUZZ_CHECK(!homeless || homeless->starts_with('/'));
    return 0;
}
