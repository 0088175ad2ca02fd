/*
 * Tests the DDS reader and writer on byte files built in memory. MakeDds writes a patterned mip
 * chain with gfx::WriteDds, and Set32 patches header fields before the bytes go to
 * GetImageInfoFromMemory or DecodeImageFromMemory. The reader must return each level's bytes as
 * written and give only the first face of a cube or the first slice of a volume. It must refuse
 * every truncation and report the expected status for bad headers from both the info call and the
 * decode call. The writer must refuse chains whose sizes do not halve, and formats it cannot
 * store.
 */
#include "TestImages.h"
#include "platform/gfximage/ByteOrder.h"
#include "platform/gfximage/DdsFile.h"
#include "platform/gfximage/ImageDecoder.h"
#include "platform/gfximage/ImageLayout.h"

#include <gtest/gtest.h>

#include <vector>

using gfx::Format;

namespace
{

// A 2D DDS of `levels` levels filled with a byte pattern.
std::vector<uint8_t> MakeDds(Format format, uint32_t width, uint32_t height, uint32_t levels,
                             std::vector<gfx::Image>* images = nullptr)
{
    std::vector<gfx::Image> pixels;
    std::vector<gfx::ImageView> views;
    for (uint32_t level = 0; level < levels; ++level)
    {
        // Each level halves, clamped at 1. A 12 by 6 image with 4 levels gives 12x6, 6x3, 3x1 and
        // 1x1.
        pixels.push_back(gfx::MakeImage(std::max(1u, width >> level), std::max(1u, height >> level), format));
        // The pattern mixes the byte index with the level, so a level read from the wrong place or
        // in the wrong order would not match.
        for (size_t i = 0; i < pixels.back().bytes.size(); ++i)
            pixels.back().bytes[i] = uint8_t(i * 31 + level * 7 + 3);
    }
    for (const gfx::Image& image : pixels)
        views.push_back(image.View());
    std::vector<uint8_t> file;
    EXPECT_TRUE(gfx::WriteDds(views, file));
    // The images are moved out only after WriteDds, because the views point into them.
    if (images) *images = std::move(pixels);
    return file;
}

// Writes a little-endian 32-bit value at a byte offset, which is how the DDS header fields are
// laid out.
void Set32(std::vector<uint8_t>& file, size_t offset, uint32_t value)
{
    gfx::StoreLittle(file.data() + offset, 4, value);
}

} // namespace

TEST(Dds, EveryStoredFormatRoundTripsWithItsMipLevels)
{
    const Format formats[] = {
        Format::A8R8G8B8, Format::X8R8G8B8, Format::R8G8B8,        Format::A8,
        Format::L8,       Format::A8L8,     Format::R5G6B5,        Format::A4R4G4B4,
        Format::A1R5G5B5, Format::G16R16,   Format::A2R10G10B10,   Format::L16,
        Format::DXT1,     Format::DXT3,     Format::DXT5,          Format::ATI1,
        Format::ATI2,     Format::R16F,     Format::G16R16F,       Format::A16B16G16R16F,
        Format::R32F,     Format::G32R32F,  Format::A32B32G32R32F, Format::A16B16G16R16};
    for (Format format : formats)
    {
        std::vector<gfx::Image> written;
        // A height of 6 is not a multiple of 4, and neither are the lower levels, so the block
        // formats also exercise partial blocks.
        const std::vector<uint8_t> file = MakeDds(format, 12, 6, 4, &written);
        gfx::ImageInfo info;
        ASSERT_TRUE(gfx::GetImageInfoFromMemory(file, info)) << uint32_t(format);
        EXPECT_EQ(info.Width, 12u);
        EXPECT_EQ(info.Height, 6u);
        EXPECT_EQ(info.MipLevels, 4u);
        EXPECT_EQ(info.Format, format);
        EXPECT_EQ(info.FileType, gfx::ImageFileType::Dds);
        gfx::DecodedImage image;
        ASSERT_TRUE(gfx::DecodeImageFromMemory(file, image)) << uint32_t(format);
        ASSERT_EQ(image.levels.size(), 4u);
        for (size_t level = 0; level < 4; ++level)
        {
            // Comparing the raw bytes shows that each level came back unconverted.
            EXPECT_EQ(image.levels[level].width, written[level].width);
            EXPECT_EQ(image.levels[level].bytes, written[level].bytes)
                << uint32_t(format) << " level " << level;
        }
    }
}

// A surface saved for the cube-face writer: 128 header bytes, then pixel
// (y, x) at 128 + (y * w + x) * bytes per pixel.
TEST(Dds, HeaderIs128BytesAndRowsArePacked)
{
    std::vector<gfx::Image> written;
    const std::vector<uint8_t> file = MakeDds(Format::A8R8G8B8, 64, 64, 1, &written);
    // 64*64*4 = 16384 pixel bytes follow the 128-byte header, 16512 bytes in all, with no padding
    // between rows.
    EXPECT_EQ(file.size(), 128u + 64 * 64 * 4);
    EXPECT_TRUE(std::equal(file.begin() + 128, file.end(), written[0].bytes.begin()));
    EXPECT_EQ(gfx::LoadLe32(&file[84]), 0u);  // no FOURCC
    EXPECT_EQ(gfx::LoadLe32(&file[88]), 32u); // bits per pixel
    // This is the red channel mask of the uncompressed pixel format.
    EXPECT_EQ(gfx::LoadLe32(&file[92]), 0xFF0000u);
}

TEST(Dds, CubesAndVolumesGiveTheirFirstFaceOrSlice)
{
    std::vector<gfx::Image> levels;
    std::vector<uint8_t> cube = MakeDds(Format::A8R8G8B8, 4, 4, 3, &levels);
    // The 4x4, 2x2 and 1x1 A8R8G8B8 levels make 64+16+4 = 84 bytes per face.
    const size_t faceBytes = cube.size() - 128;
    // 0x200 with 0xFC00 is the cube combination the reader accepts. Below, 0x200|0x400 alone is
    // Unsupported.
    Set32(cube, 112, 0x200 | 0xFC00);
    for (int face = 1; face < 6; ++face)
        cube.insert(cube.end(), faceBytes, uint8_t(face));
    gfx::DecodedImage image;
    ASSERT_TRUE(gfx::DecodeImageFromMemory(cube, image));
    ASSERT_EQ(image.levels.size(), 3u);
    EXPECT_EQ(image.levels[2].bytes, levels[2].bytes);
    cube.pop_back(); // one byte short of the sixth face
    // The reader checks the size of the whole cube even though it returns only face 0.
    EXPECT_EQ(gfx::DecodeImageFromMemory(cube, image).status, gfx::ImageStatus::InvalidData);

    // Volume of depth 4: level 0 holds 4 slices, level 1 holds 2.
    std::vector<uint8_t> volume = MakeDds(Format::L8, 4, 4, 2);
    // Only the header is kept; the slices are appended by hand below.
    volume.resize(128);
    // Offset 24 holds the depth and 0x200000 marks a volume, matching the cases in the
    // hostile-header test.
    Set32(volume, 24, 4);
    Set32(volume, 112, 0x200000);
    // Level 0 gets four 4x4 slices of 10, 11, 12 and 13. Level 1 has depth 2 and gets two 2x2
    // slices of 20 and 21.
    for (uint8_t slice = 0; slice < 4; ++slice)
        volume.insert(volume.end(), 16, uint8_t(10 + slice));
    volume.insert(volume.end(), 4, 20);
    volume.insert(volume.end(), 4, 21);
    ASSERT_TRUE(gfx::DecodeImageFromMemory(volume, image));
    EXPECT_EQ(image.levels[0].bytes, std::vector<uint8_t>(16, 10));
    EXPECT_EQ(image.levels[1].bytes, std::vector<uint8_t>(4, 20));
    volume.pop_back();
    // The file is now one byte short in level 1's second slice, which the decoder never returns,
    // and it is still refused.
    EXPECT_FALSE(gfx::DecodeImageFromMemory(volume, image));
}

TEST(Dds, RefusesEveryTruncation)
{
    const std::vector<uint8_t> file = MakeDds(Format::DXT5, 8, 8, 4);
    gfx::DecodedImage image;
    // Every prefix from 0 bytes up to one byte short must fail, including prefixes that end inside
    // the header or in the middle of a level.
    for (size_t length = 0; length < file.size(); ++length)
    {
        const std::vector<uint8_t> cut(file.begin(), file.begin() + length);
        ASSERT_FALSE(gfx::DecodeImageFromMemory(cut, image)) << length;
    }
    // The full file decodes, so the failures come from the lengths alone.
    EXPECT_TRUE(gfx::DecodeImageFromMemory(file, image));
}

TEST(Dds, RefusesHostileHeadersBeforeAllocating)
{
    struct Field
    {
        size_t offset;
        uint32_t value;
    };
    struct Case
    {
        const char* what;
        std::vector<Field> fields;
        gfx::ImageStatus status;
    };
    // Width 16384 passes the size limit, since 16385 gives TooLarge. A 16384 by 16384 image is far
    // longer than the file, so it must be refused as InvalidData. A level count of 5 exceeds the 4
    // levels an 8 by 8 chain has: 8, 4, 2 and 1.
    const Case cases[] = {
        {"header size", {{4, 123}}, gfx::ImageStatus::InvalidData},
        {"pixel format size", {{76, 0}}, gfx::ImageStatus::InvalidData},
        {"zero width", {{16, 0}}, gfx::ImageStatus::InvalidData},
        {"huge width", {{16, 0x40000000}}, gfx::ImageStatus::TooLarge},
        {"width beyond the limit", {{16, 16385}}, gfx::ImageStatus::TooLarge},
        {"size without its bytes", {{16, 16384}, {12, 16384}}, gfx::ImageStatus::InvalidData},
        {"more levels than the size allows", {{28, 5}}, gfx::ImageStatus::InvalidData},
        {"huge level count", {{28, 0xFFFFFFFF}}, gfx::ImageStatus::InvalidData},
        {"unknown FOURCC", {{84, 0x30315844}}, gfx::ImageStatus::Unsupported}, // "DX10"
        {"premultiplied DXT2", {{84, 0x32545844}}, gfx::ImageStatus::Unsupported},
        {"cube missing faces", {{112, 0x200 | 0x400}}, gfx::ImageStatus::Unsupported},
        {"cube and volume", {{112, 0x200 | 0xFC00 | 0x200000}}, gfx::ImageStatus::InvalidData},
        {"volume of huge depth", {{112, 0x200000}, {24, 16384}}, gfx::ImageStatus::InvalidData},
        {"volume too deep", {{112, 0x200000}, {24, 16385}}, gfx::ImageStatus::TooLarge},
    };
    for (const Case& c : cases)
    {
        // Every case starts from an 8 by 8 DXT1 file with 4 levels. The info call must give the
        // same status as the decode, so these checks happen while the header is read.
        std::vector<uint8_t> file = MakeDds(Format::DXT1, 8, 8, 4);
        for (const Field& field : c.fields)
            Set32(file, field.offset, field.value);
        gfx::DecodedImage image;
        EXPECT_EQ(gfx::DecodeImageFromMemory(file, image).status, c.status) << c.what;
        gfx::ImageInfo info;
        EXPECT_EQ(gfx::GetImageInfoFromMemory(file, info).status, c.status) << c.what;
    }
}

TEST(Dds, WriterRefusesWhatItCannotStore)
{
    const gfx::Image top = gfx::MakeImage(8, 8, Format::A8R8G8B8);
    const gfx::Image wrong = gfx::MakeImage(3, 4, Format::A8R8G8B8);
    const gfx::ImageView notAChain[] = {top.View(), wrong.View()};
    std::vector<uint8_t> file;
    // The second level of an 8 by 8 chain must be 4 by 4, so 3 by 4 makes the call invalid.
    EXPECT_EQ(gfx::WriteDds(notAChain, file).status, gfx::ImageStatus::InvalidCall);
    std::vector<uint8_t> depth(64);
    // A depth-stencil view is refused by the writer.
    const gfx::ImageView depthView{4, 4, Format::D24S8, 16, depth.data()};
    EXPECT_FALSE(gfx::WriteDds({&depthView, 1}, file));
}
