/*
 * The window class takes its icons from an icon file in a folder beside the program's working
 * folder. IconFolder makes a Run folder and moves the working directory into it for the object's
 * lifetime. TwoSizes writes one file holding a 16-pixel image as an 8-bit bitmap and a 32-pixel
 * image as PNG, each filled with a colour unique to its size. The tests check which image becomes
 * which icon, and that missing, misplaced or damaged files leave empty icons and add no console
 * line.
 */
#include "engine/app/window/krWindowIcons.h"
#include "tests/engine/app/window/krWindowTestFixture.h"
#include "tests/platform/os/FileTestFolder.h"
#include "tools/testimages/IconWriter.h"
#include "tools/testimages/TestPictures.h"

#include <filesystem>
#include <string>

namespace
{

// The program runs in a folder beside which the icon's folder lies.
class IconFolder : public FileTestFolder
{
public:
    // The current folder is kept before the move, so the destructor can return to it.
    IconFolder() : previous_(std::filesystem::current_path())
    {
        MakeFolder("Run");
        std::filesystem::current_path(Root() / "Run");
    }
    ~IconFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

uint32_t Colour(uint32_t edge)
{
    // Colour puts the image's edge into bits 16 to 23: edge 32 gives 0xFF204080 and edge 16 gives
    // 0xFF104080. A pixel therefore tells which image it came from.
    return 0xFF000000u | edge << 16 | 0x4080u;
}

std::vector<uint8_t> TwoSizes()
{
    const auto plain = [](uint32_t edge)
    { return gfxtest::MakeArgbImage(edge, edge, [edge](uint32_t, uint32_t) { return Colour(edge); }); };
    return gfxtest::WriteIcon(
        {{plain(16), gfxtest::IconCoding::Bitmap8}, {plain(32), gfxtest::IconCoding::Png}});
}

TEST_F(WindowTest, TheClassTakesItsLargeAndSmallIconFromTheIconFile)
{
    IconFolder folder;
    // Found whatever the case of its names on disk.
    folder.Write("torvik/tk.ICO", Text(TwoSizes()));
    auto window = MakeWindow();
    const os::WindowClass& windowClass = system.GetLastClass();
    // The 32-pixel image becomes the large icon and also the window's own icon. The 16-pixel image
    // becomes the small icon.
    ASSERT_EQ(windowClass.largeIcon.width, 32);
    ASSERT_EQ(windowClass.largeIcon.height, 32);
    EXPECT_EQ(windowClass.largeIcon.pixels, std::vector<uint32_t>(32 * 32, Colour(32)));
    ASSERT_EQ(windowClass.smallIcon.width, 16);
    EXPECT_EQ(windowClass.smallIcon.pixels, std::vector<uint32_t>(16 * 16, Colour(16)));
    EXPECT_EQ(system.GetLastWindow()->GetIcon().pixels, windowClass.largeIcon.pixels);
    // Loading the icon adds no line beyond the system's start line.
    EXPECT_EQ(sink.lines, std::vector<std::u16string>{u"krWindow: Windowing system inited"});
}

TEST_F(WindowTest, AMissingOrBadIconFileLeavesTheDefaultIconsWithoutAWord)
{
    std::string truncated = Text(TwoSizes());
    // Keeps the first half of a valid file's bytes.
    truncated.resize(truncated.size() / 2);
    const struct
    {
        const char* what;
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no file", "Torvik/Other.ico", Text(TwoSizes())},
        {"a folder of that name", "Torvik/TK.ico/inside", "x"},
        {"not an icon", "Torvik/TK.ico", "GIF89a and then some"},
        {"an icon cut short", "Torvik/TK.ico", truncated},
        {"an empty file", "Torvik/TK.ico", ""},
    };
    // Each case has its own folder and window. The previous window is destroyed at the end of each
    // pass, so every pass re-registers the class and logs the start line once. That is why the
    // sink is cleared just before the window is made.
    for (const auto& c : cases)
    {
        IconFolder folder;
        folder.Write(c.name, c.bytes);
        sink.lines.clear();
        auto window = MakeWindow();
        EXPECT_TRUE(system.GetLastClass().largeIcon.IsEmpty()) << c.what;
        EXPECT_TRUE(system.GetLastClass().smallIcon.IsEmpty()) << c.what;
        EXPECT_TRUE(system.GetLastWindow()->GetIcon().IsEmpty()) << c.what;
        EXPECT_EQ(sink.lines, std::vector<std::u16string>{u"krWindow: Windowing system inited"}) << c.what;
    }
}

} // namespace
