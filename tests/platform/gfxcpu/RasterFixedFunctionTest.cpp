// The rest of the fixed-function pipeline: user clip planes in world space,
// generated texture coordinates, point sprites and flat shading.
#include "RasterTestSupport.h"

#include <algorithm>

namespace gfx
{
using rastertest::Canvas;
using rastertest::ClipVertex;
using rastertest::kBlack;
using rastertest::kWhite;

namespace
{

// A quad covering the whole viewport in clip space, at depth 0.5.
const std::vector<ClipVertex> kScreen = {
    {-1, 1, 0.5f, 1, kWhite}, {1, 1, 0.5f, 1, kWhite}, {-1, -1, 0.5f, 1, kWhite}, {1, -1, 0.5f, 1, kWhite}};

int WhitePixels(const Canvas& c)
{
    int n = 0;
    for (uint32_t v : c.Pixels())
        n += v == kWhite;
    return n;
}

} // namespace

TEST(RasterFixedFunction, UserClipPlanesCutInWorldSpace)
{
    Canvas c(32, 16);
    c->SetRenderState(RenderState::ZEnable, 0);
    // World space is clip space scaled by two: the plane x <= 1 in world space is
    // x <= 0.5 in clip space, three quarters of the screen.
    Matrix4 world;
    world.m[0] = world.m[5] = world.m[10] = 2.0f;
    Matrix4 projection;
    projection.m[0] = projection.m[5] = projection.m[10] = 0.5f;
    c->SetTransform(TransformType::World, world);
    c->SetTransform(TransformType::Projection, projection);
    const float plane[4] = {-1, 0, 0, 1};
    ASSERT_EQ(c->SetClipPlane(2, plane), Result::Ok);
    c.DrawClip(PrimitiveType::TriangleStrip, kScreen);
    EXPECT_EQ(WhitePixels(c), 32 * 16) << "not enabled";
    c.Clear(0);
    c->SetRenderState(RenderState::ClipPlaneEnable, 1u << 2);
    c.DrawClip(PrimitiveType::TriangleStrip, kScreen);
    EXPECT_EQ(WhitePixels(c), 24 * 16);
    EXPECT_EQ(c.Pixel(23, 5), kWhite);
    EXPECT_NE(c.Pixel(24, 5), kWhite);
}

TEST(RasterFixedFunction, CameraSpacePositionsBecomeTextureCoordinates)
{
    Canvas c(16, 16, 1, Format::A8R8G8B8);
    c->SetRenderState(RenderState::ZEnable, 0);
    Ref<Texture> t = c.MakeTexture(
        2, 2, 1, [](uint32_t x, uint32_t y, uint32_t) { return 0xFF000000u | x << 16 | y << 8; });
    c->SetTexture(0, t.Get());
    c->SetTextureStageState(0, TextureStageState::ColorOp, uint32_t(TextureOp::SelectArg1));
    // Positions in camera space (the view is the identity) are the coordinates:
    // x and y run from -1 to 1, so the texture wraps twice across the screen.
    c->SetTextureStageState(0, TextureStageState::TexCoordIndex, 0x20000);
    c.DrawClip(PrimitiveType::TriangleStrip, kScreen);
    EXPECT_EQ(c.Pixel(2, 14) & 0xFFFFFF, 0x000000u) << "x -0.75, y -0.75: texel (0, 0) after wrapping";
    EXPECT_EQ(c.Pixel(6, 14) & 0xFFFFFF, 0x010000u) << "x -0.25: texel (1, 0)";
    EXPECT_EQ(c.Pixel(2, 10) & 0xFFFFFF, 0x000100u) << "y -0.25: texel (0, 1)";
}

TEST(RasterFixedFunction, PointSpritesSpreadTheTextureOverThePoint)
{
    Canvas c(16, 16, 1, Format::A8R8G8B8);
    c->SetRenderState(RenderState::ZEnable, 0);
    Ref<Texture> t = c.MakeTexture(
        2, 2, 1, [](uint32_t x, uint32_t y, uint32_t) { return 0xFF000000u | (x + 2 * y + 1); });
    c->SetTexture(0, t.Get());
    c->SetTextureStageState(0, TextureStageState::ColorOp, uint32_t(TextureOp::SelectArg1));
    c->SetRenderState(RenderState::PointSpriteEnable, 1);
    c->SetRenderState(RenderState::PointSize, FloatBits(8.0f));
    c.Draw(PrimitiveType::PointList, {{8, 8, 0, 1, kWhite, 0, 0}});
    EXPECT_EQ(c.Pixel(5, 5), 0xFF000001u);
    EXPECT_EQ(c.Pixel(10, 5), 0xFF000002u);
    EXPECT_EQ(c.Pixel(5, 10), 0xFF000003u);
    EXPECT_EQ(c.Pixel(10, 10), 0xFF000004u);
    EXPECT_EQ(c.Pixel(3, 3), 0u) << "outside the point";
}

TEST(RasterFixedFunction, FlatShadingTakesTheFirstVertexsColour)
{
    Canvas c(16, 16);
    c->SetRenderState(RenderState::ZEnable, 0);
    const std::vector<rastertest::TlVertex> triangle{
        {0, 0, 0, 1, 0xFFFF0000u, 0, 0}, {16, 0, 0, 1, 0xFF00FF00u, 0, 0}, {0, 16, 0, 1, 0xFF0000FFu, 0, 0}};
    c.Draw(PrimitiveType::TriangleList, triangle);
    EXPECT_NE(c.Pixel(6, 1), 0xFFFF0000u) << "Gouraud by default";
    c->SetRenderState(RenderState::ShadeMode, 1);
    c.Draw(PrimitiveType::TriangleList, triangle);
    EXPECT_EQ(c.Pixel(6, 1), 0xFFFF0000u);
    EXPECT_EQ(c.Pixel(1, 10), 0xFFFF0000u);
}

namespace
{

// Position, colour and coordinates, four floats each, read at any width.
struct WideVertex
{
    float position[4];
    float colour[4];
    float coords[4];
};

} // namespace

// Float elements take a shorter road through the vertex stage than the others;
// a clip plane that cuts nothing sends the same vertices the long way, and the
// pixels must not tell them apart, whatever the widths of the elements.
TEST(RasterFixedFunction, FloatVerticesDrawAsTheGeneralStageDrawsThem)
{
    constexpr float kW = 24, kH = 16;
    const std::vector<WideVertex> triangles = {
        // On whole pixels, on half pixels, mirrored, and slanted.
        {{2, 2, 0.5f, 1}, {1, 0.5f, 0.25f, 1}, {0, 0, 0.5f, 1}},
        {{10, 2, 0.5f, 1}, {1, 0.5f, 0.25f, 1}, {1, 0, 0.5f, 1}},
        {{2, 10, 0.5f, 1}, {0.2f, 1, 0.75f, 0.5f}, {0, 1, 0.5f, 1}},
        {{2.5f, 2.5f, 0.5f, 1}, {1, 1, 1, 1}, {0.25f, 0.25f, 0.5f, 1}},
        {{9.5f, 2.5f, 0.5f, 1}, {1, 1, 1, 1}, {0.75f, 0.25f, 0.5f, 1}},
        {{2.5f, 9.5f, 0.5f, 1}, {0.5f, 0.5f, 1, 1}, {0.25f, 0.75f, 0.5f, 1}},
        {{22, 1, 0.5f, 1}, {1, 1, 1, 1}, {1, 0, 0.5f, 1}},
        {{13, 1, 0.5f, 1}, {1, 1, 1, 1}, {0, 0, 0.5f, 1}},
        {{22, 15, 0.5f, 1}, {1, 1, 1, 0.5f}, {1, 1, 0.5f, 1}},
        {{14, 6, 0.5f, 1}, {1, 0, 0, 1}, {0, 0, 0.5f, 1}},
        {{20, 8, 0.5f, 1}, {0, 1, 0, 1}, {1, 0.2f, 0.5f, 1}},
        {{16, 14, 0.5f, 1}, {0, 0, 1, 1}, {0.3f, 1, 0.5f, 1}},
    };
    for (DeclType positionType : {DeclType::Float2, DeclType::Float3, DeclType::Float4})
        for (DeclType colourType : {DeclType::Float3, DeclType::Float4})
            for (DeclType coordType : {DeclType::Float1, DeclType::Float2, DeclType::Float3})
            {
                SCOPED_TRACE(testing::Message() << "types " << int(positionType) << " " << int(colourType)
                                                << " " << int(coordType));
                const VertexElement layout[] = {
                    {0, 0, uint8_t(positionType), 0, uint8_t(DeclUsage::Position), 0},
                    {0, 16, uint8_t(colourType), 0, uint8_t(DeclUsage::Color), 0},
                    {0, 32, uint8_t(coordType), 0, uint8_t(DeclUsage::TexCoord), 0},
                    kDeclEnd,
                };
                std::vector<uint32_t> images[2];
                for (int general = 0; general < 2; ++general)
                {
                    Canvas c(uint32_t(kW), uint32_t(kH), 1, Format::A8R8G8B8);
                    c->SetRenderState(RenderState::ZEnable, 0);
                    c->SetRenderState(RenderState::AlphaBlendEnable, 1);
                    c->SetRenderState(RenderState::SrcBlend, uint32_t(Blend::SrcAlpha));
                    c->SetRenderState(RenderState::DestBlend, uint32_t(Blend::InvSrcAlpha));
                    c->SetTransform(TransformType::World, rastertest::ScreenToClip(kW, kH));
                    Ref<Texture> t = c.MakeTexture(8, 8, 1,
                                                   [](uint32_t x, uint32_t y, uint32_t) {
                                                       return 0x80000000u | x << 21 | y << 13 | (x ^ y) << 5;
                                                   });
                    c->SetTexture(0, t.Get());
                    // Clamped, so that a missing v (1, not 0) shows.
                    c->SetSamplerState(0, SamplerState::AddressV, uint32_t(TextureAddress::Clamp));
                    const float plane[4] = {0, 0, 0, 1}; // keeps everything
                    c->SetClipPlane(0, plane);
                    c->SetRenderState(RenderState::ClipPlaneEnable, uint32_t(general));
                    Ref<VertexDeclaration> declaration;
                    ASSERT_EQ(c->CreateVertexDeclaration(layout, declaration), Result::Ok);
                    c->SetVertexDeclaration(declaration.Get());
                    ASSERT_EQ(c->DrawPrimitiveUP(PrimitiveType::TriangleList, uint32_t(triangles.size() / 3),
                                                 triangles.data(), sizeof(WideVertex)),
                              Result::Ok);
                    images[general] = c.Pixels();
                }
                EXPECT_NE(std::count(images[0].begin(), images[0].end(), 0u), std::ssize(images[0]));
                EXPECT_EQ(images[0], images[1]);
            }
}

} // namespace gfx
