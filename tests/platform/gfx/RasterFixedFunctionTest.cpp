// The rest of the fixed-function pipeline: user clip planes in world space,
// generated texture coordinates, point sprites and flat shading.
#include "RasterTestSupport.h"

using namespace gfx;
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
