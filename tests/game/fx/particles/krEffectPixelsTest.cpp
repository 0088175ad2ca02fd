// The effect renderers drawn on the OpenGL backend (llvmpipe without a GPU)
// with the demo's shaders, matching their golden image: ten particles in a
// row rising and growing, five textured quads rolling above them, three
// sparks flying apart below, each half a second into its life, and two
// screen particles at the top corners.
#include "engine/video/shaders/krShaderStyleIds.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/fx/particles/krScreenParticleRenderer.h"
#include "tests/game/fx/particles/krEffectPoolRows.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krMeshPixelCanvas.h"
#include "tests/support/krTestRunningGame.h"
#include "tools/krt/KrtWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Each file is read from the repository and mounted under "Shaders\\" before any pool loads its
// .KRS, so the order here does not matter.
constexpr const char* kEffectPixelsShaders[] = {
    "krParticle.KRS",       "krParticle_V.vsh",       "krEffectPuff_P.psh",
    "krQuad.KRS",           "krQuad_V.vsh",           "krQuad_P.psh",
    "krSpark.KRS",          "krSpark_V.vsh",          "krSpark_P.psh",
    "krScreenParticle.KRS", "krScreenParticle_V.vsh",
};

// The sparks and the screen particles are built over this game, which reports a single player
// slot.
class EffectPixelsGame : public TestRunningGame
{
public:
    int32_t GetPlayerSlotCount() const override { return 1; }
};

TEST(krEffectPixels, ParticlesQuadsSparksAndScreenParticles)
{
    meshpixels::Canvas canvas(160, 120);
    meshpixels::CanvasGame<EffectPixelsGame> game(canvas);
    for (const char* name : kEffectPixelsShaders)
        canvas.mount.files.Put(u"Shaders\\" + std::u16string(name, name + std::strlen(name)),
                               ReadRepositoryShaderFile(name));
    krt::File glow;
    // The glow is an 8 by 8 pattern of white and pale blue; the quads and the screen particles
    // both sample it.
    glow.frames.push_back(krt::MakeFrame(krt::DrawPattern(8, 8, 4, 0xFFFFFFFFu, 0xFF80C0FFu), 0, 0));
    const std::vector<uint8_t> glowBytes = krt::Write(glow);
    canvas.meshes.Put(u"Glow.KRT", std::string(glowBytes.begin(), glowBytes.end()));
    RegisterTextureLoaders();
    // The returned id is kept so the camera's view-projection can be written into this slot once
    // the camera is aimed.
    const uint32_t viewProj = canvas.world.AddParam(krString(u"ViewProj"), krShaderParamMatrix, false, true);
    const krColor dark{0.08f, 0.1f, 0.14f, 1.0f};
    // The dark clear gives the golden comparison a fixed background wherever no effect draws.
    canvas.video->Clear(3, &dark, 1.0f, 0);

    krCamera camera;
    // The camera sits 12 units back on z with no turn, and its aspect matches the 160 by 120
    // canvas.
    meshpixels::AimCamera(camera, {0, 0, 12}, {0, 0, 0, 1}, 160.0f / 120.0f);
    canvas.LookThrough(camera);
    const krMatrix44 vp = camera.GetViewProjection();
    // This must follow the aiming, because the particles and quads read ViewProj from the world
    // block they are parented to.
    canvas.world.SetMatrix44(viewProj, &vp.m[0][0]);

    krFastParticleRenderer particles{NoRunningGame()};
    particles.SetParent(&canvas.world);
    particles.Init(16);
    particles.SetShader(krString(u"krParticle.KRS"));
    krFastQuadRenderer quads{NoRunningGame()};
    quads.SetParent(&canvas.world);
    quads.Init(8);
    quads.SetTexture(krString(u"Glow.KRT"));
    quads.SetShader(krString(u"krQuad.KRS"));
    krFastSparks sparks(game);
    sparks.Init(4);
    sparks.SetShader(krString(u"krSpark.KRS"));
    krScreenParticleRenderer screen(game);
    screen.Init(4);
    screen.SetShader(krString(u"krScreenParticle.KRS"));
    screen.SetTexture(krString(u"Glow.KRT"));

    // The puffs run from x = -4.5 to 4.5 at y = -0.5, and the quads are above them at y = 2.5.
    effectrows::AddPuffRow(particles, -4.5f, 1.0f, -0.5f, 0.0f, 0.5f);
    effectrows::AddQuadRow(quads, 2.5f, 0.0f, 0.6f);
    // The sparks fan out from just below the puffs with a spread of 4, a rise of 3 and a thin 0.08
    // width.
    const float sparksFrom[3] = {0.0f, -2.5f, 0.0f};
    effectrows::AddSparkFan(sparks, sparksFrom, 4.0f, 3.0f, 0.08f);
    for (int i = 0; i < 2; ++i)
    {
        krScreenParticleRecord s;
        // The two particles sit at x = ±0.5 and y = 0.35 in screen units, one in each top corner.
        s.x = i == 0 ? -0.5f : 0.5f;
        s.y = 0.35f;
        s.size[0] = s.size[1] = 0.15f;
        effectrows::Colour(s.colour0, 1.0f, 1.0f, 1.0f, 1.0f);
        effectrows::Colour(s.colour1, 1.0f, 0.2f, 0.2f, 1.0f);
        s.fadeLength = 1.0f;
        s.roll = 0.5f;
        s.lifetime = 1.0f;
        screen.AddParticle(s);
    }

    // The screen pool is updated through the callback so it ages by the same thirty steps as the
    // other three.
    effectrows::AgeHalfASecond(particles, quads, sparks,
                               [&](const krUpdateData& step) { screen.Update(step); });
    krRenderContext pass;
    pass.camera = &camera;
    // Group 0 in the post-alpha style is where the particle, quad and spark shaders draw.
    pass.style = GetShaderStyleId(krString(u"RenderWorldPostAlpha"));
    pass.passBit = 1;
    particles.Render(pass);
    quads.Render(pass);
    sparks.Render(pass);
    // The screen particles draw only in their own view group, so they need a separate context.
    krRenderContext overlay = effectrows::ScreenParticleGroup();
    screen.Render(overlay);
    // Each pool makes one draw here: the puffs, quads, sparks and screen particles each draw once.
    EXPECT_EQ(canvas.Draws(), 4u);
    EXPECT_EQ(CompareWithGolden(canvas.Finish(), "tests/game/fx/particles/golden/EffectRenderers.png", 3),
              "");
}
} // namespace
