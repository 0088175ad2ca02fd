/*
 * Tests the loaders that move images between memory, files and a device's texture levels, on a
 * device from the CPU raster factory. The Device helper makes a 64 by 64 X8R8G8B8 device and
 * managed textures. LevelAsArgb views one texture level and converts it to A8R8G8B8, so every
 * check compares plain ARGB bytes. The tests cover loading into a compressed level, refusal while
 * a level is locked, filling a mip chain from PNG and DDS files, and a normal map written into
 * every level.
 */
#include "platform/gfximage/DeviceImage.h"
#include "TestImages.h"
#include "platform/gfx/Device.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/gfximage/DdsFile.h"
#include "platform/gfximage/ImageDecoder.h"
#include "platform/gfximage/NormalMap.h"

#include <gtest/gtest.h>

using gfx::Format;
namespace ImageFilter = gfx::ImageFilter;
using gfxtest::ArgbAt;

namespace
{

struct Device
{
    gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory();
    gfx::Ref<gfx::Device> device;

    // gtest's ASSERT macros need a function returning void, so the constructor can only record a
    // failed creation.
    Device()
    {
        gfx::PresentParameters params;
        params.backBufferWidth = 64;
        params.backBufferHeight = 64;
        params.backBufferFormat = Format::X8R8G8B8;
        EXPECT_EQ(factory->CreateDevice(0, gfx::DeviceType::Hal, nullptr,
                                        gfx::CreateFlags::HardwareVertexProcessing, params, device),
                  gfx::Result::Ok);
    }

    // levels 0 asks for the full chain. A 4 by 4 texture gets 3 levels (4, 2, 1), as checked
    // below.
    gfx::Ref<gfx::Texture> Texture(uint32_t width, uint32_t height, uint32_t levels, Format format)
    {
        gfx::Ref<gfx::Texture> texture;
        EXPECT_EQ(device->CreateTexture(width, height, levels, 0, format, gfx::Pool::Managed, texture),
                  gfx::Result::Ok);
        return texture;
    }
};

gfx::Image LevelAsArgb(const gfx::Texture& texture, uint32_t level)
{
    return gfxtest::ToArgb(gfx::ViewOf(*texture.Level(level)));
}

} // namespace

// The missing-texture placeholder: an A8R8G8B8 checkerboard uploaded into a
// DXT1 texture level, whose pitch is one row of blocks.
TEST(DeviceImage, LoadsAConvertedRectangleIntoATextureLevel)
{
    Device d;
    gfx::Ref<gfx::Texture> texture = d.Texture(64, 64, 1, Format::DXT1);
    const gfx::Image board = gfxtest::MakeArgbImage(
        64, 64, [](uint32_t x, uint32_t y) { return (x + y) % 2 == 0 ? 0xFFFFFFFFu : 0x00000000u; });
    const gfx::Rect rect{0, 0, 64, 64};
    ASSERT_TRUE(
        gfx::LoadSurfaceFromMemory(*texture->Level(0), nullptr, board.View(), &rect, ImageFilter::Box, 0));
    // DXT1 stores rows of blocks: 64 pixels is 16 blocks of 8 bytes, so each block row is 128
    // bytes.
    EXPECT_EQ(texture->Level(0)->Pitch(), 16u * 8u);
    EXPECT_EQ(LevelAsArgb(*texture, 0).bytes, board.bytes);

    gfx::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), gfx::Result::Ok);
    // While level 0 is locked, both loading into it and saving it are refused. After UnlockRect
    // the same save succeeds.
    EXPECT_EQ(
        gfx::LoadSurfaceFromMemory(*texture->Level(0), nullptr, board.View(), nullptr, ImageFilter::Box, 0)
            .status,
        gfx::ImageStatus::InvalidCall);
    std::vector<uint8_t> file;
    EXPECT_FALSE(gfx::SaveSurfaceToMemory(file, gfx::ImageFileType::Png, *texture->Level(0), nullptr));
    texture->UnlockRect(0);
    ASSERT_TRUE(gfx::SaveSurfaceToMemory(file, gfx::ImageFileType::Png, *texture->Level(0), nullptr));
    gfx::DecodedImage saved;
    ASSERT_TRUE(gfx::DecodeImageFromMemory(file, saved));
    // PNG keeps the transparent black pixels bit for bit, so the saved file decodes to the board's
    // exact bytes.
    EXPECT_EQ(saved.levels[0].bytes, board.bytes);
}

TEST(DeviceImage, TextureTakesTheFileLevelsAndFiltersTheRest)
{
    Device d;
    // A PNG holds one level; the texture's other levels are averaged down from it.
    const gfx::Image picture = gfxtest::MakeArgbImage(
        4, 4, [](uint32_t x, uint32_t y) { return 0xFF000000u | (x * 40 + y * 20) << 8; });
    std::vector<uint8_t> png;
    ASSERT_TRUE(gfx::SaveSurfaceToMemory(png, gfx::ImageFileType::Png, picture.View(), nullptr));
    gfx::DecodedImage image;
    ASSERT_TRUE(gfx::DecodeImageFromMemory(png, image));
    gfx::Ref<gfx::Texture> texture = d.Texture(4, 4, 0, Format::A8R8G8B8);
    ASSERT_EQ(texture->GetLevelCount(), 3u);
    ASSERT_TRUE(gfx::LoadTextureFromImage(*texture, image, ImageFilter::Triangle, ImageFilter::Box));
    EXPECT_EQ(LevelAsArgb(*texture, 0).bytes, picture.bytes);
    EXPECT_EQ(ArgbAt(LevelAsArgb(*texture, 1).View(), 1, 0), 0xFF006E00u); // (80 + 120 + 100 + 140) / 4
    // Level 2 averages all 16 pixels. The mean x and y are both 1.5, so green is 1.5*40 + 1.5*20 =
    // 90, which is 0x5A.
    EXPECT_EQ(ArgbAt(LevelAsArgb(*texture, 2).View(), 0, 0), 0xFF005A00u);

    // A DDS brings its own levels; they are used as stored.
    gfx::Image top = gfx::MakeImage(4, 4, Format::L8), middle = gfx::MakeImage(2, 2, Format::L8),
               bottom = gfx::MakeImage(1, 1, Format::L8);
    // A level 1 filtered down from the top would hold 10, so a value of 200 shows the stored level
    // is used.
    top.bytes.assign(16, 10), middle.bytes.assign(4, 200), bottom.bytes.assign(1, 77);
    const gfx::ImageView levels[] = {top.View(), middle.View(), bottom.View()};
    std::vector<uint8_t> dds;
    ASSERT_TRUE(gfx::WriteDds(levels, dds));
    ASSERT_TRUE(gfx::DecodeImageFromMemory(dds, image));
    ASSERT_TRUE(gfx::LoadTextureFromImage(*texture, image, ImageFilter::Triangle, ImageFilter::Box));
    // The L8 levels read back as grey ARGB: 200 is 0xC8 and 77 is 0x4D in each colour channel.
    EXPECT_EQ(ArgbAt(LevelAsArgb(*texture, 1).View(), 1, 1), 0xFFC8C8C8u);
    EXPECT_EQ(ArgbAt(LevelAsArgb(*texture, 2).View(), 0, 0), 0xFF4D4D4Du);
}

TEST(DeviceImage, NormalMapFillsTheTopLevelAndFiltersTheOthers)
{
    Device d;
    gfx::Ref<gfx::Texture> heights = d.Texture(8, 8, 1, Format::L8);
    gfx::Ref<gfx::Texture> normals = d.Texture(8, 8, 0, Format::A8R8G8B8);
    // The height texture is never written before this call. Every level of the normal chain is
    // checked at (0,0), so the lower levels must be filled as well as the top.
    ASSERT_TRUE(gfx::ComputeNormalMap(*normals, *heights, 0, gfx::NormalMapChannel::Luminance, 5.0f));
    for (uint32_t level = 0; level < normals->GetLevelCount(); ++level)
        EXPECT_EQ(ArgbAt(LevelAsArgb(*normals, level).View(), 0, 0), 0xFF8080FFu) << level;
}
