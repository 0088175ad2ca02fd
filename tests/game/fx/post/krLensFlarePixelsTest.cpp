// The lens flare drawn on the OpenGL backend (llvmpipe without a GPU): with
// the sun in view, its occlusion test passes and the five sprites match their
// golden image; with a box drawn in front of the sun the test finds no pixel
// and the flare fades out.
#include "engine/core/config/krVariables.h"
#include "engine/mesh/krMesh.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/fx/environment/krSky.h"
#include "game/fx/post/krLensFlare.h"
#include "tests/game/fx/environment/krEnvironmentTestRig.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krMeshPixelCanvas.h"
#include "tools/krt/KrtWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
constexpr int32_t kFlarePixelsSize[2] = {160, 120};
// The camera looks along -z; the sun stands a little off that line, so the
// glow and its ghosts spread over the picture.
constexpr krVertex kFlarePixelsSun{0.25f, 0.15f, -1.0f, 0.0f};

std::string FlarePixelsKrt(int32_t size, uint32_t colour)
{
    krt::File file;
    file.frames.push_back(krt::MakeFrame(krt::DrawRadialGradient(size, colour), 0, 0));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

struct FlarePixelsRig
{
    FlarePixelsRig() : canvas(kFlarePixelsSize[0], kFlarePixelsSize[1]), game(canvas)
    {
        for (const char* name : {"krOcclusionTest.KRS", "krOcclusionTest_V.vsh", "krOcclusionTest_P.psh"})
            canvas.mount.files.Put(u"Shaders\\" + std::u16string(name, name + std::strlen(name)),
                                   ReadRepositoryShaderFile(name));
        canvas.PutMesh(u"Models\\LensflareTest.krm",
                       meshfile::WriteMesh(meshfile::DiscMesh(400.0f, 16, "krOcclusionTest.KRS")));
        canvas.PutMesh(u"Models\\Wall.KRM",
                       meshpixels::ShadedPiecesMesh({{"Wall", {0, 0, 0}, {30, 30, 1}}}, {0xFF606060u}));
        const int32_t sizes[5] = {32, 12, 8, 16, 24};
        const uint32_t colours[5] = {0xFFFFF0C0u, 0xFF80C0FFu, 0xFFFF9060u, 0xFF90FF90u, 0xFFC080FFu};
        for (int32_t k = 0; k < 5; ++k)
            canvas.meshes.Put(u"vlare" + std::u16string(1, char16_t(u'0' + k)) + u".KRT",
                              FlarePixelsKrt(sizes[k], colours[k]));
        RegisterTextureLoaders();
        viewProj = canvas.world.AddParam(krString(u"ViewProj"), krShaderParamMatrix, false, true);
        meshpixels::AimCamera(camera, {0, 0, 0, 0}, {0, 0, 0, 1},
                              float(kFlarePixelsSize[0]) / float(kFlarePixelsSize[1]));
        // The sun stands 10000 units away: the far plane lies beyond it.
        camera.SetFarClip(20000.0f);
        const int32_t whole[4] = {0, 0, kFlarePixelsSize[0], kFlarePixelsSize[1]};
        camera.SetViewport(whole);
        camera.krCamera::Update();
        canvas.LookThrough(camera);
        const krMatrix44 vp = camera.GetViewProjection();
        canvas.world.SetMatrix44(viewProj, &vp.m[0][0]);
        game.cameras.push_back(&camera);
        sky.flareDirection = kFlarePixelsSun;
        // A virtual screen of 104 x 57 units: 1 x 2 pixels each.
        krVariables.Set(krString(u"LensflareScale"), krString(u"8"));
        flare = std::make_unique<krLensFlare>(&game);
    }
    ~FlarePixelsRig()
    {
        flare.reset();
        krVariables.Set(krString(u"LensflareScale"), krString(u"1"));
    }

    // The test of a frame's world pass, its result fetched, then dt of fading.
    void TestAndFade(float dt)
    {
        krRenderContext render;
        render.camera = &camera;
        render.pass = krLensFlare::kTestGroup;
        render.passBit = 1u << krLensFlare::kTestGroup;
        render.style = GetShaderStyleId(krString(u"RenderWorldPreAlpha"));
        krSendMessage<krRender>(*flare, render);
        canvas.video->GetDevice()->FinishDraws();
        canvas.video->PollQueries(true);
        krUpdateData step{};
        step.stepTime = dt;
        krSendMessage<krUpdate>(*flare, step);
    }
    void Draw()
    {
        krRenderContext render;
        render.camera = &camera;
        render.pass = krLensFlare::kDrawGroup;
        render.passBit = 1u << krLensFlare::kDrawGroup;
        krSendMessage<krRender>(*flare, render);
    }

    meshpixels::Canvas canvas;
    meshpixels::CanvasGame<EnvironmentTestGame> game;
    krEntityCamera camera{nullptr};
    krSky sky{game, nullptr, 0.0f, krString(u"Skies\\Flare")};
    std::unique_ptr<krLensFlare> flare;
    uint32_t viewProj = 0;
};

TEST(krLensFlarePixels, TheSunInViewShowsTheFiveSprites)
{
    FlarePixelsRig rig;
    rig.TestAndFade(0.1f);
    ASSERT_TRUE(rig.flare->inView[0]);
    EXPECT_FALSE(rig.flare->occluded[0]) << "the disc at the sun passed pixels";
    EXPECT_EQ(rig.flare->fade[0], 1.0f);
    rig.canvas.video->GetDevice()->GetRecorder().Clear();
    rig.Draw();
    EXPECT_EQ(rig.canvas.Draws(), 5u);
    EXPECT_EQ(CompareWithGolden(rig.canvas.Finish(), "tests/game/fx/post/golden/LensFlare.png", 3), "");
}

TEST(krLensFlarePixels, ABoxBeforeTheSunFadesTheFlareOut)
{
    FlarePixelsRig rig;
    rig.TestAndFade(0.1f);
    ASSERT_EQ(rig.flare->fade[0], 1.0f);
    krMesh wall(krString(u"Models\\Wall.KRM"));
    wall.SetParent(&rig.canvas.world);
    krMatrix34 at = krMatrix34::Identity;
    at.m[0][3] = kFlarePixelsSun.x * 100.0f;
    at.m[1][3] = kFlarePixelsSun.y * 100.0f;
    at.m[2][3] = kFlarePixelsSun.z * 100.0f;
    wall.DrawOne(at, 0, 0);
    rig.TestAndFade(0.1f);
    EXPECT_TRUE(rig.flare->inView[0]);
    EXPECT_TRUE(rig.flare->occluded[0]);
    EXPECT_EQ(rig.flare->fade[0], 0.5f);
    rig.TestAndFade(0.1f);
    EXPECT_EQ(rig.flare->fade[0], 0.0f);
    rig.canvas.video->GetDevice()->GetRecorder().Clear();
    rig.Draw();
    EXPECT_EQ(rig.canvas.Draws(), 0u) << "a faded flare draws nothing";
}
} // namespace
