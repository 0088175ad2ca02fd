#pragma once
// A device to draw on for the rasteriser's tests: pre-transformed or sprite
// vertices from user memory, pixels read back from any surface, textures filled
// by a function, and golden images.
#include "tests/platform/gfx/TestDevice.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krScreenVertex.h"

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace rastertest
{

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

using gfxtest::kTlLayout;
using gfxtest::TlVertex;

// The sprite layout: position x, y; colour as four floats; u, v. 32 bytes.
struct SpriteVertex
{
    float x, y;
    float r, g, b, a;
    float u, v;
};

inline const gfx::VertexElement kSpriteLayout[] = {
    {0, 0, uint8_t(gfx::DeclType::Float2), 0, uint8_t(gfx::DeclUsage::Position), 0},
    {0, 8, uint8_t(gfx::DeclType::Float4), 0, uint8_t(gfx::DeclUsage::Color), 0},
    {0, 24, uint8_t(gfx::DeclType::Float2), 0, uint8_t(gfx::DeclUsage::TexCoord), 0},
    gfx::kDeclEnd,
};

// Clip-space position and a colour word: 20 bytes.
struct ClipVertex
{
    float x, y, z, w;
    uint32_t colour;
};

inline const gfx::VertexElement kClipLayout[] = {
    {0, 0, uint8_t(gfx::DeclType::Float4), 0, uint8_t(gfx::DeclUsage::Position), 0},
    {0, 16, uint8_t(gfx::DeclType::Color), 0, uint8_t(gfx::DeclUsage::Color), 0},
    gfx::kDeclEnd,
};

uint32_t ReadPixel(const gfx::Surface& s, uint32_t x, uint32_t y);
using ::SurfacePixels;

// A device whose back buffer is the canvas; draws run inside a scene that
// Canvas opens, with lighting off and no culling.
struct Canvas
{
    gfx::Ref<gfx::Factory> factory;
    gfx::Ref<gfx::Device> device;
    gfx::Ref<gfx::VertexDeclaration> tl, sprite, clip;

    explicit Canvas(uint32_t width = 64, uint32_t height = 32, uint32_t threads = 1,
                    gfx::Format format = gfx::Format::X8R8G8B8, gfx::Format depth = gfx::Format::D24S8,
                    gfx::WindowHandle window = nullptr);

    gfx::Device* operator->() const { return device.Get(); }
    gfx::Surface& BackBuffer() const;
    uint32_t Pixel(uint32_t x, uint32_t y) const { return ReadPixel(BackBuffer(), x, y); }
    // Every pixel of the back buffer, row after row.
    std::vector<uint32_t> Pixels() const;
    void Clear(uint32_t argb);

    void Draw(gfx::PrimitiveType type, const std::vector<TlVertex>& v);
    void DrawSprites(gfx::PrimitiveType type, const std::vector<SpriteVertex>& v);
    void DrawClip(gfx::PrimitiveType type, const std::vector<ClipVertex>& v);
    // An axis-aligned rectangle of two triangles with texture coordinates 0..1.
    void Rect(float left, float top, float right, float bottom, uint32_t colour, float z = 0.5f);

    // A texture of `levels` levels whose texel (x, y) of level l is fill(x, y, l).
    gfx::Ref<gfx::Texture> MakeTexture(uint32_t width, uint32_t height, uint32_t levels,
                                       const std::function<uint32_t(uint32_t, uint32_t, uint32_t)>& fill,
                                       gfx::Format format = gfx::Format::A8R8G8B8);
};

// Vertices in clip space stay put under a world of the identity; the sprite
// renderer's world maps screen pixels of a width x height viewport there.
gfx::Matrix4 ScreenToClip(float width, float height);

// Compares the surface with tests/platform/gfxcpu/golden/<name>.png pixel for
// pixel; with RUVEX_WRITE_GOLDENS=1 in the environment it writes the file
// instead (review it before committing).
void ExpectGolden(const gfx::Surface& surface, const std::string& name);

// A colour word's channels in 0..1: red, green, blue, alpha.
using Channels = std::array<double, 4>;
inline Channels Split(uint32_t argb)
{
    return {double(argb >> 16 & 0xFF) / 255, double(argb >> 8 & 0xFF) / 255, double(argb & 0xFF) / 255,
            double(argb >> 24) / 255};
}

} // namespace rastertest
