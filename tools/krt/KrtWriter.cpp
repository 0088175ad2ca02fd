/*
 * Turns a texture File into bytes and builds its frames from pictures. Write emits "KR2", version
 * and id, then either version 2's single-image layout or the frame list of the other versions.
 * MakeFrame and MakeCubeFrame scale an A8R8G8B8 picture into each mip level through EncodeLevel.
 * The Draw functions make the pictures that feed those frames. The path is: draw a picture, make a
 * frame from it, put the frame in a File, then call Write.
 */
#include "tools/krt/KrtWriter.h"

#include "engine/video/D3D9Formats.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfximage/SurfaceLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace krt
{
namespace
{

// Copies the object's bytes as they lie in memory, in host byte order and including any padding of
// a struct such as the frame's desc.
template <class T> void Put(std::vector<uint8_t>& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// A stored level is its int32 byte count followed by its bytes.
void PutLevel(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes)
{
    Put(out, int32_t(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

int32_t LevelsOf(int32_t levels, int32_t width, int32_t height)
{
    // Any level count above zero is kept as given; zero or below asks gfx::FullMipCount for the
    // whole chain.
    return levels > 0 ? levels : int32_t(gfx::FullMipCount(uint32_t(width), uint32_t(height)));
}

} // namespace

std::vector<uint8_t> Write(const File& file)
{
    // The three magic bytes have no terminator, so the version starts at offset 3 and the words
    // after it are not 4-byte aligned.
    std::vector<uint8_t> out = {'K', 'R', '2'};
    Put(out, file.version);
    Put(out, file.id);
    // Version 2 writes sizedLevels and its own fields only; frames, sequence and loopStart are not
    // written.
    if (file.version == 2)
    {
        Put(out, file.lodBias);
        Put(out, int32_t(0));
        Put(out, file.imageWidth);
        Put(out, file.imageHeight);
        Put(out, int32_t(0));
        Put(out, file.pixelFormat);
        // Each level's size comes just before that level: the first pair ahead of the loop, later
        // pairs between levels. With two levels the order is count, w0, h0, bytes0, w1, h1,
        // bytes1. With none it is a count of 0 and two zero words.
        const size_t count = file.sizedLevels.size();
        Put(out, int32_t(count));
        Put(out, count ? file.sizedLevels[0].width : 0);
        Put(out, count ? file.sizedLevels[0].height : 0);
        for (size_t l = 0; l < count; ++l)
        {
            PutLevel(out, file.sizedLevels[l].bytes);
            // Stopping here writes no size pair after the last level.
            if (l + 1 == count) break;
            Put(out, file.sizedLevels[l + 1].width);
            Put(out, file.sizedLevels[l + 1].height);
        }
        return out;
    }
    // Every version other than 2 takes this zero word, but only version 1 adds a frame count.
    Put(out, int32_t(0));
    if (file.version == 1) Put(out, int32_t(file.frames.size()));
    for (const Frame& frame : file.frames)
    {
        Put(out, frame.desc);
        Put(out, frame.address);
        Put(out, frame.lodBias);
        // The levels carry no count of their own; they go in the order the frame holds them,
        // face-major for cubes.
        for (const auto& level : frame.levels)
            PutLevel(out, level);
    }
    // A version-1 file with exactly one frame has no sequence or loop start; zero frames still
    // writes them.
    if (file.version == 1 && file.frames.size() != 1)
    {
        Put(out, int32_t(file.sequence.size()));
        for (const Entry& entry : file.sequence)
        {
            Put(out, entry.frame);
            Put(out, entry.duration);
        }
        Put(out, file.loopStart);
    }
    return out;
}

std::vector<uint8_t> EncodeLevel(const gfx::Image& picture, int32_t formatCode, int32_t width, int32_t height)
{
    // The target image has the requested size, in the D3D format mapped from the engine format
    // code, and the box filter scales the picture into it.
    gfx::Image level = gfx::MakeImage(uint32_t(width), uint32_t(height), ToD3DFormat(formatCode));
    gfx::LoadSurfaceFromMemory(level.MutableView(), nullptr, picture.View(), nullptr, gfx::ImageFilter::Box,
                               0);
    // The stored length follows LevelByteSize for the code and size. The image's buffer is cut
    // down to that length, or padded with zeros up to it.
    level.bytes.resize(size_t(LevelByteSize(formatCode, width, height)));
    return level.bytes;
}

Frame MakeFrame(const gfx::Image& picture, int32_t formatCode, int32_t levels)
{
    Frame frame;
    const auto width = int32_t(picture.width);
    const auto height = int32_t(picture.height);
    frame.desc.Format = formatCode;
    frame.desc.Width = frame.desc.AllocWidth = width;
    frame.desc.Height = frame.desc.AllocHeight = height;
    frame.desc.Levels = LevelsOf(levels, width, height);
    // Each level halves the size but never below 1. For 64x16, level 5 is 2x1 and level 6 is 1x1.
    for (int32_t l = 0; l < frame.desc.Levels; ++l)
        frame.levels.push_back(
            EncodeLevel(picture, formatCode, std::max(width >> l, 1), std::max(height >> l, 1)));
    return frame;
}

Frame MakeCubeFrame(const gfx::Image& picture, int32_t formatCode, int32_t levels)
{
    Frame frame;
    // Only the picture's width is used: every face is edge by edge.
    const auto edge = int32_t(picture.width);
    frame.desc.Format = formatCode;
    frame.desc.Kind = 1;
    frame.desc.Width = frame.desc.Height = edge;
    frame.desc.Levels = LevelsOf(levels, edge, edge);
    for (uint32_t face = 0; face < 6; ++face)
    {
        gfx::Image tinted = picture;
        // Face % 3 picks byte 0, 1 or 2 of each 4-byte texel. Face / 3 is 0 for faces 0 to 2 and 1
        // for faces 3 to 5, so that byte is divided by 1 or by 2.
        for (size_t i = 0; i + 3 < tinted.bytes.size(); i += 4)
            tinted.bytes[i + face % 3] = uint8_t(tinted.bytes[i + face % 3] / (1 + face / 3));
        // All levels of one face are pushed before the next face starts, which gives the
        // face-major order.
        for (int32_t l = 0; l < frame.desc.Levels; ++l)
            frame.levels.push_back(
                EncodeLevel(tinted, formatCode, std::max(edge >> l, 1), std::max(edge >> l, 1)));
    }
    return frame;
}

gfx::Image DrawPattern(int32_t width, int32_t height, int32_t cell, uint32_t first, uint32_t second)
{
    gfx::Image picture = gfx::MakeImage(uint32_t(width), uint32_t(height), gfx::Format::A8R8G8B8);
    // A cell of zero or less becomes 1 so that the divisions below are defined.
    cell = std::max(cell, 1);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // Cells alternate by the parity of their column plus their row. With cell 8, texel
            // (10, 3) gives 1 + 0, which is odd, so it is second.
            const uint32_t colour = (x / cell + y / cell) % 2 == 0 ? first : second;
            std::memcpy(picture.bytes.data() + size_t(y) * picture.pitch + size_t(x) * 4, &colour, 4);
        }
    return picture;
}

gfx::Image DrawRadialGradient(int32_t size, uint32_t colour)
{
    gfx::Image picture = gfx::MakeImage(uint32_t(size), uint32_t(size), gfx::Format::A8R8G8B8);
    // The radius is at least 1, so sizes 0 and 1 do not divide by zero.
    const float centre = 0.5f * float(size), radius = std::max(centre, 1.0f);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            const float dx = float(x) + 0.5f - centre, dy = float(y) + 0.5f - centre;
            const float strength = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / radius);
            uint32_t texel = 0;
            for (int shift = 0; shift < 24; shift += 8)
                texel |= uint32_t(float((colour >> shift) & 0xFFu) * strength) << shift;
            texel |= uint32_t(255.0f * strength) << 24;
            std::memcpy(picture.bytes.data() + size_t(y) * picture.pitch + size_t(x) * 4, &texel, 4);
        }
    return picture;
}

// The arrow's tip at the top row's middle, its wings at the foot, notched
// between them so that its heading reads at a few pixels.
gfx::Image DrawCarMarker(int32_t size)
{
    gfx::Image picture = gfx::MakeImage(uint32_t(size), uint32_t(size), gfx::Format::A8R8G8B8);
    const float half = float(size) * 0.5f;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            const float across = std::abs(float(x) + 0.5f - half) / half; // 0 in the middle, 1 at the sides
            const float down = (float(y) + 0.5f) / float(size);           // 0 at the tip, 1 at the foot
            // The first test widens the arrow from the tip down. The second cuts the foot higher
            // in the middle (down 0.65) than at the sides (1.0). With size 16, texel (8, 12) has
            // across 0.0625 and down 0.78 against a limit of 0.67, so it falls in the notch.
            const bool inside = across <= down && down <= 1.0f - 0.35f * (1.0f - across);
            const uint32_t colour = inside ? 0xFFFFFFFFu : 0x00000000u;
            std::memcpy(picture.bytes.data() + size_t(y) * picture.pitch + size_t(x) * 4, &colour, 4);
        }
    return picture;
}

} // namespace krt
