// Rain and lens drops on a recording device with the demo's shaders: one
// draw of the whole buffers where they draw, none where they must not.
#include "engine/core/io/krResourceFactory.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/fx/environment/krLensDrops.h"
#include "game/fx/environment/krRain.h"
#include "tests/support/krDemoDataMount.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

namespace
{
// Builds a 64 x 48 recording video, gives it to the global engine and starts it, then adds the
// Shaders and Textures folders; the destructor removes them in reverse order before releasing the
// devices.
struct EnvironmentDrawRig
{
    EnvironmentDrawRig()
    {
        auto device = MakeTestVideo();
        // The raw pointer is taken before ownership moves into the engine.
        video = device.get();
        CreateTestRenderer(*device, window, 64, 48);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        krEngine::Global().Start();
        ShaderFactory.AddFolder(krString(u"Shaders"));
        TextureFactory.AddFolder(krString(u"Textures"));
    }
    ~EnvironmentDrawRig()
    {
        TextureFactory.RemoveNewestFolder(krString(u"Textures"));
        ShaderFactory.RemoveNewestFolder(krString(u"Shaders"));
        krEngine::Global().ReleaseDevices();
    }
    // The primitive counts of the indexed draws so far.
    std::vector<uint32_t> Draws() const
    {
        std::vector<uint32_t> counts;
        // Records are not cleared between calls, so each result lists every indexed draw since the
        // scene began; args[5] holds the primitive count.
        for (const gfx::CallRecord& call : RecordedCalls(*video, {gfx::Call::DrawIndexedPrimitive}))
            counts.push_back(call.args[5]);
        return counts;
    }

    DemoDataMount data;
    TestRunningGame game;
    TestVideoWindow window;
    D3D9Video* video = nullptr;
};
} // namespace

TEST(krEnvironmentDraw, RainDrawsItsCloudInItsPassesOutsideReflections)
{
    EnvironmentDrawRig rig;
    krRain rain(rig.game);
    ASSERT_NE(rain.GetShader(), nullptr);
    ASSERT_NE(rain.GetTexture(), nullptr);
    const int32_t style = GetShaderStyleId(krString(u"RenderWorldAlphaNoLight"));
    // These are the rain shader's passes in that style. A zero mask would make every later check
    // pass without drawing anything.
    const uint32_t mask = krBlockPassMask(rain.GetShader(), style);
    ASSERT_NE(mask, 0u);
    krRenderContext render;
    render.style = style;
    render.passBit = mask;
    rig.video->BeginScene();
    // A non-zero view owner, the case the message names a car's reflection cube, must draw nothing
    // even in rain's own passes.
    render.viewOwnerId = 7;
    rain.Render(render);
    EXPECT_TRUE(rig.Draws().empty()) << "not into a car's reflection cube";
    render.viewOwnerId = 0;
    // Every pass bit except rain's.
    render.passBit = ~mask;
    rain.Render(render);
    EXPECT_TRUE(rig.Draws().empty()) << "not in other passes";
    render.passBit = mask;
    rain.Render(render);
    // Because Draws is cumulative, a single entry proves both earlier renders drew nothing. Its
    // count is the whole index buffer as triangles, kIndices / 3, in one call.
    EXPECT_EQ(rig.Draws(), std::vector<uint32_t>{uint32_t(krRain::kIndices / 3)});
    rig.video->EndScene();
}

TEST(krEnvironmentDraw, LensDropsDrawTheirQuadsOverThePicture)
{
    EnvironmentDrawRig rig;
    krLensDrops drops(rig.game);
    ASSERT_NE(drops.GetShader(), nullptr);
    krRenderContext render;
    // Reciprocals of the rig's 64 x 48 device size.
    const float invSize[2] = {1.0f / 64.0f, 1.0f / 48.0f};
    rig.video->BeginScene();
    // No picture texture is passed, and the drops still make one draw of all their quads.
    drops.Render(render, nullptr, invSize);
    EXPECT_EQ(rig.Draws(), std::vector<uint32_t>{uint32_t(krLensDrops::kIndices / 3)});
    rig.video->EndScene();
}
