// The effect renderers drawn by the deferred renderer itself on the OpenGL
// backend (llvmpipe without a GPU): a ground and a block of the world
// material lit by a directional light, and over them, from the renderer's
// post-alpha groups, ten particles rising in a row, five quads rolling above
// them and three sparks flying apart from behind the block, each half a
// second into its life; the frame's depth hides what passes behind the
// block. The picture matches its golden image.
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/base/krRunningGame.h"
#include "game/fx/lighting/krFastLight.h"
#include "game/fx/particles/krScreenParticleRenderer.h"
#include "tests/game/fx/lighting/krNewLightingRig.h"
#include "tests/game/fx/particles/krEffectPoolRows.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krNormalMeshWriter.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/krt/KrtWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kEffectLitSize[2] = {160, 120};

constexpr const char* kEffectLitShaders[] = {
    "krParticle.KRS", "krParticle_V.vsh", "krEffectPuff_P.psh", "krQuad.KRS",    "krQuad_V.vsh",
    "krQuad_P.psh",   "krSpark.KRS",      "krSpark_V.vsh",      "krSpark_P.psh",
};

std::string EffectLitTexture(uint32_t a, uint32_t b)
{
    krt::File file;
    file.frames.push_back(krt::MakeFrame(krt::DrawPattern(8, 8, 4, a, b), 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

// The rig's game, whose world block the pools' shaders take as their parent.
class EffectLitGame : public ShadowTestGame
{
public:
    explicit EffectLitGame(krShaderParams& world) : ShadowTestGame({0.0f, 10.0f, 0.0f, 0.0f}), world_(&world)
    {
    }
    krShaderParams* GetWorldParams() const override { return world_; }

private:
    krShaderParams* world_;
};

// The lit world and the three pools as one scene entity: every render
// message the renderer sends reaches the model and the effects, which each
// keep to the groups and styles their shaders name.
class EffectLitScene : public krMessageReceiver
{
    KR_CLASS(EffectLitScene, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<EffectLitScene>& messages)
    {
        messages.Handle<krRender, &EffectLitScene::OnRender>();
    }
    explicit EffectLitScene(krRunningGame& game) : sparks(game) {}

    void OnRender(const krRenderContext& render)
    {
        ground.OnRender(render, nullptr);
        particles.Render(render);
        quads.Render(render);
        sparks.Render(render);
        if (render.style == postAlpha) ++postAlphaMessages;
    }

    krAdvancedMesh ground;
    krFastParticleRenderer particles{NoRunningGame()};
    krFastQuadRenderer quads{NoRunningGame()};
    krFastSparks sparks;
    int32_t postAlpha = 0;
    int32_t postAlphaMessages = 0;
};

} // namespace

TEST(krEffectLitPixels, ParticlesQuadsAndSparksFromTheRenderersPostAlphaPassOverALitScene)
{
    LightingRig rig(true, kEffectLitSize[0], kEffectLitSize[1]);
    for (const char* name : kEffectLitShaders)
        rig.mount.files.Put(u"Shaders\\" + std::u16string(name, name + std::strlen(name)),
                            ReadRepositoryShaderFile(name));
    RegisterTextureLoaders();
    MemoryFileSystem files;
    files.Put(u"EffectLitGround.KRT", EffectLitTexture(0xFFC8C8C8u, 0xFF8C8C8Cu));
    files.Put(u"Glow.KRT", EffectLitTexture(0xFFFFFFFFu, 0xFF80C0FFu));
    normalmesh::Shape shape;
    normalmesh::AddBoxes(shape, {{{0, -1, 0}, {60, 1, 60}}, {{0, 3, -2}, {3, 3, 2}}});
    const std::vector<uint8_t> mesh =
        normalmesh::Write(shape, "krDeferredWorld.KRS", {{"Tex0", "EffectLitGround.KRT"}});
    files.Put(u"EffectLit.KRM", std::string(mesh.begin(), mesh.end()));
    // The camera's constants reach the meshes and effects through the world's block.
    krShaderParams& world = rig.owner.world->params;
    for (const char16_t* name : {u"View", u"ViewProj"})
        world.AddParam(krString(name), krShaderParamMatrix, false, true);
    EffectLitGame game(world);

    // Both leave the scene before the device goes.
    auto scene = std::make_unique<EffectLitScene>(game);
    scene->postAlpha = GetShaderStyleId(krString(u"RenderWorldPostAlpha"));
    ASSERT_NE(scene->ground.LoadMesh(nullptr, krString(u"EffectLit.KRM"), krString(), 1), nullptr);
    scene->ground.GetMesh()->SetParent(&world);
    const krMatrix34 place = krMatrix34::Identity;
    scene->ground.SetOrientation(&place, 1, {}, {});
    scene->particles.SetParent(&world);
    scene->particles.Init(16);
    scene->particles.SetShader(krString(u"krParticle.KRS"));
    scene->quads.SetParent(&world);
    scene->quads.Init(8);
    scene->quads.SetTexture(krString(u"Glow.KRT"));
    scene->quads.SetShader(krString(u"krQuad.KRS"));
    scene->sparks.Init(4);
    scene->sparks.SetShader(krString(u"krSpark.KRS"));
    effectrows::AddPuffRow(scene->particles, -5.4f, 1.2f, 0.5f, 8.0f, 0.8f);
    effectrows::AddQuadRow(scene->quads, 8.0f, -2.0f, 0.9f);
    // From behind the block: the middle one rises behind it and stays hidden.
    const float sparksFrom[3] = {0.0f, 1.0f, -7.0f};
    effectrows::AddSparkFan(scene->sparks, sparksFrom, 12.0f, 8.0f, 0.6f);
    effectrows::AgeHalfASecond(scene->particles, scene->quads, scene->sparks, [](const krUpdateData&) {});
    rig.owner.scene.AddBorrowedEntity(*scene);

    const std::unique_ptr<krFastLight> sun = rig.MakeSunnyView(kEffectLitSize[0], kEffectLitSize[1]);
    rig.video->BeginScene();
    rig.ClearCalls();
    rig.Frame();
    // The renderer's eight post-alpha groups reached the pools; each pool
    // drew in group 0 alone, with the frame's own targets bound.
    EXPECT_EQ(scene->postAlphaMessages, 8);
    const gfx::Surface& frame = FinishedBackBuffer(*rig.video);
    const std::vector<uint32_t> shown = SurfacePixels(frame);
    const auto channel = [&](int32_t x, int32_t y, int32_t shift)
    { return (shown[size_t(y * kEffectLitSize[0] + x)] >> shift) & 0xFFu; };
    // A puff of the row reddens the lit ground; the two outer sparks glow
    // beside the block, the middle one stays behind it.
    EXPECT_GT(channel(110, 75, 16), channel(110, 75, 8) + 0x60u);
    for (const int32_t x : {60, 100})
        EXPECT_GT(channel(x, 45, 8), 0xF0u) << x;
    EXPECT_LT(channel(80, 45, 8), 0x80u);
    EXPECT_EQ(CompareWithGolden(frame, "tests/game/fx/particles/golden/EffectsInTheLitFrame.png", 3), "");
}

// A screen particle in the game: the world scene sends the view's groups 0 to
// 31 to the deferred renderer and then to the screen's pool. The frame's copy
// in group 1 covers the whole screen, so the particle shows only when its
// shader draws it in a later group.
TEST(krEffectLitPixels, AScreenParticleShowsOverTheCopiedFrame)
{
    LightingRig rig(true, kEffectLitSize[0], kEffectLitSize[1]);
    for (const char* name : {"krScreenParticle.KRS", "krScreenParticle_V.vsh", "krQuad_P.psh"})
        rig.mount.files.Put(u"Shaders\\" + std::u16string(name, name + std::strlen(name)),
                            ReadRepositoryShaderFile(name));
    RegisterTextureLoaders();
    MemoryFileSystem files;
    files.Put(u"ScreenGlow.KRT", EffectLitTexture(0xFFFFFFFFu, 0xFFFFFFFFu));
    krScreenParticleRenderer screen(rig.game);
    screen.Init(4);
    screen.SetShader(krString(u"krScreenParticle.KRS"));
    screen.SetTexture(krString(u"ScreenGlow.KRT"));
    krScreenParticleRecord particle;
    particle.size[0] = particle.size[1] = 0.4f;
    effectrows::Colour(particle.colour0, 0.1f, 1.0f, 0.1f, 1.0f);
    effectrows::Colour(particle.colour1, 0.1f, 1.0f, 0.1f, 1.0f);
    particle.lifetime = 10.0f;
    screen.AddParticle(particle);

    const std::unique_ptr<krFastLight> sun = rig.MakeSunnyView(kEffectLitSize[0], kEffectLitSize[1]);
    rig.video->BeginScene();
    for (int32_t group = 0; group < 32; ++group)
    {
        rig.Send(group);
        krRenderContext render;
        render.camera = &rig.camera;
        render.pass = group;
        render.passBit = 1u << uint32_t(group);
        screen.Render(render);
    }
    const std::vector<uint32_t> shown = SurfacePixels(FinishedBackBuffer(*rig.video));
    const uint32_t centre = shown[size_t(kEffectLitSize[1] / 2 * kEffectLitSize[0] + kEffectLitSize[0] / 2)];
    EXPECT_GT((centre >> 8) & 0xFFu, 0xE0u) << std::hex << centre;
    EXPECT_LT((centre >> 16) & 0xFFu, 0x40u) << std::hex << centre;
}
