#include "TestImages.h"

#include "platform/gfximage/SurfaceLoader.h"

#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace gfxtest
{

uint32_t ArgbAt(const gfx::ImageView& image, uint32_t x, uint32_t y)
{
    const uint8_t* p = image.bytes + size_t(y) * image.pitch + x * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

gfx::Image ToArgb(const gfx::ImageView& image)
{
    gfx::Image argb = gfx::MakeImage(image.width, image.height, gfx::Format::A8R8G8B8);
    gfx::LoadSurfaceFromMemory(argb.MutableView(), nullptr, image, nullptr, gfx::ImageFilter::None, 0);
    return argb;
}

int MaxChannelDifference(const gfx::ImageView& a, const gfx::ImageView& b)
{
    int worst = 0;
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width * 4; ++x)
            worst = std::max(worst, std::abs(int(a.bytes[size_t(y) * a.pitch + x]) -
                                             int(b.bytes[size_t(y) * b.pitch + x])));
    return worst;
}

std::vector<uint8_t> ToRgbaBytes(const gfx::ImageView& image, int channels)
{
    std::vector<uint8_t> rgba;
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x)
        {
            const uint32_t argb = ArgbAt(image, x, y);
            rgba.push_back(uint8_t(argb >> 16));
            rgba.push_back(uint8_t(argb >> 8));
            rgba.push_back(uint8_t(argb));
            if (channels == 4) rgba.push_back(uint8_t(argb >> 24));
        }
    return rgba;
}

std::vector<uint8_t> MakeGif(uint32_t width, uint32_t height, const uint32_t palette[4],
                             const std::vector<uint8_t>& indices, int transparentIndex)
{
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](uint32_t v)
    {
        gif.push_back(uint8_t(v));
        gif.push_back(uint8_t(v >> 8));
    };
    put16(width);
    put16(height);
    gif.insert(gif.end(), {0x91, 0, 0}); // global table of 4 entries
    for (int i = 0; i < 4; ++i)
        gif.insert(gif.end(), {uint8_t(palette[i] >> 16), uint8_t(palette[i] >> 8), uint8_t(palette[i])});
    if (transparentIndex >= 0) gif.insert(gif.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(transparentIndex), 0});
    gif.push_back(0x2C);
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    gif.push_back(0);
    gif.push_back(2); // minimum code size: codes of 3 bits
    // A clear code before every pixel keeps the table empty and the codes 3 bits wide.
    std::vector<uint8_t> data;
    uint32_t bits = 0, count = 0;
    auto code = [&](uint32_t value)
    {
        bits |= value << count;
        count += 3;
        while (count >= 8)
        {
            data.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    for (uint8_t index : indices)
    {
        code(4);
        code(index);
    }
    code(5);
    if (count > 0) data.push_back(uint8_t(bits));
    for (size_t i = 0; i < data.size(); i += 255)
    {
        const size_t n = std::min<size_t>(255, data.size() - i);
        gif.push_back(uint8_t(n));
        gif.insert(gif.end(), data.begin() + i, data.begin() + i + n);
    }
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

std::vector<uint8_t> MakeTiff(const gfx::ImageView& argb, bool withAlpha)
{
    static std::atomic<int> counter{0};
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("gfximage_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    const uint16_t samples = withAlpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, argb.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, argb.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, argb.height);
    if (withAlpha)
    {
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    const std::vector<uint8_t> rgba = ToRgbaBytes(argb, samples);
    for (uint32_t y = 0; y < argb.height; ++y)
        TIFFWriteScanline(tiff, const_cast<uint8_t*>(&rgba[size_t(y) * argb.width * samples]), y, 0);
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return bytes;
}

} // namespace gfxtest
