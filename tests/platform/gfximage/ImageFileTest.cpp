/*
 * Builds encoded image files in memory, each paired with the pixels, format, file type and
 * per-channel tolerance a decode must yield, and checks the decoder against them. The files come
 * from stb_image_write and from the TestImages helpers that write JPEG, PNG, TIFF and GIF with
 * chosen options. AllFixtures gathers them, and AddCodingFixtures adds the less common codings.
 * Each test rebuilds the fixture list. The tests check that GetImageInfoFromMemory and
 * DecodeImageFromMemory agree on size and format, that every shortened file is refused, and that
 * forged sizes, oversized tables and too many progressive scans end in the expected status.
 */
#include "TestImages.h"
#include "platform/gfximage/ImageDecoder.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <vector>

using gfx::Format;
using gfx::ImageFileType;

namespace
{

// Callback for stb's writers that write through a function: context is the output vector, and each
// chunk stb emits is appended in order, so the vector ends up holding the whole file.
void Append(void* context, void* data, int size)
{
    auto* file = static_cast<std::vector<uint8_t>*>(context);
    file->insert(file->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A file written by stb_image_write itself, from interleaved RGB(A).
std::vector<uint8_t> WriteWithStb(ImageFileType type, const gfx::Image& argb, int channels)
{
    // Packs the ARGB picture into R, G, B(, A) bytes with `channels` per pixel, the layout stb's
    // writers take; the PNG stride is therefore w * channels with no row padding.
    const std::vector<uint8_t> rgba = gfxtest::ToRgbaBytes(argb.View(), channels);
    const int w = int(argb.width), h = int(argb.height);
    std::vector<uint8_t> file;
    switch (type)
    {
    case ImageFileType::Png:
        stbi_write_png_to_func(Append, &file, w, h, channels, rgba.data(), w * channels);
        break;
    case ImageFileType::Bmp:
        stbi_write_bmp_to_func(Append, &file, w, h, channels, rgba.data());
        break;
    case ImageFileType::Tga:
        stbi_write_tga_to_func(Append, &file, w, h, channels, rgba.data());
        break;
    // Every type other than PNG, BMP and TGA is written as JPEG at quality 100.
    default:
        stbi_write_jpg_to_func(Append, &file, w, h, channels, rgba.data(), 100);
        break;
    }
    return file;
}

// A 13 x 7 picture in which every channel varies. With alpha, alpha runs 40..220 across the
// columns (40 + 12 * 15), otherwise 255. Red reaches 228 and green 210, so no shifted value spills
// into the next channel.
gfx::Image SamplePicture(bool alpha)
{
    return gfxtest::MakeArgbImage(13, 7,
                                  [&](uint32_t x, uint32_t y) {
                                      return (alpha ? 40 + x * 15 : 255) << 24 | (x * 19) << 16 |
                                             (y * 35) << 8 | 200;
                                  });
}

// Smooth, so that JPEG keeps it closely.
gfx::Image SmoothPicture()
{
    return gfxtest::MakeArgbImage(16, 16,
                                  [](uint32_t x, uint32_t y)
                                  { return 0xFF000000u | (60 + x * 8) << 16 | (90 + y * 6) << 8 | 120; });
}

// Grey, smooth.
gfx::Image GreyPicture(bool alpha)
{
    return gfxtest::MakeArgbImage(16, 16,
                                  [&](uint32_t x, uint32_t y)
                                  {
                                      // v runs from 60 to 210 (60 + 15 * 8 + 15 * 2) and alpha
                                      // from 20 to 230 down the rows, all within a byte.
                                      const uint32_t v = 60 + x * 8 + y * 2;
                                      return (alpha ? 20 + y * 14 : 255) << 24 | v << 16 | v << 8 | v;
                                  });
}

// Four grey levels that two bits hold exactly, or four colours.
gfx::Image FourLevels(bool colour)
{
    static constexpr uint32_t kColours[4] = {0x102030, 0xFF8000, 0x00FF40, 0x8080FF};
    return gfxtest::MakeArgbImage(9, 5,
                                  [&](uint32_t x, uint32_t y)
                                  {
                                      // i cycles through 0..3, and i * 85 gives 0, 85, 170 and
                                      // 255, the four levels a 2-bit depth scales to.
                                      const uint32_t i = (x + y * 3) % 4;
                                      return 0xFF000000u | (colour ? kColours[i] : (i * 85) * 0x010101u);
                                  });
}

// One case: a file, the image its decode must match, the file type and format the decoder should
// report, and the largest allowed difference per 8-bit channel (0 for lossless codings).
struct Fixture
{
    const char* name;
    std::vector<uint8_t> file;
    gfx::Image expected;
    ImageFileType type;
    Format format;
    int tolerance;
};

// The codings, colour spaces, depths and row orders the decoders turn into
// the same two formats.
void AddCodingFixtures(std::vector<Fixture>& fixtures)
{
    using gfxtest::JpegColour;
    using gfxtest::PngColour;
    const gfx::Image smooth = SmoothPicture(), grey = GreyPicture(false), greyAlpha = GreyPicture(true);
    auto jpg = [&](const char* name, const gfx::Image& picture, gfxtest::JpegOptions options)
    {
        // Every JPEG fixture is forced to quality 100, and a tolerance of 6 covers the loss that
        // remains.
        options.quality = 100;
        fixtures.push_back({name, gfxtest::WriteJpeg(picture.View(), options), picture, ImageFileType::Jpg,
                            Format::X8R8G8B8, 6});
    };
    jpg("jpg progressive", smooth, {.progressive = true});
    jpg("jpg arithmetic with restarts", smooth, {.arithmetic = true, .restartRows = 1});
    jpg("jpg grey", grey, {.colour = JpegColour::Grey});
    jpg("jpg cmyk", smooth, {.colour = JpegColour::Cmyk});
    jpg("jpg ycck progressive", smooth, {.colour = JpegColour::Ycck, .progressive = true});

    auto png = [&](const char* name, const gfx::Image& picture, gfxtest::PngOptions options, Format format)
    {
        gfx::Image expected = picture;
        // A decode into X8R8G8B8 is compared with alpha set to 0xFF, treating byte 3 of each
        // 4-byte pixel as the alpha byte.
        if (format == Format::X8R8G8B8)
            for (size_t i = 3; i < expected.bytes.size(); i += 4)
                expected.bytes[i] = 0xFF;
        fixtures.push_back(
            {name, gfxtest::WritePng(picture.View(), options), expected, ImageFileType::Png, format, 0});
    };
    png("png palette with alpha", SamplePicture(true), {.colour = PngColour::Palette}, Format::A8R8G8B8);
    png("png palette of two bits", FourLevels(true), {.colour = PngColour::Palette, .depth = 2},
        Format::X8R8G8B8);
    png("png grey of two bits", FourLevels(false), {.colour = PngColour::Grey, .depth = 2}, Format::X8R8G8B8);
    png("png grey 16-bit interlaced", grey, {.colour = PngColour::Grey, .depth = 16, .interlaced = true},
        Format::X8R8G8B8);
    png("png grey with alpha", greyAlpha, {.colour = PngColour::GreyAlpha}, Format::A8R8G8B8);
    // A colour key is no alpha: the picture stays opaque, as it always has.
    png("png rgb 16-bit with a colour key", SamplePicture(false),
        {.colour = PngColour::Rgb, .depth = 16, .colourKey = true}, Format::X8R8G8B8);
    png("png rgba 16-bit interlaced", SamplePicture(true),
        {.colour = PngColour::Rgba, .depth = 16, .interlaced = true}, Format::A8R8G8B8);

    // A 4 x 9 frame at (2, 1) of a 7 x 11 screen. Pixels outside it take the
    // background colour, opaque; transparent ones inside stay transparent black.
    const uint32_t palette[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::vector<uint8_t> indices;
    // 36 indices fill the 4 x 9 frame row by row; index 3 is the one passed to MakeGif as
    // transparent.
    for (uint32_t i = 0; i < 36; ++i)
        indices.push_back(uint8_t((i * 7 + i / 4) % 4));
    auto framed = [&](int background)
    {
        return gfxtest::MakeArgbImage(7, 11,
                                      [&, background](uint32_t x, uint32_t y) -> uint32_t
                                      {
                                          // The frame covers columns 2..5 and rows 1..9. A
                                          // background of 0 makes the expected outside transparent
                                          // black, as for the frame with its own colour table,
                                          // whose layout leaves background unset.
                                          if (x < 2 || x >= 6 || y < 1 || y >= 10)
                                              return background ? 0xFF000000u | palette[background] : 0u;
                                          const uint8_t index = indices[(y - 1) * 4 + (x - 2)];
                                          return index == 3 ? 0u : 0xFF000000u | palette[index];
                                      });
    };
    const gfxtest::GifLayout interlaced{
        .screenWidth = 7, .screenHeight = 11, .left = 2, .top = 1, .background = 2, .interlaced = true};
    fixtures.push_back({"gif interlaced frame on a background",
                        gfxtest::MakeGif(4, 9, palette, indices, 3, interlaced), framed(2),
                        ImageFileType::Gif, Format::A8R8G8B8, 0});
    const gfxtest::GifLayout local{
        .screenWidth = 7, .screenHeight = 11, .left = 2, .top = 1, .localTable = true};
    fixtures.push_back({"gif frame with its own colours", gfxtest::MakeGif(4, 9, palette, indices, 3, local),
                        framed(0), ImageFileType::Gif, Format::A8R8G8B8, 0});
}

std::vector<Fixture> AllFixtures()
{
    std::vector<Fixture> fixtures;
    for (ImageFileType type : {ImageFileType::Png, ImageFileType::Bmp, ImageFileType::Tga})
    {
        // stb writes each of PNG, BMP and TGA twice: with four channels the file must decode as
        // A8R8G8B8 and with three as X8R8G8B8, both exactly.
        fixtures.push_back({"rgba", WriteWithStb(type, SamplePicture(true), 4), SamplePicture(true), type,
                            Format::A8R8G8B8, 0});
        fixtures.push_back({"rgb", WriteWithStb(type, SamplePicture(false), 3), SamplePicture(false), type,
                            Format::X8R8G8B8, 0});
    }
    fixtures.push_back({"jpg", WriteWithStb(ImageFileType::Jpg, SmoothPicture(), 3), SmoothPicture(),
                        ImageFileType::Jpg, Format::X8R8G8B8, 6});
    fixtures.push_back({"tif rgb", gfxtest::MakeTiff(SamplePicture(false).View(), false),
                        SamplePicture(false), ImageFileType::Tif, Format::X8R8G8B8, 0});
    // Straight alpha through libtiff's multiplied colours: within one step of 255 / alpha.
    fixtures.push_back({"tif rgba", gfxtest::MakeTiff(SamplePicture(true).View(), true), SamplePicture(true),
                        ImageFileType::Tif, Format::A8R8G8B8, 4});
    const uint32_t palette[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const std::vector<uint8_t> indices = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
    auto gifColour = [&](uint32_t x, uint32_t y) { return 0xFF000000u | palette[indices[y * 4 + x]]; };
    // Passes -1 where the transparent fixture below passes 3, and the expected picture shows index
    // 3 as opaque white.
    fixtures.push_back({"gif", gfxtest::MakeGif(4, 3, palette, indices, -1),
                        gfxtest::MakeArgbImage(4, 3, gifColour), ImageFileType::Gif, Format::A8R8G8B8, 0});
    // Same indices with 3 as the transparent index: those pixels must come back as 0, transparent
    // black.
    fixtures.push_back({"gif transparent", gfxtest::MakeGif(4, 3, palette, indices, 3),
                        gfxtest::MakeArgbImage(4, 3,
                                               [&](uint32_t x, uint32_t y)
                                               { return indices[y * 4 + x] == 3 ? 0u : gifColour(x, y); }),
                        ImageFileType::Gif, Format::A8R8G8B8, 0});
    AddCodingFixtures(fixtures);
    return fixtures;
}

} // namespace

TEST(ImageFile, DecodesEveryKindWithItsInfo)
{
    for (const Fixture& f : AllFixtures())
    {
        // Adds the type number to the name, since several fixtures share a name, such as rgba for
        // PNG, BMP and TGA.
        SCOPED_TRACE(f.name + std::string(" of kind ") + std::to_string(int(f.type)));
        gfx::ImageInfo info;
        // The header-only query must report the same size, a single mip level, the format and the
        // file type that the full decode gives.
        ASSERT_TRUE(gfx::GetImageInfoFromMemory(f.file, info));
        EXPECT_EQ(info.Width, f.expected.width);
        EXPECT_EQ(info.Height, f.expected.height);
        EXPECT_EQ(info.MipLevels, 1u);
        EXPECT_EQ(info.Format, f.format);
        EXPECT_EQ(info.FileType, f.type);

        gfx::DecodedImage image;
        const gfx::ImageResult result = gfx::DecodeImageFromMemory(f.file, image);
        ASSERT_TRUE(result) << result.message;
        ASSERT_EQ(image.levels.size(), 1u);
        const gfx::Image& picture = image.levels[0];
        EXPECT_EQ(picture.format, f.format);
        EXPECT_EQ(image.info.Format, f.format);
        ASSERT_EQ(picture.width, f.expected.width);
        ASSERT_EQ(picture.height, f.expected.height);
        // Exact fixtures have tolerance 0; JPEG and the TIFF with alpha allow small differences.
        EXPECT_LE(gfxtest::MaxChannelDifference(picture.View(), f.expected.View()), f.tolerance);
    }
}

TEST(ImageFile, RefusesEveryTruncation)
{
    for (const Fixture& f : AllFixtures())
    {
        gfx::DecodedImage image;
        // A GIF is read up to its first frame; only its trailer may go.
        const size_t complete = f.type == ImageFileType::Gif ? f.file.size() - 1 : f.file.size();
        // Every prefix from the empty one up is tried, so each file costs one decode per byte; the
        // same image object is reused, since only failure is checked.
        for (size_t length = 0; length < complete; ++length)
        {
            const std::vector<uint8_t> cut(f.file.begin(), f.file.begin() + length);
            ASSERT_FALSE(gfx::DecodeImageFromMemory(cut, image)) << f.name << " cut to " << length;
        }
    }
}

TEST(ImageFile, RefusesForgedSizesAndUnknownBytes)
{
    gfx::DecodedImage image;
    gfx::ImageInfo info;
    const std::vector<uint8_t> noise = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    EXPECT_EQ(gfx::DecodeImageFromMemory(noise, image).status, gfx::ImageStatus::Unsupported);
    // An empty buffer is also Unsupported, not InvalidData.
    EXPECT_EQ(gfx::DecodeImageFromMemory({}, image).status, gfx::ImageStatus::Unsupported);

    // PNG header claiming 20000 x 20000 (the chunk check sum is not read).
    std::vector<uint8_t> png = WriteWithStb(ImageFileType::Png, SamplePicture(true), 4);
    const uint8_t forged[8] = {0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20};
    // Bytes 16..23 of a PNG are the IHDR width and height, after the 8-byte signature and the
    // chunk's length and type fields.
    std::copy(forged, forged + 8, png.begin() + 16);
    EXPECT_EQ(gfx::GetImageInfoFromMemory(png, info).status, gfx::ImageStatus::TooLarge);
    EXPECT_EQ(gfx::DecodeImageFromMemory(png, image).status, gfx::ImageStatus::TooLarge);

    // A complete run-length TGA of 8000 x 8000: within each edge but over the pixel budget.
    std::vector<uint8_t> tga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x1F, 0x40, 0x1F, 24, 0};
    // Image type 10 is run-length true colour. Each packet header 0xFF is a run of 128 pixels
    // followed by one 3-byte colour, so 500000 packets cover all 64 million pixels and the file is
    // complete.
    for (uint32_t run = 0; run < 8000u * 8000u / 128; ++run)
        tga.insert(tga.end(), {0xFF, 1, 2, 3});
    // Both the info query and the full decode must stop at the pixel budget.
    EXPECT_EQ(gfx::GetImageInfoFromMemory(tga, info).status, gfx::ImageStatus::TooLarge);
    EXPECT_EQ(gfx::DecodeImageFromMemory(tga, image).status, gfx::ImageStatus::TooLarge);

    // A BMP whose height promises more rows than it holds.
    std::vector<uint8_t> bmp = WriteWithStb(ImageFileType::Bmp, SamplePicture(false), 3);
    // Offsets 22 and 23 are the low bytes of the BITMAPINFOHEADER height, so the 7-row file now
    // claims 4095 rows (0x0FFF).
    bmp[22] = 0xFF, bmp[23] = 0x0F;
    EXPECT_EQ(gfx::DecodeImageFromMemory(bmp, image).status, gfx::ImageStatus::InvalidData);

    // A Huffman table of 300 symbols, whole within its segment: the decoder's
    // table holds 256, so it must never see this one.
    std::vector<uint8_t> jpg = WriteWithStb(ImageFileType::Jpg, SmoothPicture(), 3);
    // DHT marker with length 0x013F = 319 = 2 + 1 + 16 + 300; the class byte 0x10 selects an AC
    // table. The 16 counts are 14 zeros, then 255 and 45, which total 300 symbols.
    std::vector<uint8_t> table = {0xFF, 0xC4, 0x01, 0x3F, 0x10};
    table.insert(table.end(), 14, 0);
    table.insert(table.end(), {255, 45});
    table.insert(table.end(), 300, 0x11);
    // Placed right after the 2-byte SOI marker, ahead of all of stb's own segments.
    jpg.insert(jpg.begin() + 2, table.begin(), table.end());
    EXPECT_EQ(gfx::DecodeImageFromMemory(jpg, image).status, gfx::ImageStatus::InvalidData);

    // A GIF that ends before its first frame.
    const uint32_t palette[4] = {0, 0, 0, 0};
    std::vector<uint8_t> gif = gfxtest::MakeGif(2, 2, palette, {0, 1, 2, 3}, -1);
    // Keeps the 6-byte header, the 7-byte logical screen descriptor and the 12-byte colour table
    // of four entries, then ends at once with the trailer byte 0x3B.
    gif.resize(6 + 7 + 12);
    gif.push_back(0x3B);
    EXPECT_EQ(gfx::DecodeImageFromMemory(gif, image).status, gfx::ImageStatus::InvalidData);
}

// Pixel data that ends before its frame does (here an end code after half the
// rows) keeps the rows it holds; the others stay transparent.
TEST(ImageFile, GifWhosePixelsEndEarlyKeepsTheRowsItHolds)
{
    const uint32_t palette[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const std::vector<uint8_t> indices = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
    std::vector<uint8_t> gif = gfxtest::MakeGif(4, 3, palette, indices, -1);
    // Offset 8 is the low byte of the screen height. The pixel data still codes only the original
    // 12 indices, three rows of four.
    gif[8] = gif[32] = 6; // screen and frame claim six rows
    gfx::DecodedImage image;
    ASSERT_TRUE(gfx::DecodeImageFromMemory(gif, image));
    ASSERT_EQ(image.info.Height, 6u);
    const gfx::Image expected = gfxtest::MakeArgbImage(
        4, 6, [&](uint32_t x, uint32_t y) { return y < 3 ? 0xFF000000u | palette[indices[y * 4 + x]] : 0u; });
    EXPECT_EQ(image.levels[0].bytes, expected.bytes);
}

// Every scan of a progressive file passes over the whole picture, so a file of
// many tiny scans costs far more than its size: more than 500 are refused.
TEST(ImageFile, ProgressiveJpegOfTooManyScansIsRefused)
{
    // A flat grey picture keeps every scan small, so each added copy costs only a few bytes.
    const gfx::Image grey = gfxtest::MakeArgbImage(16, 16, [](uint32_t, uint32_t) { return 0xFF808080u; });
    const std::vector<uint8_t> jpg =
        gfxtest::WriteJpeg(grey.View(), {.colour = gfxtest::JpegColour::Grey, .progressive = true});
    std::vector<size_t> scans;
    // Collects the offset of every SOS marker (0xFF 0xDA), starting after the SOI marker.
    for (size_t i = 2; i + 1 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xDA) scans.push_back(i);
    ASSERT_GE(scans.size(), 3u);
    // The first scan of AC coefficients again and again, each a few bytes.
    const std::vector<uint8_t> scan(jpg.begin() + scans[1], jpg.begin() + scans[2]);
    for (size_t copies : {400, 600})
    {
        // Each file is the original up to its third scan, then the copies, then the rest. The scan
        // count is therefore the original count plus the copies: 400 copies must decode and 600
        // must be refused.
        std::vector<uint8_t> file(jpg.begin(), jpg.begin() + scans[2]);
        for (size_t i = 0; i < copies; ++i)
            file.insert(file.end(), scan.begin(), scan.end());
        file.insert(file.end(), jpg.begin() + scans[2], jpg.end());
        gfx::DecodedImage image;
        const gfx::ImageResult result = gfx::DecodeImageFromMemory(file, image);
        // Only success or failure is checked; on a mismatch the decoder's message is printed.
        EXPECT_EQ(result.Ok(), copies < 500) << copies << ": " << result.message;
    }
}
