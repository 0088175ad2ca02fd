/*
 * Each test hands ExpectSameOnBoth a lambda that draws on a Canvas, plus a label naming the scene.
 * The lambda does all of the scene's state setting and drawing itself. The stage and blend test
 * puts the shared steps in one loop body: it binds a checker texture with point filtering, applies
 * one case's states, draws one rectangle and unbinds the texture.
 */
#include "GlTestSupport.h"

#include <cmath>
#include <cstring>

using namespace gltest;
using gfx::RenderState;
using gfx::TextureStageState;

// Pre-transformed triangles, rectangles and lines as the 2D code draws them.
TEST(GlScene, ScreenSpaceDrawsMatchTheCpu)
{
    ExpectSameOnBoth(
        [](Canvas& c)
        {
            // A count of 1 with three vertices gives one triangle; its three corner colours
            // differ, so colour interpolation across it is drawn too.
            c.Draw(gfx::PrimitiveType::TriangleList, 1,
                   {{4, 2, 0.5f, 1, 0xFFFF0000u, 0, 0},
                    {40, 6, 0.5f, 1, 0xFF00FF00u, 0, 0},
                    {12, 28, 0.5f, 1, 0xFF0000FFu, 0, 0}});
            c.Rect(44.5f, 3.5f, 60, 14, 0xFFFFFF00u);
            // A count of 2 with four vertices gives two lines, vertices 0–1 in white and 2–3 in
            // cyan, and the two lines cross.
            c.Draw(gfx::PrimitiveType::LineList, 2,
                   {{30, 20, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                    {62, 30, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                    {30, 30, 0.5f, 1, 0xFF00FFFFu, 0, 0},
                    {62, 17, 0.5f, 1, 0xFF00FFFFu, 0, 0}});
        },
        "triangles, rectangle and lines");
}

// Texture stages, blending, alpha test and depth, one case each, as the sprite and text code set them.
TEST(GlScene, StagesBlendingAndDepthMatchTheCpu)
{
    struct Case
    {
        const char* name;
        // Called after the texture and filters are bound and before the rectangle is drawn, so a
        // case can replace those settings or draw something first.
        std::function<void(Canvas&)> set;
    };
    const Case cases[] = {
        {"modulated texture",
         [](Canvas& c)
         {
             c->SetTextureStageState(0, TextureStageState::ColorOp, uint32_t(gfx::TextureOp::Modulate));
             c->SetTextureStageState(0, TextureStageState::ColorArg1, gfx::TextureArg::Texture);
             c->SetTextureStageState(0, TextureStageState::ColorArg2, gfx::TextureArg::Diffuse);
         }},
        {"alpha blended",
         [](Canvas& c)
         {
             c->SetRenderState(RenderState::AlphaBlendEnable, 1);
             c->SetRenderState(RenderState::SrcBlend, uint32_t(gfx::Blend::SrcAlpha));
             c->SetRenderState(RenderState::DestBlend, uint32_t(gfx::Blend::InvSrcAlpha));
             c->SetTextureStageState(0, TextureStageState::AlphaOp, uint32_t(gfx::TextureOp::Modulate));
         }},
        {"alpha tested",
         [](Canvas& c)
         {
             c->SetRenderState(RenderState::AlphaTestEnable, 1);
             // 0x90 sits below the rectangle's vertex alpha of 0xC0.
             c->SetRenderState(RenderState::AlphaRef, 0x90);
             c->SetRenderState(RenderState::AlphaFunc, uint32_t(gfx::CompareFunc::GreaterEqual));
         }},
        {"texture factor added",
         [](Canvas& c)
         {
             c->SetRenderState(RenderState::TextureFactor, 0xFF204060u);
             c->SetTextureStageState(0, TextureStageState::ColorOp, uint32_t(gfx::TextureOp::Add));
             // ColorArg1 is not set here, so it keeps the value it had before this case ran.
             c->SetTextureStageState(0, TextureStageState::ColorArg2, gfx::TextureArg::TFactor);
         }},
        {"point states, which triangles ignore",
         [](Canvas& c)
         {
             // Only triangles are drawn in this case, so these states must leave the result as if
             // they were unset.
             c->SetRenderState(RenderState::PointSpriteEnable, 1);
             c->SetRenderState(RenderState::PointScaleEnable, 1);
         }},
        {"depth tested",
         [](Canvas& c)
         {
             c->SetRenderState(RenderState::ZEnable, 1);
             c->SetRenderState(RenderState::ZFunc, uint32_t(gfx::CompareFunc::Less));
             // Drawn first at depth 0.25 across x 0–64 and y 0–16, so the textured rectangle drawn
             // next is depth tested against it in rows 2.25 to 16.
             c.Rect(0, 0, 64, 16, 0xFF808080u, 0.25f);
         }},
    };
    for (const Case& k : cases)
        ExpectSameOnBoth(
            [&k](Canvas& c)
            {
                gfx::Ref<gfx::Texture> t = Checker(c, 8);
                c->SetTexture(0, t.Get());
                // Point sampling on both filters, together with edges off the pixel centres, gives
                // each pixel a single whole texel.
                c->SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(gfx::TextureFilter::Point));
                c->SetSamplerState(0, gfx::SamplerState::MinFilter, uint32_t(gfx::TextureFilter::Point));
                k.set(c);
                // Edges off the pixel centres: no texel is sampled exactly on its border.
                c.Rect(2.25f, 2.25f, 62.25f, 30.25f, 0xC0FFFFFFu);
                c->SetTexture(0, nullptr);
            },
            k.name);
}

// An indexed mesh from buffers through world, view and projection, with culling and depth.
TEST(GlScene, TransformedMeshMatchesTheCpu)
{
    ExpectSameOnBoth(
        [](Canvas& c)
        {
            Mesh mesh = MakeMesh(c);
            c->SetTexture(
                0, nullptr); // vertex colours alone: texels meet the CPU's exactly only off their borders
            c->SetTransform(gfx::TransformType::Projection, Perspective());
            DrawMesh(c);
        },
        "mesh");
}
