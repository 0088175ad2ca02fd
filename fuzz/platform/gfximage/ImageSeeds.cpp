// Seeds of ImageFuzz: small pictures in every file kind, written by the
// project's encoder and by the fixture writers in their codings and layouts.
#include "fuzz/support/SeedFolder.h"
#include "platform/gfximage/DdsFile.h"
#include "platform/gfximage/ImageEncoder.h"
#include "platform/gfximage/SurfaceLoader.h"
#include "tools/testimages/GifWriter.h"
#include "tools/testimages/JpegWriter.h"
#include "tools/testimages/PngWriter.h"
#include "tools/testimages/TestPictures.h"
#include "tools/testimages/TiffWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using gfx::Format;
using gfx::ImageFileType;

gfx::Image Picture(uint32_t width, uint32_t height, bool alpha)
{
    // Each pixel comes from its coordinates alone. With alpha, a is 30 + (x * 40 + y * 25) % 220,
    // which lies in 30..249, so no pixel is fully clear or fully opaque. For (1, 2) that gives a =
    // 30 + 90 = 120, red 37, green 106 and blue (1 ^ 2) * 9 = 27. For the sizes used here, up to
    // 16 x 16, x ^ y stays at most 15, so blue stays at most 135.
    return gfxtest::MakeArgbImage(width, height,
                                  [&](uint32_t x, uint32_t y)
                                  {
                                      const uint32_t a = alpha ? 30 + (x * 40 + y * 25) % 220 : 255;
                                      return a << 24 | (x * 37 % 256) << 16 | (y * 53 % 256) << 8 |
                                             (x ^ y) * 9;
                                  });
}

gfx::Image ConvertedTo(const gfx::Image& source, Format format, uint32_t width, uint32_t height)
{
    // Makes an empty image of the wanted format and size, then lets the surface loader convert and
    // scale into it with a box filter.
    gfx::Image target = gfx::MakeImage(width, height, format);
    if (!gfx::LoadSurfaceFromMemory(target.MutableView(), nullptr, source.View(), nullptr,
                                    gfx::ImageFilter::Box, 0))
    {
        std::fprintf(stderr, "cannot convert a seed picture\n");
        // A seed that cannot be made stops the whole seed program with status 1, so no picture is
        // written from a failed conversion.
        std::exit(1);
    }
    return target;
}

std::vector<uint8_t> Saved(ImageFileType type, const gfx::Image& picture)
{
    std::vector<uint8_t> file;
    // Encodes into the file kind `type`. It fails the same way as ConvertedTo: a message, then
    // exit status 1.
    if (!gfx::SaveSurfaceToMemory(file, type, picture.View(), nullptr))
    {
        std::fprintf(stderr, "cannot save a seed picture\n");
        std::exit(1);
    }
    return file;
}

// A DDS of `format` with every mip level down to 1 x 1.
std::vector<uint8_t> DdsWithMips(const gfx::Image& source, Format format)
{
    std::vector<gfx::Image> levels;
    // Halves both sides with a floor of 1 and stops only after pushing the 1 x 1 level, so the
    // smallest level is included. An 8 x 8 source gives 8, 4, 2 and 1, four levels. A 13 x 7
    // source would give 13x7, 6x3, 3x1 and 1x1. Each level is converted from the full source, not
    // from the level before it.
    for (uint32_t w = source.width, h = source.height;; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
    {
        levels.push_back(ConvertedTo(source, format, w, h));
        if (w == 1 && h == 1) break;
    }
    // The views point into `levels`, which is not changed after this point, so they stay valid
    // until WriteDds is done with them.
    std::vector<gfx::ImageView> views;
    for (const gfx::Image& level : levels)
        views.push_back(level.View());
    std::vector<uint8_t> file;
    if (!gfx::WriteDds(views, file)) std::exit(1);
    return file;
}

void AddEncoded(const fuzz::SeedFolder& seeds)
{
    // Both pictures are 13 x 7, odd in each direction. The opaque one is converted to X8R8G8B8 so
    // the encoders are also given a format that has no alpha.
    const gfx::Image rgba = Picture(13, 7, true),
                     opaque = ConvertedTo(Picture(13, 7, false), Format::X8R8G8B8, 13, 7);
    const std::pair<ImageFileType, const char*> kinds[] = {
        {ImageFileType::Png, "png"}, {ImageFileType::Bmp, "bmp"}, {ImageFileType::Tga, "tga"}};
    // Gives two seeds per kind, six in all: rgba.png, rgb.png, rgba.bmp and so on.
    for (const auto& [type, extension] : kinds)
    {
        seeds.Add(std::string("rgba.") + extension, Saved(type, rgba));
        seeds.Add(std::string("rgb.") + extension, Saved(type, opaque));
    }
    seeds.Add("encoded.jpg", Saved(ImageFileType::Jpg, Picture(16, 16, false)));
    const std::pair<Format, const char*> ddsFormats[] = {
        {Format::A8R8G8B8, "a8r8g8b8"}, {Format::R5G6B5, "r5g6b5"},
        {Format::A4R4G4B4, "a4r4g4b4"}, {Format::L8, "l8"},
        {Format::A8L8, "a8l8"},         {Format::A16B16G16R16F, "a16b16g16r16f"},
        {Format::R32F, "r32f"},         {Format::DXT1, "dxt1"},
        {Format::DXT3, "dxt3"},         {Format::DXT5, "dxt5"}};
    // Each format gets its own seed with four levels, 8 x 8 down to 1 x 1, all converted from the
    // same picture.
    for (const auto& [format, name] : ddsFormats)
        seeds.Add(std::string(name) + ".dds", DdsWithMips(Picture(8, 8, true), format));
    // Formats the encoder does not write: blocks of made-up bytes.
    for (const auto& [format, name] : {std::pair(Format::ATI1, "ati1"), std::pair(Format::ATI2, "ati2")})
    {
        gfx::Image blocks = gfx::MakeImage(8, 8, format);
        // The bytes are i * 29 + 7 cut to 8 bits, so i = 9 gives 268 and stores 12. These files
        // have a single level and no mips.
        for (size_t i = 0; i < blocks.bytes.size(); ++i)
            blocks.bytes[i] = uint8_t(i * 29 + 7);
        const gfx::ImageView level = blocks.View();
        std::vector<uint8_t> file;
        // {&level, 1} passes the one view as a range of length 1.
        if (!gfx::WriteDds({&level, 1}, file)) std::exit(1);
        seeds.Add(std::string(name) + ".dds", file);
    }
}

void AddWritten(const fuzz::SeedFolder& seeds)
{
    using gfxtest::JpegColour;
    using gfxtest::PngColour;
    // The JPEG seeds use an opaque 16 x 16 picture. The PNG and TIFF seeds use a 9 x 6 picture
    // that has alpha.
    const gfx::Image picture = Picture(16, 16, false), rgba = Picture(9, 6, true);
    seeds.Add("progressive.jpg", gfxtest::WriteJpeg(picture.View(), {.progressive = true}));
    seeds.Add("arithmetic-restarts.jpg",
              gfxtest::WriteJpeg(picture.View(), {.arithmetic = true, .restartRows = 1}));
    seeds.Add("grey.jpg", gfxtest::WriteJpeg(picture.View(), {.colour = JpegColour::Grey}));
    seeds.Add("cmyk.jpg", gfxtest::WriteJpeg(picture.View(), {.colour = JpegColour::Cmyk}));
    seeds.Add("ycck-progressive.jpg",
              gfxtest::WriteJpeg(picture.View(), {.colour = JpegColour::Ycck, .progressive = true}));

    seeds.Add("palette-alpha.png", gfxtest::WritePng(rgba.View(), {.colour = PngColour::Palette}));
    seeds.Add("grey-2bit.png", gfxtest::WritePng(rgba.View(), {.colour = PngColour::Grey, .depth = 2}));
    seeds.Add("grey-16bit-interlaced.png",
              gfxtest::WritePng(rgba.View(), {.colour = PngColour::Grey, .depth = 16, .interlaced = true}));
    seeds.Add("grey-alpha.png", gfxtest::WritePng(rgba.View(), {.colour = PngColour::GreyAlpha}));
    seeds.Add("rgb-16bit-key.png",
              gfxtest::WritePng(rgba.View(), {.colour = PngColour::Rgb, .depth = 16, .colourKey = true}));
    seeds.Add("rgba-interlaced.png", gfxtest::WritePng(rgba.View(), {.interlaced = true}));

    // The GIF picture is 5 x 9 = 45 index bytes, each (i * 7 + i / 5) % 4, so every index falls in
    // the 4-entry palette. For example, i = 6 gives (42 + 1) % 4 = 3.
    const uint32_t palette[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::vector<uint8_t> indices;
    for (uint32_t i = 0; i < 5 * 9; ++i)
        indices.push_back(uint8_t((i * 7 + i / 5) % 4));
    seeds.Add("plain.gif", gfxtest::MakeGif(5, 9, palette, indices, -1));
    // The 5 x 9 frame sits at left 2 and top 1, so its right edge is at 7 (at most 8) and its
    // bottom at 10 (at most 12). The frame therefore lies inside the 8 x 12 screen.
    seeds.Add("interlaced-background.gif", gfxtest::MakeGif(5, 9, palette, indices, 3,
                                                            {.screenWidth = 8,
                                                             .screenHeight = 12,
                                                             .left = 2,
                                                             .top = 1,
                                                             .background = 2,
                                                             .interlaced = true}));
    seeds.Add("local-table.gif", gfxtest::MakeGif(5, 9, palette, indices, -1, {.localTable = true}));

    // The same 9 x 6 picture is written twice, differing only in the flag.
    seeds.Add("rgb.tif", gfxtest::MakeTiff(rgba.View(), false));
    seeds.Add("rgba.tif", gfxtest::MakeTiff(rgba.View(), true));
}

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    // Both helpers add files to the same folder, built from the program arguments.
    const fuzz::SeedFolder seeds(argc, argv);
    AddEncoded(seeds);
    AddWritten(seeds);
    return 0;
}
