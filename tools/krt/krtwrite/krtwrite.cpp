// krtwrite <output> <what> [size]: writes a texture file of a drawn pattern.
// what: dxt1, dxt5 or argb (a 2D texture with its full mip chain), cube (a DXT1
// cube), anim (a version-1 animation of three frames), png (a PNG picture),
// flare (a white radial gradient, fading to transparent at its rim), overlay
// (the screen overlay's mask), stone (grey flagstones in DXT1, with their mip
// chain), paint (a red car paint in two close shades, in DXT1 with its mip
// chain) or sky (a sky's gradient, deep blue at the top of each face to pale
// at its foot), slidertrack (a slider's groove, eight sizes wide and one
// high), sliderbar (a slider's knob, a size square) or carmarker (a white arrow
// pointing up, to the top row, on nothing: a car on a map, turned with it).
// krtwrite <output> image <picture> <format code>: a .KRT of an image file.
#include "engine/video/D3D9Formats.h"
#include "platform/gfximage/ImageDecoder.h"
#include "platform/gfximage/ImageEncoder.h"
#include "platform/gfximage/SurfaceLoader.h"
#include "tools/krt/KrtWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

bool Save(const char* path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool ReadPicture(const char* path, gfx::Image& picture)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gfx::DecodedImage image;
    if (!gfx::DecodeImageFromMemory(file, image) || image.levels.empty()) return false;
    const gfx::Image& top = image.levels.front();
    picture = gfx::MakeImage(top.width, top.height, gfx::Format::A8R8G8B8);
    return bool(gfx::LoadSurfaceFromMemory(picture.MutableView(), nullptr, top.View(), nullptr,
                                           gfx::ImageFilter::None, 0));
}

// Blades every few texels, each a column whose height follows a saw: the
// left half tall, the right half short; between them nothing.
gfx::Image DrawGrass(int32_t size)
{
    gfx::Image picture = gfx::MakeImage(uint32_t(size), uint32_t(size), gfx::Format::A8R8G8B8);
    const int32_t half = std::max(size / 2, 1);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            const int32_t blade = x % half;
            const int32_t tall = (x < half ? size : size / 2) * (4 + blade % 5) / 8;
            const bool grass = blade % 3 != 2 && size - y <= tall;
            const uint32_t colour = grass ? 0xFF208030u + uint32_t(blade % 4) * 0x000A0000u : 0x00000000u;
            std::memcpy(picture.bytes.data() + size_t(y) * picture.pitch + size_t(x) * 4, &colour, 4);
        }
    return picture;
}

// The screen overlay's mask: nothing in the middle of the screen, growing to
// full towards its corners, so that a tint colours the edges.
gfx::Image DrawOverlayMask(int32_t size)
{
    gfx::Image picture = gfx::MakeImage(uint32_t(size), uint32_t(size), gfx::Format::A8R8G8B8);
    const float half = float(size) * 0.5f;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            const float d = std::min((dx * dx + dy * dy) * 0.5f, 1.0f);
            const auto level = uint32_t(d * d * 255.0f + 0.5f);
            const uint32_t colour = 0xFF000000u | level << 16 | level << 8 | level;
            std::memcpy(picture.bytes.data() + size_t(y) * picture.pitch + size_t(x) * 4, &colour, 4);
        }
    return picture;
}

// Rows from a deep blue at v = 0 to a pale haze at v = 1, with a few soft
// bands of cloud, so that a turning sky shows it turns.
gfx::Image DrawSkyGradient(int32_t size)
{
    gfx::Image picture = gfx::MakeImage(uint32_t(size), uint32_t(size), gfx::Format::A8R8G8B8);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            const float v = (float(y) + 0.5f) / float(size);
            const float cloud =
                (x / std::max(size / 4, 1) + y / std::max(size / 8, 1)) % 3 == 0 ? 0.12f : 0.0f;
            const auto channel = [&](float top, float foot)
            { return uint32_t(std::min(top + (foot - top) * v + cloud, 1.0f) * 255.0f + 0.5f); };
            const uint32_t colour = 0xFF000000u | channel(0.15f, 0.78f) << 16 | channel(0.35f, 0.85f) << 8 |
                                    channel(0.75f, 0.92f);
            std::memcpy(picture.bytes.data() + size_t(y) * picture.pitch + size_t(x) * 4, &colour, 4);
        }
    return picture;
}

// A dark groove with a light rim, width x height.
gfx::Image DrawSliderTrack(int32_t width, int32_t height)
{
    gfx::Image picture = gfx::MakeImage(uint32_t(width), uint32_t(height), gfx::Format::A8R8G8B8);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const bool rim = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool groove = y > height / 3 && y < height - height / 3 - 1;
            const uint32_t colour = rim ? 0xFFC8C8D0u : groove ? 0xFF181820u : 0xFF404450u;
            std::memcpy(picture.bytes.data() + size_t(y) * picture.pitch + size_t(x) * 4, &colour, 4);
        }
    return picture;
}

std::vector<uint8_t> Pattern(const std::string& what, int32_t size)
{
    const gfx::Image picture = krt::DrawPattern(size, size, std::max(size / 8, 1), 0xFFE04020u, 0xFF2040E0u);
    krt::File file;
    if (what == "png")
    {
        std::vector<uint8_t> png;
        gfx::SaveSurfaceToMemory(png, gfx::ImageFileType::Png, picture.View(), nullptr);
        return png;
    }
    // One level: smaller levels average the blades' cut-outs to an alpha below
    // the billboards' alpha test, so distant grass would vanish.
    if (what == "grass")
        file.frames.push_back(krt::MakeFrame(DrawGrass(size), 0, 1));
    else if (what == "flare")
        file.frames.push_back(krt::MakeFrame(krt::DrawRadialGradient(size, 0xFFFFFFFFu), 0, 0));
    else if (what == "overlay")
        file.frames.push_back(krt::MakeFrame(DrawOverlayMask(size), 0, 0));
    else if (what == "stone")
        file.frames.push_back(krt::MakeFrame(
            krt::DrawPattern(size, size, std::max(size / 4, 1), 0xFF8C8880u, 0xFF75726Cu), 4, 0));
    else if (what == "paint")
        file.frames.push_back(krt::MakeFrame(
            krt::DrawPattern(size, size, std::max(size / 2, 1), 0xFFB02020u, 0xFF981A1Au), 4, 0));
    else if (what == "slidertrack")
        file.frames.push_back(krt::MakeFrame(DrawSliderTrack(size * 8, size), 0, 1));
    else if (what == "sliderbar")
        file.frames.push_back(krt::MakeFrame(
            krt::DrawPattern(size, size, std::max(size / 4, 1), 0xFFFFC040u, 0xFFE08020u), 0, 1));
    else if (what == "carmarker")
        file.frames.push_back(krt::MakeFrame(krt::DrawCarMarker(size), 0, 0));
    else if (what == "sky")
        file.frames.push_back(krt::MakeFrame(DrawSkyGradient(size), 0, 0));
    else if (what == "dxt1" || what == "dxt5" || what == "argb")
        file.frames.push_back(krt::MakeFrame(picture, what == "dxt1" ? 4 : what == "dxt5" ? 6 : 0, 0));
    else if (what == "cube")
        file.frames.push_back(krt::MakeCubeFrame(picture, 4, 0));
    else if (what == "anim")
    {
        file.version = 1;
        const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
        for (int i = 0; i < 3; ++i)
        {
            file.frames.push_back(
                krt::MakeFrame(krt::DrawPattern(size, size, 4, colours[i], 0xFF000000u), 0, 1));
            file.sequence.push_back({i, 0.2f});
        }
    }
    else
        return {};
    return krt::Write(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::string(argv[2]) == "image")
    {
        gfx::Image picture;
        if (!ReadPicture(argv[3], picture))
        {
            std::fprintf(stderr, "krtwrite: %s is not a readable image\n", argv[3]);
            return 1;
        }
        krt::File file;
        file.frames.push_back(krt::MakeFrame(picture, std::atoi(argv[4]), 0));
        return Save(argv[1], krt::Write(file)) ? 0 : 1;
    }
    if (argc < 3)
    {
        std::fprintf(
            stderr,
            "usage: krtwrite <output> "
            "dxt1|dxt5|argb|cube|anim|png|grass|flare|overlay|stone|paint|sky|slidertrack|sliderbar|\n"
            "carmarker [size]\n"
            "       krtwrite <output> image <picture> <format code>\n");
        return 2;
    }
    const int32_t size = argc >= 4 ? std::atoi(argv[3]) : 64;
    if (size < 1 || size > 4096)
    {
        std::fprintf(stderr, "krtwrite: size %d is not between 1 and 4096\n", size);
        return 2;
    }
    const std::vector<uint8_t> bytes = Pattern(argv[2], size);
    if (bytes.empty())
    {
        std::fprintf(stderr, "krtwrite: unknown kind %s\n", argv[2]);
        return 2;
    }
    return Save(argv[1], bytes) ? 0 : 1;
}
