// "ShowRumble": the rumble's range drawn as a green sphere in the debug pass
// only, recorded by the device and, on the OpenGL backend (llvmpipe without a
// GPU), matching its golden image.
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/fx/core/krCameraRumble.h"
#include "platform/gfxgl/GlInstall.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
constexpr int32_t kRumbleCanvas[2] = {64, 48};

// The engine's device on the OpenGL backend, its view the identity but for a
// projection that keeps the sphere's depth inside the clip range.
class RumbleCanvas
{
public:
    RumbleCanvas()
    {
        gfx::Ref<gfx::Factory> factory = gfx::Factory::Create(gfx::CapsProfile::ShaderModel3);
        gfxgl::ChooseBackend(*factory, "gl");
        auto device = std::make_unique<D3D9Video>(factory);
        video = device.get();
        CreateTestRenderer(*device, window, kRumbleCanvas[0], kRumbleCanvas[1]);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        krEngine::Global().Start();
        const float proj[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.25f, 0.5f};
        params.SetMatrix34(params.AddParam(krString(u"Proj"), krShaderParamMatrix, false, true), proj);
        const float all[4] = {0, 0, float(kRumbleCanvas[0]), float(kRumbleCanvas[1])};
        video->SetViewport(&params, all, 0.0f, 1.0f);
        video->Clear(3, &krColor::White, 1.0f, 0);
        video->BeginScene();
        video->GetDevice()->GetRecorder().Clear();
    }
    ~RumbleCanvas()
    {
        if (!finished_) video->EndScene();
        krVariables.Set(krString(u"ShowRumble"), krString(u"0"));
        krEngine::Global().ReleaseDevices();
    }
    const gfx::Surface& Finish()
    {
        finished_ = true;
        return FinishedBackBuffer(*video);
    }
    static void Render(krCameraRumble& rumble, int32_t pass, int32_t subIndex)
    {
        krRenderContext render;
        render.pass = pass;
        render.style = subIndex;
        krSendMessage<krRender>(rumble, render);
    }

    ShaderTestMount mount;
    TestVideoWindow window;
    krShaderParams params;
    D3D9Video* video = nullptr;

private:
    bool finished_ = false;
};

TEST(krCameraRumbleDrawTest, TheRangeIsAGreenSphereInTheDebugPassOnly)
{
    RumbleCanvas canvas;
    krCameraRumble rumble;
    rumble.posRange = 0.5f;
    rumble.rotRange = 0.75f;
    krUpdateOrientationData placement{};
    placement.transform = krMatrix34::FromRotation(krMatrix33::Identity, {0.1f, -0.1f, 0.0f, 0.0f});
    krSendMessage<krUpdateOrientation>(rumble, placement);
    RumbleCanvas::Render(rumble, krCameraRumble::kDebugPass, 0);
    krVariables.Set(krString(u"ShowRumble"), krString(u"1"));
    RumbleCanvas::Render(rumble, krCameraRumble::kDebugPass - 1, 0);
    RumbleCanvas::Render(rumble, krCameraRumble::kDebugPass, 1);
    const auto& draws = canvas.video->GetDevice()->GetRecorder().Draws();
    EXPECT_TRUE(draws.empty());
    RumbleCanvas::Render(rumble, krCameraRumble::kDebugPass, 0);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].type, gfx::PrimitiveType::TriangleList);
    EXPECT_EQ(draws[0].numVertices, 42u);
    EXPECT_EQ(draws[0].primitiveCount, 80u);
    EXPECT_EQ(draws[0].userIndices.size(), 240u * 4u);
    // The larger range is the radius: the sphere's first vertex lies on it.
    float first[3];
    uint32_t colour = 0;
    std::memcpy(first, draws[0].userVertices.data(), 12);
    std::memcpy(&colour, draws[0].userVertices.data() + 12, 4);
    const float dx = first[0] - 0.1f, dy = first[1] + 0.1f, dz = first[2];
    EXPECT_NEAR(dx * dx + dy * dy + dz * dz, 0.75f * 0.75f, 1e-5f);
    EXPECT_EQ(colour, 0xFF00FF00u);
    EXPECT_EQ(CompareWithGolden(canvas.Finish(), "tests/game/fx/core/golden/RumbleSphere.png", 3), "");
}
} // namespace
