#pragma once
// Golden images: what a surface holds compared with a reviewed PNG below the
// source tree. With RUVEX_WRITE_GOLDENS=1 in the environment the comparison
// writes the file instead (review it before committing).
#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/Surface.h"
#include "platform/gfximage/DeviceImage.h"
#include "platform/gfximage/ImageDecoder.h"
#include "platform/gfximage/ImageEncoder.h"
#include "tests/support/krSourceRoot.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// Every pixel as an A8R8G8B8 word, row after row.
inline std::vector<uint32_t> SurfacePixels(const gfx::Surface& s)
{
    const uint8_t* bytes = s.Bytes();
    const uint32_t size = gfx::GetFormatInfo(s.GetFormat()).bytesPerPixel;
    const bool words = s.GetFormat() == gfx::Format::A8R8G8B8 || s.GetFormat() == gfx::Format::X8R8G8B8;
    std::vector<uint32_t> out(size_t(s.Width()) * s.Height());
    for (uint32_t y = 0; y < s.Height(); ++y)
        for (uint32_t x = 0; x < s.Width(); ++x)
        {
            const uint8_t* p = bytes + size_t(y) * s.Pitch() + size_t(x) * size;
            uint32_t& v = out[size_t(y) * s.Width() + x];
            gfx::ColorValue c;
            if (words)
                std::memcpy(&v, p, 4);
            else
                v = gfx::DecodeColor(s.GetFormat(), p, c) ? gfx::ColorToArgb(c) : 0;
        }
    return out;
}

// Empty when the surface matches the PNG at path (relative to the source
// tree), each channel within tolerance, but for at most the share of pixels
// allowed to differ; else what differs. Alpha is not compared on surfaces
// without it.
inline std::string CompareWithGolden(const gfx::Surface& surface, const std::string& path, int tolerance = 0,
                                     double allowedShare = 0.0)
{
    const std::string file = krSourcePath(path);
    const char* write = std::getenv("RUVEX_WRITE_GOLDENS");
    if (write && std::string(write) == "1")
    {
        std::vector<uint8_t> bytes;
        if (!gfx::SaveSurfaceToMemory(bytes, gfx::ImageFileType::Png, surface, nullptr).Ok())
            return "cannot encode " + path;
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return out.good() ? "" : "cannot write " + file;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.good()) return "missing golden image " + file + " (write it with RUVEX_WRITE_GOLDENS=1)";
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    gfx::DecodedImage image;
    if (!gfx::DecodeImageFromMemory(bytes, image).Ok() || image.levels.empty())
        return "cannot decode " + file;
    const gfx::Image& golden = image.levels[0];
    if (golden.width != surface.Width() || golden.height != surface.Height()) return "size differs: " + path;
    const uint32_t ignored = gfx::GetFormatInfo(surface.GetFormat()).hasAlpha ? 0 : 0xFF000000u;
    const std::vector<uint32_t> pixels = SurfacePixels(surface);
    std::ostringstream report;
    int mismatches = 0;
    for (uint32_t y = 0; y < golden.height; ++y)
        for (uint32_t x = 0; x < golden.width; ++x)
        {
            uint32_t expected;
            std::memcpy(&expected, golden.bytes.data() + size_t(y) * golden.pitch + x * 4, 4);
            const uint32_t actual = pixels[size_t(y) * golden.width + x];
            bool same = true;
            for (int shift = 0; shift < 32; shift += 8)
            {
                const int a = int(((actual | ignored) >> shift) & 0xFF),
                          e = int(((expected | ignored) >> shift) & 0xFF);
                same = same && std::abs(a - e) <= tolerance;
            }
            if (!same && mismatches++ < 5)
                report << path << ": pixel (" << x << ", " << y << ") is " << std::hex << actual
                       << ", golden " << expected << std::dec << "\n";
        }
    if (double(mismatches) <= allowedShare * double(golden.width) * double(golden.height)) return "";
    report << mismatches << " pixels differ";
    return report.str();
}
