// The sky, the rain and the lens drops drawn on the OpenGL backend (llvmpipe
// without a GPU), each matching its golden image: a sky set whose texture
// lives only in its folder, at two turns; rain over a plain background; drops
// over a checkerboard frame.
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/fx/environment/krLensDrops.h"
#include "game/fx/environment/krRain.h"
#include "game/fx/environment/krSky.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krMeshPixelCanvas.h"
#include "tests/support/krTestRunningGame.h"
#include "tools/krt/KrtWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace
{
// The canvas size in pixels; Aim also takes the aspect ratio from it, 160 / 120.
constexpr int32_t kEnvironmentPixelsSize[2] = {160, 120};

// Wraps one image as a one-frame KRT file and returns its bytes as a string, the form the mounts'
// Put calls take here.
std::string EnvironmentPixelsKrt(const gfx::Image& picture)
{
    krt::File file;
    file.frames.push_back(krt::MakeFrame(picture, 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

// Red grows with u, green with v, so every face of the sky shows which
// stretch of the texture it holds.
gfx::Image EnvironmentPixelsGradient()
{
    // The pattern supplies only the image's size and pitch, because the loop below overwrites all
    // 256 texels.
    gfx::Image picture = krt::DrawPattern(16, 16, 16, 0, 0);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
        {
            // x * 17 spreads 0..15 over 0..255, so x = 15 gives 255; the top byte 0xFF and the low
            // 0x40 are the same in every texel.
            const uint32_t texel = 0xFF000000u | ((x * 17u) << 16) | ((y * 17u) << 8) | 0x40u;
            std::memcpy(picture.bytes.data() + size_t(y) * picture.pitch + size_t(x) * 4, &texel, 4);
        }
    return picture;
}

// A unit box, the camera inside it once scaled, whose corners take u from x
// and v from z, drawn with the texture of its "Tex0" only.
std::vector<uint8_t> EnvironmentPixelsSkyMesh()
{
    // Each box vertex starts as 12 bytes of position in stream 0; the loop widens it to 20 bytes,
    // with a float2 texture coordinate at offset 12.
    meshfile::MeshLayout layout = meshfile::BoxMesh({1, 1, 1}, "krSkyPixels.KRS");
    layout.materials[0].slots.push_back({"Tex0", 1, "Sky.KRT", {}});
    meshfile::BufferSet& set = layout.bufferSets[0];
    // This is a copy, because the stream's data is reassigned below before the positions are read
    // back.
    const std::vector<uint8_t> positions = set.streams[0].data;
    set.elements.push_back({0, 12, kGeometryFloat2, 0, kGeometryTexCoord, 0});
    set.streams[0].stride = 20;
    set.streams[0].data.assign(size_t(set.vertexCount) * 20, 0);
    for (int32_t v = 0; v < set.vertexCount; ++v)
    {
        // u comes from bit 0 of the vertex index and v from bit 2, which follows x and z only for
        // the box's own corner order: vertex 5, binary 101, gets (1, 1), and vertex 6, binary 110,
        // gets (0, 1).
        const float uv[2] = {float(v & 1), float((v >> 2) & 1)};
        std::memcpy(set.streams[0].data.data() + size_t(v) * 20, positions.data() + size_t(v) * 12, 12);
        std::memcpy(set.streams[0].data.data() + size_t(v) * 20 + 12, uv, 8);
    }
    return meshfile::WriteMesh(layout);
}

struct EnvironmentPixelsRig
{
    EnvironmentPixelsRig() : canvas(kEnvironmentPixelsSize[0], kEnvironmentPixelsSize[1]), game(canvas)
    {
        // The rain and lens drop shaders come unchanged from the repository and go under Shaders.
        for (const char* name : {"krRain.KRS", "krRain_V.vsh", "krRain_P.psh", "krLensDrops.KRS",
                                 "krLensDrops_V.vsh", "krLensDrops_P.psh"})
            canvas.mount.files.Put(u"Shaders\\" + std::u16string(name, name + std::strlen(name)),
                                   ReadRepositoryShaderFile(name));
        // With no culling, no depth writes and an Always depth test, the box's inside faces draw
        // over the whole picture wherever the camera sits.
        canvas.mount.files.Put(u"Shaders\\krSkyPixels.KRS",
                               "<Shader><Style Name='Default'/><Technique/><Pass/>"
                               "<Fragment VShader='krSkyPixels_V.KRLS' PShader='krSkyPixels_P.KRLS' "
                               "Culling='None' ZWrite='0' ZTest='Always'/></Shader>");
        // The vertex stage is unlit and takes its texture coordinates from set 0.
        canvas.mount.files.Put(u"Shaders\\krSkyPixels_V.KRLS",
                               "<Root Lighting='0'><Stage TexCoordSource='0'/></Root>");
        // Colour and alpha both come straight from Tex0.
        canvas.mount.files.Put(u"Shaders\\krSkyPixels_P.KRLS",
                               "<Root><Stage Texture='Tex0' ColorOp='SelectArg1' ColorArg1='Texture' "
                               "AlphaOp='SelectArg1' AlphaArg1='Texture'/></Root>");
        // The loaders must be registered before any texture is loaded.
        RegisterTextureLoaders();
        // World parameters that Aim refills on every call.
        viewProj = canvas.world.AddParam(krString(u"ViewProj"), krShaderParamMatrix, false, true);
        camPos = canvas.world.AddParam(krString(u"CamPos"), krShaderParamVector, false, true);
        const krColor dark{0.08f, 0.1f, 0.14f, 1.0f};
        // Clears to a dark blue-grey at depth 1, the background each golden image is drawn over.
        canvas.video->Clear(3, &dark, 1.0f, 0);
    }
    // A camera at eye, turned about x by pitch radians, with that field of view.
    void Aim(const krVertex& eye, float pitch, float fov)
    {
        // (sin(p/2), 0, 0, cos(p/2)) is the unit quaternion for a turn of p about x, and the
        // aspect ratio is 160 / 120.
        meshpixels::AimCamera(camera, eye, {std::sin(pitch / 2.0f), 0, 0, std::cos(pitch / 2.0f)},
                              float(kEnvironmentPixelsSize[0]) / float(kEnvironmentPixelsSize[1]));
        camera.SetFov(fov);
        // The qualified call runs the base camera's Update without virtual dispatch, before
        // LookThrough and GetViewProjection read the camera.
        camera.krCamera::Update();
        canvas.LookThrough(camera);
        const krMatrix44 vp = camera.GetViewProjection();
        canvas.world.SetMatrix44(viewProj, &vp.m[0][0]);
        // The whole krVertex goes into CamPos, w included.
        canvas.world.SetData(camPos, &eye, int32_t(sizeof(eye)));
    }
    // A render of the first pass bit at the given style; style 0 is the default.
    krRenderContext Pass(int32_t style = 0)
    {
        krRenderContext render;
        render.camera = &camera;
        render.style = style;
        render.passBit = 1;
        return render;
    }

    meshpixels::Canvas canvas;
    meshpixels::CanvasGame<TestRunningGame> game;
    krCamera camera;
    uint32_t viewProj = 0;
    uint32_t camPos = 0;
};

// Each call builds a fresh rig, so the two turns share no state. The sky texture sits only in
// Skies\Demo, the folder the sky is given, so a match shows that the sky found its own texture.
void DrawSkyPixels(float rotation, const char* golden)
{
    EnvironmentPixelsRig rig;
    rig.canvas.PutMesh(u"Models\\Sky.KRM", EnvironmentPixelsSkyMesh());
    rig.canvas.meshes.Put(u"Skies\\Demo\\Sky.KRT", EnvironmentPixelsKrt(EnvironmentPixelsGradient()));
    // The eye is at (5, 2, 7), pitched 0.5 radians, with a field of view of 1.0471976 radians,
    // about π / 3 or 60 degrees.
    rig.Aim({5, 2, 7}, 0.5f, 1.0471976f);
    krSky sky(rig.game, nullptr, rotation, krString(u"Skies\\Demo"));
    ASSERT_NE(sky.GetMesh(), nullptr);
    sky.Render(rig.Pass());
    EXPECT_EQ(rig.canvas.Draws(), 1u);
    // An empty string means the picture matches the golden image within a tolerance of 3.
    EXPECT_EQ(CompareWithGolden(rig.canvas.Finish(), golden, 3), "");
}
} // namespace

TEST(krEnvironmentPixels, TheSkySetsOwnTextureAtTwoTurns)
{
    DrawSkyPixels(0.0f, "tests/game/fx/environment/golden/SkyTurn0.png");
    // A quarter turn, π / 2, changes which stretch of the gradient each face shows.
    DrawSkyPixels(std::numbers::pi_v<float> / 2.0f, "tests/game/fx/environment/golden/SkyTurnQuarter.png");
}

TEST(krEnvironmentPixels, RainOverAPlainBackground)
{
    EnvironmentPixelsRig rig;
    rig.canvas.meshes.Put(u"Rain.KRT", EnvironmentPixelsKrt(krt::DrawPattern(8, 8, 8, 0xFFFFFFFFu, 0)));
    // An ordinary view far outside the cube the streaks were laid out in:
    // the cloud is carried round the camera, and its near streaks are big
    // enough to be seen.
    rig.Aim({4321, 60, -2750}, 0.0f, 1.0471976f);
    krRain rain(rig.game);
    ASSERT_NE(rain.GetTexture(), nullptr);
    const int32_t style = GetShaderStyleId(krString(u"RenderWorldAlphaNoLight"));
    krRenderContext render = rig.Pass(style);
    // Only rain's own passes in that style, as in the recording test.
    render.passBit = krBlockPassMask(rain.GetShader(), style);
    rain.Render(render);
    EXPECT_EQ(rig.canvas.Draws(), 1u);
    const gfx::Surface& shown = rig.canvas.Finish();
    const std::vector<uint32_t> pixels = SurfacePixels(shown);
    // Counts the pixels whose lowest byte exceeds the first pixel's by more than 8, with the first
    // pixel taken as the background.
    const auto lit = std::count_if(pixels.begin(), pixels.end(),
                                   [&](uint32_t p) { return (p & 0xFFu) > (pixels[0] & 0xFFu) + 8u; });
    EXPECT_GT(lit, 10) << "streaks lighten the background";
    EXPECT_EQ(CompareWithGolden(shown, "tests/game/fx/environment/golden/Rain.png", 3), "");
}

TEST(krEnvironmentPixels, LensDropsOverACheckerboardFrame)
{
    EnvironmentPixelsRig rig;
    rig.canvas.meshes.Put(u"Frame.KRT",
                          EnvironmentPixelsKrt(krt::DrawPattern(160, 120, 10, 0xFFE0E0E0u, 0xFF303848u)));
    // The frame texture stays loaded for the drops' render below.
    krTextureRef frame(rig.canvas.video->LoadTexture(krString(u"Frame.KRT")));
    ASSERT_NE(frame.Get(), nullptr);
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    ASSERT_NE(sprites, nullptr);
    const float source[4] = {0, 0, 160, 120};
    // Source and destination are the same 160 x 120 rectangle, so the checkerboard covers the
    // canvas at one texel per pixel before the drops draw.
    sprites->DrawImageScaled(frame.Get(), source, source, krColor::White,
                             sprites->GetShader(krSpriteShader::Solid));
    krLensDrops drops(rig.game);
    const float invSize[2] = {1.0f / 160.0f, 1.0f / 120.0f};
    krRenderContext render;
    // The same frame texture goes to the drops, with a default render context that has no camera.
    drops.Render(render, frame.Get(), invSize);
    EXPECT_EQ(CompareWithGolden(rig.canvas.Finish(), "tests/game/fx/environment/golden/LensDrops.png", 3),
              "");
}
