/*
 * Checks the saver by encoding surfaces to memory with SaveSurfaceToMemory and reading them back.
 * The read-back uses either stb_image as a separate decoder or the project's own
 * DecodeImageFromMemory. It covers exact round trips with and without alpha for PNG, BMP and TGA,
 * and a JPEG of a sub-rectangle. It also covers block-compressed surfaces saved decompressed to
 * PNG or as their own blocks to DDS, and the statuses returned for a bad rectangle, file type or
 * format.
 */
#include "TestImages.h"
#include "platform/gfximage/ImageDecoder.h"
#include "platform/gfximage/ImageEncoder.h"
#include "platform/gfximage/SurfaceLoader.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <memory>
#include <vector>

using gfx::Format;
using gfx::ImageFileType;

namespace
{

gfx::Image SavedPicture()
{
    return gfxtest::MakeArgbImage(10, 6,
                                  [](uint32_t x, uint32_t y) {
                                      return (30 + x * 20) << 24 | (x * 25) << 16 | (y * 40) << 8 |
                                             (x ^ y) * 9;
                                  });
}

// Decodes with stb itself: pixels as R, G, B(, A) and the channel count the file declares.
std::vector<uint8_t> DecodeWithStb(const std::vector<uint8_t>& file, int& channels)
{
    int width, height;
    // Passing 0 as the wanted channel count makes stb keep the file's own count, which it writes
    // to `channels`; stbi_image_free releases the buffer when the pointer goes out of scope.
    std::unique_ptr<uint8_t, void (*)(void*)> pixels(
        stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &channels, 0), stbi_image_free);
    // A failed decode returns an empty vector, which then compares unequal to any expected
    // picture.
    if (!pixels) return {};
    return {pixels.get(), pixels.get() + size_t(width) * height * channels};
}

} // namespace

TEST(ImageSave, PngBmpAndTgaKeepColoursAndAlphaExactly)
{
    const gfx::Image picture = SavedPicture();
    for (ImageFileType type : {ImageFileType::Png, ImageFileType::Bmp, ImageFileType::Tga})
    {
        std::vector<uint8_t> file;
        ASSERT_TRUE(gfx::SaveSurfaceToMemory(file, type, picture.View(), nullptr));
        int channels = 0;
        // A surface with alpha must save four channels and round-trip every byte.
        EXPECT_EQ(DecodeWithStb(file, channels), gfxtest::ToRgbaBytes(picture.View(), 4)) << int(type);
        EXPECT_EQ(channels, 4);

        // Without alpha in the surface the file holds three channels.
        gfx::Image opaque = gfx::MakeImage(10, 6, Format::X8R8G8B8);
        // Copies the picture into an X8R8G8B8 surface; ToRgbaBytes with 3 channels then leaves out
        // alpha for the comparison.
        gfx::LoadSurfaceFromMemory(opaque.MutableView(), nullptr, picture.View(), nullptr, 5, 0);
        ASSERT_TRUE(gfx::SaveSurfaceToMemory(file, type, opaque.View(), nullptr));
        EXPECT_EQ(DecodeWithStb(file, channels), gfxtest::ToRgbaBytes(opaque.View(), 3)) << int(type);
        EXPECT_EQ(channels, 3);
    }
}

TEST(ImageSave, JpgOfARectangleComesBackClose)
{
    const gfx::Image picture = gfxtest::MakeArgbImage(
        32, 32,
        [](uint32_t x, uint32_t y) { return 0xFF000000u | (40 + x * 5) << 16 | (50 + y * 4) << 8 | 128; });
    // The rectangle spans 8..24 on both axes, so the file is 16 x 16; the expected pixels are cut
    // from the same rectangle with LoadSurfaceFromMemory.
    const gfx::Rect rect{8, 8, 24, 24};
    std::vector<uint8_t> file;
    ASSERT_TRUE(gfx::SaveSurfaceToMemory(file, ImageFileType::Jpg, picture.View(), &rect));
    gfx::DecodedImage image;
    ASSERT_TRUE(gfx::DecodeImageFromMemory(file, image));
    ASSERT_EQ(image.info.Width, 16u);
    EXPECT_EQ(image.info.Format, Format::X8R8G8B8);
    gfx::Image expected = gfx::MakeImage(16, 16, Format::X8R8G8B8);
    gfx::LoadSurfaceFromMemory(expected.MutableView(), nullptr, picture.View(), &rect, 5, 0);
    EXPECT_LE(gfxtest::MaxChannelDifference(image.levels[0].View(), expected.View()), 6);
}

TEST(ImageSave, CompressedSurfacesSaveDecompressedOrAsTheirOwnBlocks)
{
    const gfx::Image source = gfxtest::MakeArgbImage(
        8, 8, [](uint32_t x, uint32_t y) { return (x + y) % 3 ? 0xFFFFFFFFu : 0x00000000u; });
    gfx::Image dxt1 = gfx::MakeImage(8, 8, Format::DXT1);
    ASSERT_TRUE(gfx::LoadSurfaceFromMemory(dxt1.MutableView(), nullptr, source.View(), nullptr, 5, 0));

    std::vector<uint8_t> png;
    ASSERT_TRUE(gfx::SaveSurfaceToMemory(png, ImageFileType::Png, dxt1.View(), nullptr));
    gfx::DecodedImage image;
    ASSERT_TRUE(gfx::DecodeImageFromMemory(png, image));
    EXPECT_EQ(image.levels[0].bytes, source.bytes);

    std::vector<uint8_t> dds;
    // Rows 4..7 are the second row of 4 x 4 blocks. At 8 bytes per DXT1 block and two blocks per
    // row, that is bytes 16..31 of the surface, which the DDS must hold unchanged.
    const gfx::Rect lowerHalf{0, 4, 8, 8};
    ASSERT_TRUE(gfx::SaveSurfaceToMemory(dds, ImageFileType::Dds, dxt1.View(), &lowerHalf));
    ASSERT_TRUE(gfx::DecodeImageFromMemory(dds, image));
    EXPECT_EQ(image.info.Format, Format::DXT1);
    EXPECT_EQ(image.info.Height, 4u);
    EXPECT_EQ(image.levels[0].bytes, std::vector<uint8_t>(dxt1.bytes.begin() + 16, dxt1.bytes.end()));
}

// DDS holds formats that nothing converts to; a surface in one saves as its bytes.
TEST(ImageSave, DdsOfAFormatOnlyReadSavesAsItsBytes)
{
    gfx::Image ati2 = gfx::MakeImage(8, 8, Format::ATI2);
    // Bytes that differ from their neighbours, so a block taken from the wrong place shows up.
    for (size_t i = 0; i < ati2.bytes.size(); ++i)
        ati2.bytes[i] = uint8_t(i * 7 + 3);
    std::vector<uint8_t> dds;
    // Columns 4..7 are the second block of each row. With 16-byte ATI2 blocks a block row is 32
    // bytes, so the right-hand blocks are bytes 16..31 and 48..63.
    const gfx::Rect right{4, 0, 8, 8};
    ASSERT_TRUE(gfx::SaveSurfaceToMemory(dds, ImageFileType::Dds, ati2.View(), &right));
    gfx::DecodedImage image;
    ASSERT_TRUE(gfx::DecodeImageFromMemory(dds, image));
    EXPECT_EQ(image.info.Format, Format::ATI2);
    // The right block of each of the two block rows.
    std::vector<uint8_t> expected(ati2.bytes.begin() + 16, ati2.bytes.begin() + 32);
    expected.insert(expected.end(), ati2.bytes.begin() + 48, ati2.bytes.end());
    EXPECT_EQ(image.levels[0].bytes, expected);
}

TEST(ImageSave, RefusesWhatCannotBeSaved)
{
    const gfx::Image picture = SavedPicture();
    std::vector<uint8_t> file;
    // A right edge of 11 is one past the picture's width of 10.
    const gfx::Rect outside{0, 0, 11, 6};
    EXPECT_EQ(gfx::SaveSurfaceToMemory(file, ImageFileType::Png, picture.View(), &outside).status,
              gfx::ImageStatus::InvalidCall);
    EXPECT_EQ(gfx::SaveSurfaceToMemory(file, ImageFileType::Gif, picture.View(), nullptr).status,
              gfx::ImageStatus::InvalidCall);
    std::vector<uint8_t> depth(64);
    // A 4 x 4 D16 view with a pitch of 8 bytes, two per pixel; a depth format is refused as
    // Unsupported rather than InvalidCall.
    const gfx::ImageView depthView{4, 4, Format::D16, 8, depth.data()};
    EXPECT_EQ(gfx::SaveSurfaceToMemory(file, ImageFileType::Png, depthView, nullptr).status,
              gfx::ImageStatus::Unsupported);
}
