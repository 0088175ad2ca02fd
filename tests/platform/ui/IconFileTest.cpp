// Icon files for buttons: pictures at the file's own first size, and the
// files no icon comes from.
#include "platform/ui/IconFile.h"
#include "platform/gfximage/ByteOrder.h"
#include "tools/testimages/IconWriter.h"
#include "tools/testimages/TestPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Red and green step by 64 with x % 4 and y % 4 over a fixed blue, giving 16 colours. At (2, 3),
// red is 128 = 0x80 and green is 192 = 0xC0, so the pixel is 0xFF80C040.
gfx::Image Picture(uint32_t edge)
{
    // Few colours, so that an 8-bit bitmap holds them.
    return gfxtest::MakeArgbImage(edge, edge,
                                  [](uint32_t x, uint32_t y)
                                  { return 0xFF000000u | (x % 4) * 64 << 16 | (y % 4) * 64 << 8 | 0x40; });
}

using Bytes = std::vector<uint8_t>;

TEST(UiIconFile, AnIconComesAtTheSizeOfTheFilesFirstPictureWhateverItsCoding)
{
    // Whatever the coding of the 24-pixel first entry, the 16-pixel PNG after it is never chosen.
    for (const gfxtest::IconCoding coding : {gfxtest::IconCoding::Png, gfxtest::IconCoding::Bitmap32,
                                             gfxtest::IconCoding::Bitmap24, gfxtest::IconCoding::Bitmap8})
    {
        const Bytes file =
            gfxtest::WriteIcon({{Picture(24), coding}, {Picture(16), gfxtest::IconCoding::Png}});
        std::string why;
        const auto icon = ui::LoadIconFile(file, &why);
        ASSERT_NE(icon, nullptr) << why;
        EXPECT_EQ(icon->width, 24);
        EXPECT_EQ(icon->height, 24);
        ASSERT_EQ(icon->pixels.size(), 24u * 24u);
        // Index 3 * 24 + 2 is row 3, column 2, the pixel traced in Picture.
        EXPECT_EQ(icon->pixels[size_t(3) * 24 + 2], 0xFF80C040u) << int(coding);
    }
}

// The directory's count and the first entry's size and offset.
Bytes WithDirectory(Bytes file, uint16_t count, uint32_t size, uint32_t offset)
{
    // The count sits at byte 4 of the 6-byte header. The first 16-byte entry starts at byte 6,
    // with its data size at 8 and its data offset at 12 within it.
    gfx::StoreLittle(file.data() + 4, 2, count);
    gfx::StoreLittle(file.data() + 6 + 8, 4, size);
    gfx::StoreLittle(file.data() + 6 + 12, 4, offset);
    return file;
}

TEST(UiIconFile, HostileFilesGiveNoIconAndSayWhy)
{
    const Bytes png = gfxtest::WriteIcon({{Picture(16), gfxtest::IconCoding::Png}});
    const Bytes bitmap = gfxtest::WriteIcon({{Picture(16), gfxtest::IconCoding::Bitmap32}});
    // 22 is the header plus the one entry, which is where the image data starts.
    const uint32_t pngSize = uint32_t(png.size() - 22);
    Bytes negativeHeight = bitmap;
    // Bytes 8 to 11 of the bitmap header hold its height.
    gfx::StoreLittle(negativeHeight.data() + 22 + 8, 4, uint32_t(-32));
    Bytes manyEntries = WithDirectory(png, 10000, pngSize, 22);
    // The file is only the header and 10,000 zeroed entries, with type 1 at byte 2. Every entry
    // has size and offset 0, and no image data follows.
    Bytes bigDirectory(6 + 16 * 10000, 0);
    gfx::StoreLittle(bigDirectory.data() + 2, 2, 1);
    gfx::StoreLittle(bigDirectory.data() + 4, 2, 10000);
    const struct
    {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"no entries", WithDirectory(png, 0, pngSize, 22)},
        {"10,000 entries in a short file", manyEntries},
        {"10,000 entries all outside the file", bigDirectory},
        {"an offset past the end", WithDirectory(png, 1, pngSize, uint32_t(png.size()) + 1)},
        {"a size past the end", WithDirectory(png, 1, pngSize + 1, 22)},
        {"a cut PNG", WithDirectory(Bytes(png.begin(), png.end() - 40), 1, pngSize - 40, 22)},
        {"a negative bitmap height", negativeHeight},
    };
    // Every bad file must give a null icon together with a non-empty reason.
    for (const auto& c : cases)
    {
        std::string why;
        EXPECT_EQ(ui::LoadIconFile(c.file, &why), nullptr) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

} // namespace
