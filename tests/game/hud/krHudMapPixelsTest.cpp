// The demo level's 128 x 128 map texture drawn through the HUD map's
// transform at 320 x 180 with the camera turned a quarter (the heading
// (1, 0)) and three markers placed by the map, on the OpenGL backend
// (llvmpipe without a GPU), against its reviewed golden image.
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/hud/krHUDMap.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/gfxgl/GlInstall.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/game/hud/krHudTestRig.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/level/DemoMapImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

TEST(krHudMapPixels, AMapTurnedAQuarterWithThreeMarkersMatchesTheGoldenImage)
{
    ShaderTestMount mount;
    MemoryFileSystem files;
    const std::vector<uint8_t> bytes = levelfile::DemoMapTexture();
    // Stored under the name that MapTextureName derives from "Maps\\World.KRW", the level given to
    // the map below.
    files.Put(u"Maps\\World.KRT", std::string(bytes.begin(), bytes.end()));

    gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3);
    // The raster factory is told to use its "gl" backend.
    gfxgl::ChooseBackend(*factory, "gl");
    // The engine takes ownership of the device at Init; the raw pointer is kept to set the
    // viewport, clear the screen and read the back buffer.
    auto device = std::make_unique<D3D9Video>(factory);
    D3D9Video* video = device.get();
    TestVideoWindow window;
    CreateTestRenderer(*device, window, 320, 180);
    krEngine::Global().Init(std::move(device), nullptr, nullptr);
    krEngine::Global().Start();
    // Texture loaders are registered before the map is built, since the map reads its texture by
    // the level's name.
    RegisterTextureLoaders();
    {
        // The demo loop's box: centred on the origin, 600 units each way.
        krCarNet net(krBox{{}, {800.0f, 50.0f, 800.0f, 0.0f}}, nullptr);
        // Centre and HalfSize replace the box given to the constructor, because the map reads
        // these two fields.
        net.Centre = {};
        net.HalfSize = {600.0f, 10.0f, 600.0f, 0.0f};
        krLevelNets nets;
        nets.CarNet = &net;
        krEntityCamera camera(nullptr);
        camera.position = {300.0f, 0.0f, -150.0f, 0.0f};
        // Half of a -pi / 2 turn, which gives the same quaternion as Yaw(-pi / 2) in the map
        // tests, heading (1, 0).
        const float half = -std::numbers::pi_v<float> / 4.0f;
        camera.orientation = {0.0f, std::sin(half), 0.0f, std::cos(half)};
        HudTestGame game;
        game.nets = &nets;
        game.cars = {nullptr};
        game.cameras = {&camera};
        krNetScene scene;
        krHUDMap* map = krAddToScene(scene, std::make_unique<krHUDMap>(game, krString(u"Maps\\World.KRW")));

        const float all[4] = {0, 0, 320, 180};
        video->SetViewport(nullptr, all, 0.0f, 1.0f);
        const krColor backdrop{0.1f, 0.15f, 0.2f, 1.0f};
        video->Clear(krClearColor, &backdrop, 1.0f, 0);
        video->BeginScene();
        krSpriteRenderer& sprites = *krEngine::Global().GetSpriteRenderer();
        sprites.SetClipRect(nullptr, all, 0.0f, 1.0f);
        krMenuRenderBracketData draw;
        draw.properties = HudAttributes({{u"PosX", u"160"}, {u"PosY", u"90"}});
        // Sets the sprite transform, so the texture drawn below from texel origin (0, 0) is
        // centred and turned about (160, 90).
        krSendMessage<krMenuBeginRender>(*map, draw);
        const float source[4] = {0, 0, 128, 128};
        const float origin[2] = {0, 0};
        sprites.DrawImage(map->GetMapTexture(), source, origin, krColor::White,
                          sprites.GetShader(krSpriteShader::Alpha));
        // EndRender restores the identity, so the marker dots are drawn in plain screen pixels.
        krSendMessage<krMenuEndRender>(*map, draw);
        const krColor red{1.0f, 0.0f, 0.0f, 1.0f};
        // From the camera at (300, -150), these lie 300 units along +z, 300 units along the
        // heading +x, and (-300, -450) away.
        for (const krVertex& at :
             {krVertex{300, 0, 150, 0}, krVertex{600, 0, -150, 0}, krVertex{0, 0, -600, 0}})
        {
            const std::optional<krHUDMapMarker> marker =
                map->ProjectMarker(camera, at, krQuaternion::Identity, krHUDMapPlacing{});
            ASSERT_TRUE(marker);
            // A 4 x 4 square centred on each marker's pixel.
            const float dot[4] = {float(marker->x) - 2, float(marker->y) - 2, float(marker->x) + 2,
                                  float(marker->y) + 2};
            sprites.DrawSolidRect(dot, 0, red, sprites.GetShader(krSpriteShader::Alpha));
        }
        // An empty string means the back buffer matched the golden image within the given
        // tolerance.
        EXPECT_EQ(CompareWithGolden(FinishedBackBuffer(*video), "tests/game/hud/golden/HudMap.png", 3), "");
    }
    // The inner scope has already destroyed the map, scene and camera before the devices are
    // released.
    krEngine::Global().ReleaseDevices();
}

} // namespace
