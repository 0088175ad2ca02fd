// An indexed draw of two triangles over four vertices (a sprite's quad) takes a
// shorter way through assembly; it gives the bytes of the general one, which a
// third triangle of no area keeps the same draw on.
#include "RasterTestSupport.h"

#include <cmath>

namespace gfx
{
using rastertest::Canvas;
using rastertest::ClipVertex;
using rastertest::TlVertex;

namespace
{

// DrawQuadCase maps corner pixels into clip space with these sizes, so corners beyond them, or
// below zero, exercise clipping.
constexpr uint32_t kQuadWidth = 64, kQuadHeight = 48;

// A corner in pixels with its depth, w and colour.
struct Corner
{
    // Pixel x and y; z is the depth before the multiply by w; w is clip-space w, stored as 1 / w
    // on the pre-transformed path.
    float x, y, z, w;
    uint32_t colour;
};

// Four corners, six indices making two triangles, the path and the cull mode; the last two have
// defaults, so most cases list only three fields.
struct QuadCase
{
    const char* name;
    std::array<Corner, 4> corners;
    std::array<uint16_t, 6> indices;
    bool pretransformed = false;
    CullMode cull = CullMode::None;
};

// Draws one case on a fresh canvas and returns its pixels; with general set, a triangle (0, 0, 0)
// of no area is appended, which covers no pixel but makes three triangles, so the draw cannot go
// the two-triangle quad way.
std::vector<uint32_t> DrawQuadCase(const QuadCase& k, bool general)
{
    Canvas c(kQuadWidth, kQuadHeight);
    c.Clear(0xFF203040u);
    c->SetRenderState(RenderState::CullMode, uint32_t(k.cull));
    // Depth is on but ZFunc Always passes every pixel, so the depth stage runs on both paths
    // without hiding anything.
    c->SetRenderState(RenderState::ZEnable, 1);
    c->SetRenderState(RenderState::ZFunc, uint32_t(CompareFunc::Always));
    std::vector<uint16_t> indices(k.indices.begin(), k.indices.end());
    if (general) indices.insert(indices.end(), {0, 0, 0});
    const uint32_t triangles = uint32_t(indices.size() / 3);
    if (k.pretransformed)
    {
        std::vector<TlVertex> v;
        for (const Corner& p : k.corners)
            v.push_back({p.x, p.y, p.z, 1 / p.w, p.colour, 0, 0});
        c->SetVertexDeclaration(c.tl.Get());
        EXPECT_EQ(c->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, triangles, indices.data(),
                                            Format::Index16, v.data(), sizeof(TlVertex)),
                  Result::Ok);
    }
    else
    {
        std::vector<ClipVertex> v;
        for (const Corner& p : k.corners)
            v.push_back({(p.x / kQuadWidth * 2 - 1) * p.w, (1 - p.y / kQuadHeight * 2) * p.w, p.z * p.w, p.w,
                         p.colour});
        c->SetVertexDeclaration(c.clip.Get());
        EXPECT_EQ(c->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, triangles, indices.data(),
                                            Format::Index16, v.data(), sizeof(ClipVertex)),
                  Result::Ok);
    }
    return c.Pixels();
}

// Top-left, bottom-left, bottom-right, top-right of a rectangle in one colour.
std::array<Corner, 4> QuadBox(float left, float top, float right, float bottom, uint32_t colour = 0xFFE08040u)
{
    // The corner order kSprite's indices expect: top-left, bottom-left, bottom-right, top-right.
    return {{{left, top, 0.5f, 1, colour},
             {left, bottom, 0.5f, 1, colour},
             {right, bottom, 0.5f, 1, colour},
             {right, top, 0.5f, 1, colour}}};
}

// Corners a quarter turn (π/2) apart on a circle, each in its own colour and at depths 0.25, 0.35,
// 0.45 and 0.55, so any difference in interpolation shows in the bytes.
std::array<Corner, 4> RotatedQuad(float cx, float cy, float radius, float angle)
{
    std::array<Corner, 4> out{};
    const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int i = 0; i < 4; ++i)
    {
        const float a = angle + float(i) * 1.5707964f;
        out[size_t(i)] = {cx + radius * std::cos(a), cy + radius * std::sin(a), 0.25f + 0.1f * float(i), 1,
                          colours[i]};
    }
    return out;
}

} // namespace

TEST(RasterQuadPath, GivesTheBytesOfTheGeneralPath)
{
    constexpr std::array<uint16_t, 6> kSprite{0, 2, 1, 0, 3, 2}; // as the sprite renderer orders them
    // The same 0-2 diagonal as kSprite but with the opposite winding, so the cull cases see both
    // orders.
    constexpr std::array<uint16_t, 6> kStrip{0, 1, 2, 0, 2, 3};
    std::array<Corner, 4> gradient = QuadBox(6.5f, 4.25f, 40.75f, 30.5f);
    // Fractional edges and two differing corner colours, one with alpha 0x80, so rounding and
    // interpolation of colour are compared.
    gradient[2].colour = 0xFF00FFFFu;
    gradient[3].colour = 0x80FF00FFu;
    std::array<Corner, 4> perspective = QuadBox(4, 4, 50, 40);
    // The right-hand corners get w = 3, so interpolation must be perspective-correct.
    perspective[2].w = perspective[3].w = 3;
    std::array<Corner, 4> bent = QuadBox(4, 4, 50, 40);
    bent[2].colour = 0xFF000000u; // not one plane: the halves stay apart
    std::array<Corner, 4> deep = QuadBox(10, 10, 30, 30);
    // One corner deeper than the rest puts the quad on a slope in depth.
    deep[2].z = 0.9f;
    std::array<Corner, 4> behind = QuadBox(10, 10, 30, 30);
    behind[1].w = -1; // needs clipping
    const QuadCase cases[] = {
        {"whole pixels", QuadBox(8, 8, 40, 24), kSprite},
        {"fractions", gradient, kSprite},
        {"mirrored", QuadBox(40, 8, 8, 24), kSprite},
        {"mirrored, culled", QuadBox(40, 8, 8, 24), kSprite, false, CullMode::CounterClockwise},
        {"upside down", QuadBox(8, 30, 40, 2), kStrip, false, CullMode::Clockwise},
        {"rotated", RotatedQuad(30, 24, 20, 0.3f), kSprite},
        {"rotated, pre-transformed", RotatedQuad(30, 24, 20, 1.1f), kStrip, true},
        {"partly off the target", QuadBox(-20.5f, 30, 90, 70), kSprite},
        {"wholly off the target", QuadBox(70, 60, 90, 70), kSprite},
        {"no width", QuadBox(10, 10, 10, 30), kSprite},
        {"thinner than a pixel", QuadBox(10.2f, 10, 10.4f, 30), kSprite},
        {"perspective", perspective, kSprite},
        {"perspective, pre-transformed", perspective, kSprite, true},
        {"not one plane", bent, kStrip},
        {"sloped depth", deep, kSprite},
        {"behind the eye", behind, kSprite},
        {"no shared edge", QuadBox(8, 8, 40, 24), {0, 1, 2, 0, 2, 1}},
        {"one triangle twice", QuadBox(8, 8, 40, 24), {0, 1, 2, 0, 1, 2}},
        {"a vertex repeated", QuadBox(8, 8, 40, 24), {0, 0, 1, 1, 2, 3}},
    };
    // Every case must give equal bytes on both paths; == on the whole vectors compares each pixel.
    for (const QuadCase& k : cases)
        EXPECT_TRUE(DrawQuadCase(k, false) == DrawQuadCase(k, true)) << k.name;
    // Both paths could agree by drawing nothing, so pixel (20, 16), inside the first case's box
    // from (8, 8) to (40, 24), must carry its colour.
    EXPECT_EQ(DrawQuadCase(cases[0], false)[size_t(16 * kQuadWidth + 20)], 0xFFE08040u); // it draws at all
}

} // namespace gfx
