// The cascades drawn on the OpenGL backend (llvmpipe without a GPU): a ground
// box and a tall box under a light shining straight down; the depth texture
// read back shows them in the first cascade and the cleared depth elsewhere,
// matching its golden image.
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/D3D9DeviceObject.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/fx/lighting/krFastLight.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/gfxgl/GlInstall.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/game/fx/lighting/krShadowTestGame.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct ShadowPixelsBox
{
    krVertex low;
    krVertex high;
};

// Draws its boxes' depth in the shadow style, both windings of every face.
class ShadowPixelsCaster : public krMessageReceiver
{
    KR_CLASS(ShadowPixelsCaster, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ShadowPixelsCaster>& messages)
    {
        messages.Handle<krVisTest, &ShadowPixelsCaster::OnVisTest>();
        messages.Handle<krRender, &ShadowPixelsCaster::OnRender>();
    }
    // Seen when one of its boxes is in the query's view.
    void OnVisTest(krVisTest& test)
    {
        test.visible = 0;
        for (const ShadowPixelsBox& box : boxes)
            if (!test.camera ||
                test.camera->IsBoxVisible({(box.low + box.high) * 0.5f, (box.high - box.low) * 0.5f}))
                test.visible = 1;
        test.render = 1;
    }
    void OnRender(const krRenderContext& render)
    {
        krVideo* video = krEngine::Global().GetVideo();
        if (!video || render.pass != 0 || render.style != GetShaderStyleId(krString(u"GenShadow"))) return;
        static constexpr uint32_t kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const ShadowPixelsBox& box : boxes)
        {
            std::array<krVertex, 8> corners;
            for (uint32_t i = 0; i < 8; ++i)
                corners[i] = {i & 4 ? box.high.x : box.low.x, i & 2 ? box.high.y : box.low.y,
                              i & 1 ? box.high.z : box.low.z, 0.0f};
            std::vector<uint32_t> indices;
            for (const auto& f : kFaces)
                for (const uint32_t i :
                     {f[0], f[1], f[2], f[0], f[2], f[3], f[0], f[2], f[1], f[0], f[3], f[2]})
                    indices.push_back(i);
            video->DrawIndexedColored(indices.data(), {0, int32_t(indices.size())}, corners.data(), {0, 8},
                                      krColor::White, krTriangleList);
        }
    }

    std::vector<ShadowPixelsBox> boxes;
};

} // namespace

TEST(krFastLightShadowPixels, TheFirstCascadeShowsTheBoxesAndTheRestIsCleared)
{
    ShaderTestMount mount;
    // The casters draw their boxes as debug shapes, whose shader then writes
    // depth as a depth-only technique does.
    std::string writing = ReadRepositoryShaderFile("Utils/krLine.KRS");
    const size_t off = writing.find("ZWrite='0'");
    ASSERT_NE(off, std::string::npos);
    writing.replace(off, 10, "ZWrite='1'");
    mount.files.Put(u"Shaders\\Utils\\krLine.KRS", writing);
    TestVideoWindow window;
    gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3);
    gfxgl::ChooseBackend(*factory, "gl");
    auto device = std::make_unique<D3D9Video>(factory);
    D3D9Video* video = device.get();
    CreateTestRenderer(*device, window, 64, 48);
    krEngine::Global().Init(std::move(device), nullptr, nullptr);
    krEngine::Global().Start();
    krVariables.Set(krString(u"ShadowSize"), krString(u"64"));
    {
        ShadowTestGame game({0.0f, 20.0f, 60.0f, 0.0f});
        ShadowTestWorld owner;
        krWorldScene& world = *owner.world;
        auto casterOwned = std::make_unique<ShadowPixelsCaster>();
        auto* caster = casterOwned.get();
        caster->boxes = {{{-150.0f, -2.0f, -150.0f, 0.0f}, {150.0f, 0.0f, 150.0f, 0.0f}},
                         {{-40.0f, 0.0f, -40.0f, 0.0f}, {40.0f, 200.0f, 40.0f, 0.0f}}};
        owner.scene.AddEntity(std::move(casterOwned));

        krFastLight light;
        light.SetType(krFastLight::Directional);
        light.position = {0.0f, 1000.0f, 0.0f, 0.0f};
        light.rotation = {-0.70710677f, 0.0f, 0.0f, 0.70710677f};
        light.shadowMode = krFastLight::ShadowCascades;
        light.Enable();
        light.PrepareShadowMap(NoRunningGame(), &world, nullptr);

        video->BeginScene();
        krTexture* texture = light.GetShadowTexture(game);
        ASSERT_NE(texture, nullptr);
        video->EndScene();
        video->GetDevice()->FinishDraws();
        const D3D9DeviceObject* object = DeviceObjectOf(texture);
        ASSERT_NE(object, nullptr);
        const gfx::Ref<gfx::Surface> depth = object->GetDeviceSurface(0);
        ASSERT_TRUE(depth);
        ASSERT_EQ(depth->Width(), 192u);
        ASSERT_EQ(depth->Height(), 64u);
        // The depth as grey, the range from 0.9 to 1 stretched over the bytes:
        // white is the cleared depth.
        gfx::Ref<gfx::Surface> picture;
        ASSERT_TRUE(gfx::Succeeded(video->GetDevice()->CreateOffscreenPlainSurface(
            192, 64, gfx::Format::A8R8G8B8, gfx::Pool::SystemMem, picture)));
        int32_t covered[3] = {};
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 192; ++x)
            {
                uint16_t value = 0;
                std::memcpy(&value, std::as_const(*depth).Bytes() + size_t(y) * depth->Pitch() + x * 2, 2);
                covered[x / 64] += value < 0xFFFF;
                const float stretched = std::clamp((float(value) / 65535.0f - 0.9f) * 10.0f, 0.0f, 1.0f);
                const uint32_t grey = uint32_t(stretched * 255.0f + 0.5f);
                const uint32_t pixel = 0xFF000000u | grey << 16 | grey << 8 | grey;
                std::memcpy(picture->Bytes() + size_t(y) * picture->Pitch() + x * 4, &pixel, 4);
            }
        // The ground and, darker, the tall box nearer the light; the later
        // cascades see them too, smaller, since their boxes reach back to them.
        EXPECT_GT(covered[0], covered[1]);
        EXPECT_GT(covered[1], 0);
        EXPECT_EQ(CompareWithGolden(*picture, "tests/game/fx/lighting/golden/CascadeDepth.png", 2), "");
        light.ReleaseShadowTexture();
    }
    krVariables.Set(krString(u"ShadowSize"), krString(u"1024"));
    krEngine::Global().ReleaseDevices();
}
