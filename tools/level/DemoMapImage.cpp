/*
 * Paints the demo map texture: a square of ground colour, a road of dots along each side of the
 * loop, and larger gate dots, then writes the image as a one-frame KRT file. Painter holds the
 * picture and the world box that Pixel maps into, so the box must be filled from the loop's nodes
 * before any point is placed.
 */
#include "tools/level/DemoMapImage.h"

#include "tools/krt/KrtWriter.h"
#include "tools/level/DemoLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace levelfile
{

namespace
{
constexpr uint32_t kGround = 0xC0203020u;
constexpr uint32_t kRoad = 0xFFB0B0B0u;
constexpr uint32_t kGate = 0xFFFFD020u;
constexpr float kMargin = 16.0f;
// The gates stand at every fourth node from three past the grid's side.
constexpr int32_t kGateStep = 4;

// Pairs the picture with the world box; low and high hold x at index 0 and z at index 1.
struct Painter
{
    gfx::Image& picture;
    float low[2];
    float high[2];

    // The pixel of the world point, +z up.
    std::array<float, 2> Pixel(const krVertex& p) const
    {
        const float inner = float(kDemoMapSize) - 2.0f * kMargin;
        const float u = (p.x - low[0]) / (high[0] - low[0]);
        const float v = (p.z - low[1]) / (high[1] - low[1]);
        // With the margin of 16 on a 128-pixel map, the box spans pixels 16 to 112; v is flipped,
        // so the highest z lands at row 16.
        return {kMargin + u * inner, kMargin + (1.0f - v) * inner};
    }
    void Dot(float x, float y, int32_t radius, uint32_t colour)
    {
        // Fills a square of 2 * radius + 1 pixels, skipping those off the image.
        for (int32_t dy = -radius; dy <= radius; ++dy)
            for (int32_t dx = -radius; dx <= radius; ++dx)
            {
                const int32_t px = int32_t(std::floor(x)) + dx;
                const int32_t py = int32_t(std::floor(y)) + dy;
                if (px < 0 || py < 0 || px >= kDemoMapSize || py >= kDemoMapSize) continue;
                std::memcpy(picture.bytes.data() + size_t(py) * picture.pitch + size_t(px) * 4, &colour, 4);
            }
    }
};
} // namespace

std::vector<uint8_t> DemoMapTexture()
{
    gfx::Image picture = krt::DrawPattern(kDemoMapSize, kDemoMapSize, kDemoMapSize, kGround, kGround);
    // The box starts at zero on both axes, so it always contains the origin.
    Painter painter{picture, {0.0f, 0.0f}, {0.0f, 0.0f}};
    for (int32_t node = 0; node < kDemoLoopNodes; ++node)
    {
        const krVertex p = DemoLoopNode(node);
        painter.low[0] = std::min(painter.low[0], p.x);
        painter.low[1] = std::min(painter.low[1], p.z);
        painter.high[0] = std::max(painter.high[0], p.x);
        painter.high[1] = std::max(painter.high[1], p.z);
    }
    for (int32_t node = 0; node < kDemoLoopNodes; ++node)
    {
        const krVertex from = DemoLoopNode(node);
        // DemoLoopAngle wraps the index, so node 23's side closes onto node 0.
        const krVertex to = DemoLoopNode(node + 1);
        // 17 samples, both ends included, keep the dots touching along each side.
        for (int32_t step = 0; step <= 16; ++step)
        {
            const float t = float(step) / 16.0f;
            const auto at =
                painter.Pixel({from.x + (to.x - from.x) * t, 0.0f, from.z + (to.z - from.z) * t, 0.0f});
            painter.Dot(at[0], at[1], 1, kRoad);
        }
    }
    // Six gates: nodes 21, 25, 29, 33, 37 and 41, which wrap to 21, 1, 5, 9, 13 and 17.
    for (int32_t node = kDemoGridSide + 3; node < kDemoGridSide + 3 + kDemoLoopNodes; node += kGateStep)
    {
        const auto at = painter.Pixel(DemoLoopNode(node));
        painter.Dot(at[0], at[1], 2, kGate);
    }
    krt::File file;
    file.frames.push_back(krt::MakeFrame(picture, 0, 1));
    return krt::Write(file);
}

} // namespace levelfile
